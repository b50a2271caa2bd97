/*
 * Converts glyphs between dot grids and the packed bytes of a record, and translates layout
 * settings to and from their names. Packing and the general unpacking loop both ask placeOf for a
 * dot's byte and bitMask for its bit, so the two directions agree on every scan. Unpacking by rows
 * has its own faster loop, which must keep to the same arithmetic as placeOf. The record's size
 * follows from the same rounding up to whole bytes.
 */
#include "model/recordlayout.h"

#include <array>

namespace {

// Rounds up to whole bytes: 12 dots take 2 bytes, 16 also take 2, and 17 take 3.
int bytesFor(int dots)
{
    return (dots + 7) / 8;
}

// Where one dot lives in a record: the byte and which of its 8 places,
// place 0 being the first dot of the byte.
struct DotPlace
{
    qsizetype byte;
    int place;
};

// The dot x = 10, y = 3 of a 16x16 cell is at byte 7, place 2 by Rows; byte 20, place 3 by
// Columns; byte 10, place 3 by ColumnBands; and byte 19, place 2 by RowBands. The caller keeps x
// and y inside the cell, as nothing is checked here.
DotPlace placeOf(int x, int y, const RecordLayout &layout)
{
    switch (layout.scan) {
    case Scan::Rows:
        return {qsizetype(y) * bytesFor(layout.width) + x / 8, x % 8};
    case Scan::Columns:
        return {qsizetype(x) * bytesFor(layout.height) + y / 8, y % 8};
    case Scan::ColumnBands:
        return {qsizetype(y / 8) * layout.width + x, y % 8};
    case Scan::RowBands:
        return {qsizetype(x / 8) * layout.height + y, x % 8};
    }
    return {0, 0};
}

// Place 2 is 0x20 with the most significant bit first and 0x04 with the least significant first.
quint8 bitMask(int place, BitOrder order)
{
    return order == BitOrder::MsbFirst ? quint8(0x80 >> place) : quint8(1 << place);
}

struct NamedScan
{
    const char *name;
    Scan scan;
};

constexpr std::array<NamedScan, 4> kScans = {{
    {"rows", Scan::Rows},
    {"columns", Scan::Columns},
    {"column-bands", Scan::ColumnBands},
    {"row-bands", Scan::RowBands},
}};

} // namespace

// A 12x16 cell takes 2 * 16 = 32 bytes by rows or row bands, but 2 * 12 = 24 by columns or column
// bands. A cell without area has size 0, which makes packGlyph return an empty record.
qsizetype RecordLayout::recordSize() const
{
    if (width <= 0 || height <= 0)
        return 0;
    switch (scan) {
    case Scan::Rows:
    case Scan::RowBands:
        return qsizetype(bytesFor(width)) * height;
    case Scan::Columns:
    case Scan::ColumnBands:
        return qsizetype(bytesFor(height)) * width;
    }
    return 0;
}

void packGlyphInto(const GlyphBitmap &glyph, const RecordLayout &layout, char *record)
{
    const int rows = qMin(glyph.height(), layout.height);
    const int columns = qMin(glyph.width(), layout.width);
    for (int y = 0; y < rows; ++y) {
        const char *dots = glyph.rowData(y);
        for (int x = 0; x < columns; ++x) {
            // Blank dots are skipped, not written, which is why the record must start as paper:
            // drawing over an earlier glyph would merge the two.
            if (!dots[x])
                continue;
            // An inked dot sets its bit with ink 1 and clears it with ink 0.
            const DotPlace at = placeOf(x, y, layout);
            const quint8 mask = bitMask(at.place, layout.bitOrder);
            quint8 &byte = reinterpret_cast<quint8 &>(record[at.byte]);
            byte = layout.inkIsOne ? quint8(byte | mask) : quint8(byte & ~mask);
        }
    }
}

QByteArray packGlyph(const GlyphBitmap &glyph, const RecordLayout &layout)
{
    // Filling with paper first settles the spare bits and the dots the glyph does not reach, since
    // packGlyphInto touches inked dots only.
    QByteArray record(layout.recordSize(), layout.inkIsOne ? '\0' : char(0xFF));
    packGlyphInto(glyph, layout, record.data());
    return record;
}

GlyphBitmap unpackGlyph(QByteArrayView record, const RecordLayout &layout)
{
    GlyphBitmap glyph(layout.width, layout.height);
    const quint8 paper = layout.inkIsOne ? 0x00 : 0xFF;
    if (layout.scan == Scan::Rows) {
        // The viewer's layout, byte by byte: blank bytes, most of a font,
        // cost one test instead of eight.
        const int perRow = bytesFor(layout.width);
        for (int y = 0; y < glyph.height(); ++y) {
            char *dots = glyph.rowData(y);
            for (int b = 0; b < perRow; ++b) {
                const qsizetype at = qsizetype(y) * perRow + b;
                // The XOR with paper turns ink into 1 bits for either polarity: with ink 0, 0xFE
                // becomes 0x01, a single inked dot. A byte past the end becomes 0, so it reads as
                // blank.
                const quint8 byte = (at < record.size() ? quint8(record[at]) : paper) ^ paper;
                // A zero byte ends the loop at once, as the new glyph is blank already. The width
                // test leaves out spare bits: at width 12, the second byte gives only dots 8 to
                // 11.
                for (int place = 0; byte && place < 8 && b * 8 + place < layout.width; ++place)
                    dots[b * 8 + place] = (byte & bitMask(place, layout.bitOrder)) ? 1 : 0;
            }
        }
        return glyph;
    }
    for (int y = 0; y < glyph.height(); ++y) {
        char *dots = glyph.rowData(y);
        for (int x = 0; x < glyph.width(); ++x) {
            const DotPlace at = placeOf(x, y, layout);
            const quint8 byte = at.byte < record.size() ? quint8(record[at.byte]) : paper;
            dots[x] = ((byte ^ paper) & bitMask(at.place, layout.bitOrder)) ? 1 : 0;
        }
    }
    return glyph;
}

QList<QPoint> dotsOfByte(const RecordLayout &layout, qsizetype byte)
{
    // Unpacking a record whose only inked bits are that byte's finds its
    // dots the way reading the font does, whatever the scan.
    QList<QPoint> dots;
    if (byte < 0 || byte >= layout.recordSize())
        return dots;
    // With ink as 1, the zero-filled record is all paper and the 0xFF byte all ink, whatever
    // polarity the caller's layout has. For a 12-dot-wide layout by rows, byte 1 gives x = 8 to 11
    // of row 0.
    RecordLayout inkedOnes = layout;
    inkedOnes.inkIsOne = true;
    QByteArray record(layout.recordSize(), '\0');
    record[byte] = char(0xFF);
    const GlyphBitmap glyph = unpackGlyph(record, inkedOnes);
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            if (glyph.dot(x, y))
                dots.append(QPoint(x, y));
        }
    }
    return dots;
}

std::optional<Scan> scanFromName(QStringView name)
{
    for (const NamedScan &named : kScans) {
        if (name.compare(QLatin1StringView(named.name), Qt::CaseInsensitive) == 0)
            return named.scan;
    }
    return std::nullopt;
}

QString scanName(Scan scan)
{
    for (const NamedScan &named : kScans) {
        if (named.scan == scan)
            return QLatin1StringView(named.name);
    }
    return {};
}

std::optional<BitOrder> bitOrderFromName(QStringView name)
{
    if (name.compare(QLatin1StringView("msb"), Qt::CaseInsensitive) == 0)
        return BitOrder::MsbFirst;
    if (name.compare(QLatin1StringView("lsb"), Qt::CaseInsensitive) == 0)
        return BitOrder::LsbFirst;
    return std::nullopt;
}

QString bitOrderName(BitOrder order)
{
    return order == BitOrder::MsbFirst ? QStringLiteral("msb") : QStringLiteral("lsb");
}

QString layoutDescription(const RecordLayout &layout)
{
    return QStringLiteral("%1x%2 %3 %4 ink-%5")
        .arg(layout.width)
        .arg(layout.height)
        .arg(scanName(layout.scan), bitOrderName(layout.bitOrder))
        .arg(layout.inkIsOne ? 1 : 0);
}
