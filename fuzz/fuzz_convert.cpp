// convert's unpacking and packing, for any bytes in any two layouts.
//
// The input is two layouts (a width, a height and a flags byte each: scan,
// bit order, ink) and then the bytes of a font file.
//
// Invariants: a glyph packed in a layout is a record of that layout's size
// that unpacks to the glyph cut or padded to the cell; packing what was
// unpacked, and unpacking again, changes nothing; convertFont() in record
// order keeps the number of records and puts each glyph, cut or padded,
// where it was.

#include "fuzzsupport.h"

#include "commands/convert.h"
#include "sources/rawfont.h"
#include "model/recordlayout.h"

namespace {

constexpr qint32 kCheckedRecords = 64;

RecordLayout layoutFrom(FuzzInput &input)
{
    static const Scan scans[] = {Scan::Rows, Scan::Columns, Scan::ColumnBands, Scan::RowBands};
    RecordLayout layout;
    layout.width = input.inRange(1, 40);
    layout.height = input.inRange(1, 40);
    const quint8 flags = input.byte();
    layout.scan = scans[flags & 3];
    layout.bitOrder = flags & 4 ? BitOrder::LsbFirst : BitOrder::MsbFirst;
    layout.inkIsOne = !(flags & 8);
    return layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const RecordLayout from = layoutFrom(input);
    const RecordLayout to = layoutFrom(input);
    const RawFont font(input.rest().left(kCheckedRecords * from.recordSize()), from);

    for (qint32 record = 0; record < font.recordCount(); ++record) {
        const GlyphBitmap glyph = font.glyph(record);
        FUZZ_CHECK(glyph.width() == from.width && glyph.height() == from.height);
        const QByteArray canonical = packGlyph(glyph, from);
        FUZZ_CHECK(canonical.size() == from.recordSize());
        FUZZ_CHECK(unpackGlyph(canonical, from) == glyph);
        FUZZ_CHECK(packGlyph(unpackGlyph(canonical, from), from) == canonical);

        const QByteArray moved = packGlyph(glyph, to);
        FUZZ_CHECK(moved.size() == to.recordSize());
        FUZZ_CHECK(unpackGlyph(moved, to) == glyph.resized(to.width, to.height));
    }

    ConvertOptions options;
    options.from = from;
    options.to = to;
    const ConvertedFont converted = convertFont(font, options);
    FUZZ_CHECK(converted.records == font.recordCount());
    FUZZ_CHECK(converted.data.size() == qsizetype(converted.records) * to.recordSize());
    FUZZ_CHECK(converted.dropped == 0);
    const RawFont output(converted.data, to);
    for (qint32 record = 0; record < font.recordCount(); ++record)
        FUZZ_CHECK(output.glyph(record) == font.glyph(record).resized(to.width, to.height));
    return 0;
}
