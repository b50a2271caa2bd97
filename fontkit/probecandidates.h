#ifndef QUORVANE_PROBECANDIDATES_H
#define QUORVANE_PROBECANDIDATES_H

#include "model/recordlayout.h"

#include <QtGlobal>

#include <vector>

struct Encoding;

// The guesses a file's size allows, before a single byte is read: how many
// records of which code order it could hold, behind how long a header,
// and every cell and layout that gives records of that size.

// A run of records in the code order of one encoding, or numbered plainly.
struct RecordRun
{
    const Encoding *encoding;  // nullptr: records are numbered, record 0 is firstCode
    int firstCode;             // code of the first record (0xB0A1), or its character for numbered runs
    qint32 count;              // records in the file

    // The encoding's record number of the file's first record (0 for A1A1
    // in GB2312; 1410 for B0A1); 0 for numbered runs.
    qint32 firstRecord() const;
};

// The record counts that real files hold, each with the code of its first
// record: full code tables and their usual parts.
const std::vector<RecordRun> &knownRuns();

// One way to read a file of a given size: a header, then `run.count`
// records of `recordSize` bytes, and nothing after them.
struct Placement
{
    RecordRun run;
    qsizetype headerBytes;
    qsizetype recordSize;
};

// Longest header considered: files with one keep it small.
constexpr qsizetype kMaxHeaderBytes = 1024;

// Cells are between these sizes, and no more than twice as wide as high
// or as high as wide.
constexpr int kMinCellSide = 5;
constexpr int kMaxCellSide = 64;

// Every known run that fits a file of `fileSize` bytes: a record size that
// some cell gives, the header what is left before the records.
std::vector<Placement> placementsForSize(qsizetype fileSize);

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

#endif
