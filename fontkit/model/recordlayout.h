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
// Every record a font is converted through is looked at here: the four
// words of 32 bytes (a 16 x 16 record) are or-ed together and tested
// once, rather than a test and a branch a word.
inline bool allZero(QByteArrayView bytes)
{
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    const auto word = [](const char *bytes) {
        quint64 value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    };
    for (; end - at >= 32; at += 32) {
        if ((word(at) | word(at + 8) | word(at + 16) | word(at + 24)) != 0)
            return false;
    }
    quint64 any = 0;
    for (; end - at >= 8; at += 8)
        any |= word(at);
    for (; at < end; ++at)
        any |= quint8(*at);
    return any == 0;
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
