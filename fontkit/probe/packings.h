#ifndef QUORVANE_PROBE_PACKINGS_H
#define QUORVANE_PROBE_PACKINGS_H

#include "model/recordlayout.h"

#include <QtGlobal>

#include <vector>

class RecordReader;

// The packings of a record size that look like glyphs, judged cheaply on
// a sample of records: strokes make a dot's neighbours, across and down,
// inked far more often than chance. That test treats left and right,
// top and bottom alike, so a bit order and its reverse, and a scan and its
// transpose, stay together here: only reference glyphs tell them apart.

// Cells are between these sizes, and no more than twice as wide as high
// or as high as wide.
constexpr int kMinCellSide = 5;
constexpr int kMaxCellSide = 64;

// Whether the scan's bytes run along a row (rows, row bands), so that the
// width is what is padded to whole bytes, or down a column.
bool bytesAlongRows(Scan scan);

// Every layout whose records are `recordSize` bytes. The dimension a line
// of bytes runs along is exact; the other is padded to whole bytes, so it
// is either the padded length itself or, when that makes a square cell,
// the other side (a 12 x 12 cell in 24-byte records). Layouts that store
// the same bytes twice over (row bands one byte wide are plain rows) are
// listed once.
std::vector<RecordLayout> layoutsForRecordSize(qsizetype recordSize);

// The same bytes read the other way: rows as columns, row bands as column
// bands, the cell turned about its diagonal. The dots of a record in it
// are the record's dots in `layout`, transposed, so that anything that
// treats across and down alike (smoothness) judges the two the same.
RecordLayout transposed(const RecordLayout &layout);

// A layout, and where in the file its records start: the first record
// begins at byte `phase` (0 to record size - 1), or a whole number of
// records later.
struct Packing
{
    RecordLayout layout;
    qsizetype phase = 0;
    double smoothness = 0;  // of its sample records; about 0 for noise
};

// The packings of `recordSize` worth comparing with reference glyphs,
// most glyph-like first; each layout at the phases its strokes allow.
std::vector<Packing> plausiblePackings(const RecordReader &reader, qsizetype recordSize);

#endif
