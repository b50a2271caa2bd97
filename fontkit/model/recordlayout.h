#ifndef QUORVANE_RECORDLAYOUT_H
#define QUORVANE_RECORDLAYOUT_H

#include "model/glyphbitmap.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringView>

#include <cstring>
#include <optional>

// How a glyph's dots are packed into the bytes of one font file record.
//
// Rows:        each row ceil(width / 8) bytes, rows top to bottom (the
//              viewer's own layout).
// Columns:     each column ceil(height / 8) bytes, columns left to right.
// ColumnBands: bands of 8 rows, top to bottom; in each band one byte per
//              column, left to right (page-addressed OLED controllers).
// RowBands:    bands of 8 columns, left to right; in each band one byte
//              per row, top to bottom.
enum class Scan { Rows, Columns, ColumnBands, RowBands };

// Which dot a byte's most significant bit holds: the first one (leftmost
// for bytes along a row, topmost for bytes along a column) or the last.
enum class BitOrder { MsbFirst, LsbFirst };

struct RecordLayout
{
    int width = 16;
    int height = 16;
    Scan scan = Scan::Rows;
    BitOrder bitOrder = BitOrder::MsbFirst;
    bool inkIsOne = true;  // false: inked dots are 0 bits, paper is 1

    qsizetype recordSize() const;

    friend bool operator==(const RecordLayout &, const RecordLayout &) = default;
};

// Whether every byte of `bytes` is zero: a blank record when ink is 1.
// Eight bytes a step, since every record a font is converted through is
// looked at here.
inline bool allZero(QByteArrayView bytes)
{
    qsizetype at = 0;
    for (quint64 word; at + 8 <= bytes.size(); at += 8) {
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if (word != 0)
            return false;
    }
    for (; at < bytes.size(); ++at) {
        if (bytes[at] != 0)
            return false;
    }
    return true;
}

// Packs the glyph's dots into one record of layout.recordSize() bytes. Dots
// outside the glyph are blank; dots outside the cell are dropped. Bits
// that stand for no dot (a byte's spare bits) are paper.
QByteArray packGlyph(const GlyphBitmap &glyph, const RecordLayout &layout);

// The same into layout.recordSize() bytes at `record`, which must hold a
// blank record of the layout already (as when a whole font is made
// blank first, then drawn into).
void packGlyphInto(const GlyphBitmap &glyph, const RecordLayout &layout, char *record);

// Reads one record back into a layout.width x layout.height glyph. Bytes
// past the end of a short record count as blank.
GlyphBitmap unpackGlyph(QByteArrayView record, const RecordLayout &layout);

// The dots that byte `byte` of a record holds (x, y from the top left),
// in no particular order; none for a byte past the record or one of
// spare bits only.
QList<QPoint> dotsOfByte(const RecordLayout &layout, qsizetype byte);

// Names on the command line: "rows", "columns", "column-bands",
// "row-bands"; "msb", "lsb". Matching ignores case.
std::optional<Scan> scanFromName(QStringView name);
QString scanName(Scan scan);
std::optional<BitOrder> bitOrderFromName(QStringView name);
QString bitOrderName(BitOrder order);

// "16x16 rows msb ink-1": a layout in one line, for messages and reports.
QString layoutDescription(const RecordLayout &layout);

#endif
