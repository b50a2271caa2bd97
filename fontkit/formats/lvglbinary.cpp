#include "formats/lvglbinary.h"

#include "formats/lvglboxdots.h"
#include "formats/msbbits.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr quint32 kVersion = 1;
constexpr int kTables = 3;            // cmap, loca, glyf after the head: no kern
constexpr int kKerningScale = 16;     // 1.0 in 12.4 fixed point
constexpr int kUnderlinePosition = -1;  // as the C file's
constexpr int kUnderlineThickness = 1;
constexpr qint64 kLargestOffset16 = 65535;  // past it, loca's offsets take 32 bits
constexpr qsizetype kTableLabel = 8;  // a table's size and label before its body
constexpr qsizetype kHeadBody = 40;
constexpr qsizetype kMapHeader = 16;

qsizetype paddedTo4(qsizetype bytes)
{
    return (bytes + 3) / 4 * 4;
}

// Little-endian values written in place, one after another: every
// table's size is known before it is written.
class LittleEndian
{
public:
    explicit LittleEndian(char *out) : m_out(out) {}
    void put8(int value) { *m_out++ = char(value & 0xFF); }
    void put16(int value)
    {
        qToLittleEndian(quint16(value & 0xFFFF), m_out);
        m_out += 2;
    }
    void put32(quint32 value)
    {
        qToLittleEndian(value, m_out);
        m_out += 4;
    }
    // A table's size (its own 8 bytes, its body and the padding) and label.
    void label(const char *label, qsizetype body)
    {
        put32(quint32(paddedTo4(kTableLabel + body)));
        std::memcpy(m_out, label, 4);
        m_out += 4;
    }
    void zeros(qsizetype count)
    {
        std::memset(m_out, 0, size_t(count));
        m_out += count;
    }
    // Past bytes written by other means.
    void skip(qsizetype count) { m_out += count; }
    char *at() const { return m_out; }

private:
    char *m_out;
};

// The fewest bits that hold a value, as lv_font_conv counts them: a signed
// one has a sign bit besides, an unsigned 0 none.
int unsignedBits(int value)
{
    return value > 0 ? int(std::bit_width(unsigned(value))) : 0;
}

int signedBits(int value)
{
    return (value >= 0 ? unsignedBits(value) : unsignedBits(-value - 1)) + 1;
}

// The widths of the glyph fields, as the head tells them, and what the
// head tells of the boxes: their lowest bottom and highest top edges.
struct FieldBits
{
    int xy = 0;  // left and bottom edges, signed
    int wh = 0;  // width and height
    int minY = 0;
    int maxY = 0;

    int fields() const { return 2 * xy + 2 * wh; }
};

// The extremes first, the bits they take after: two values a glyph, not
// four counts of bits.
FieldBits fieldBits(const LvglBoxReach &reach)
{
    return {std::max(signedBits(reach.minXY), signedBits(reach.maxXY)), unsignedBits(reach.maxSide), reach.minY, reach.maxY};
}

// Where each glyph id's data starts in the glyf table (id 0 reserved,
// with none), and past the last: each glyph from a byte on.
std::vector<quint32> glyphOffsets(const LvglCroppedGlyphs &glyphs, FieldBits bits)
{
    std::vector<quint32> offsets(glyphs.boxes.size() + 2);
    const int fieldsBits = bits.fields();
    qint64 at = kTableLabel;
    offsets[0] = quint32(at);
    for (size_t id = 0; id < glyphs.boxes.size(); ++id) {
        offsets[id + 1] = quint32(at);
        at += (fieldsBits + glyphs.boxes[id].width * glyphs.boxes[id].height + 7) / 8;
    }
    offsets.back() = quint32(at);
    return offsets;
}

// A glyph's data at `out`: its box's fields, then its dots. `out` has
// room for MsbBits::kRoomPast bytes past the data.
void putGlyph(char *out, const LvglCroppedGlyphs &glyphs, size_t index, FieldBits bits, LvglPutBoxDots putDots)
{
    const LvglBox &box = glyphs.boxes[index];
    const int offsetY = box.width ? glyphs.offsetY(box) : 0;
    MsbBits writer(out);
    const quint64 xyMask = (quint64(1) << bits.xy) - 1, whMask = (quint64(1) << bits.wh) - 1;
    const quint64 fields = (((quint64(box.left) & xyMask) << bits.xy | (quint64(offsetY) & xyMask)) << bits.wh
                            | (quint64(box.width) & whMask)) << bits.wh | (quint64(box.height) & whMask);
    if (bits.fields() > 0)
        writer.putLong(fields << (64 - bits.fields()), bits.fields());
    if (box.width != 0)
        putDots(writer, glyphs.rows[index], glyphs.rowBytes, box);
}

void putHead(LittleEndian &out, const LvglBinaryFont &font, FieldBits bits, bool wideOffsets)
{
    const int descent = font.glyphs.ascent - font.size;  // negative: below the baseline
    out.label("head", kHeadBody);
    out.put32(kVersion);
    out.put16(kTables);
    out.put16(font.size);
    out.put16(font.glyphs.ascent);
    out.put16(descent);
    out.put16(font.glyphs.ascent);  // the typographic ascent, descent and line gap: the same
    out.put16(descent);
    out.put16(0);
    out.put16(bits.minY);
    out.put16(bits.maxY);
    out.put16(font.advance);  // every glyph's: none stores its own
    out.put16(kKerningScale);
    out.put8(wideOffsets ? 1 : 0);
    out.put8(font.glyphs.boxes.size() > 255 ? 1 : 0);  // glyph ids of 2 bytes
    out.put8(0);  // advances in whole dots
    out.put8(1);  // bits a dot
    out.put8(bits.xy);
    out.put8(bits.wh);
    out.put8(0);  // bits of a glyph's own advance: none
    out.put8(0);  // no compression
    out.put8(0);  // no subpixels
    out.put8(0);
    out.put16(kUnderlinePosition);
    out.put16(kUnderlineThickness);
}

// A map's lists: a Format0Full map a glyph-id offset a code point of its
// range (0 for none), a SparseTiny map a code-point offset an entry, a
// Format0Tiny map none; padded to 4 bytes. The planner makes no other.
qsizetype mapDataBytes(const QList<char32_t> &codes, const LvglMapRange &range)
{
    if (range.type == LvglCmapType::Format0Full)
        return paddedTo4(codes.at(range.last) - codes.at(range.first) + 1);
    return range.type == LvglCmapType::SparseTiny ? paddedTo4(2 * (range.last - range.first + 1)) : 0;
}

qsizetype cmapBody(const LvglCroppedGlyphs &glyphs)
{
    qsizetype bytes = 4 + kMapHeader * qsizetype(glyphs.maps.size());
    for (const LvglMapRange &range : glyphs.maps)
        bytes += mapDataBytes(glyphs.codePoints, range);
    return bytes;
}

void putMapData(char *out, const QList<char32_t> &codes, const LvglMapRange &range)
{
    const char32_t start = codes.at(range.first);
    std::memset(out, 0, size_t(mapDataBytes(codes, range)));
    for (qint32 k = range.first; k <= range.last; ++k) {
        if (range.type == LvglCmapType::Format0Full)
            out[codes.at(k) - start] = char(k - range.first);
        else
            qToLittleEndian(quint16(codes.at(k) - start), out + 2 * (k - range.first));
    }
}

// The maps' headers, then their data; each header tells where its data
// starts from the table's start.
void putCmap(LittleEndian &out, const LvglCroppedGlyphs &glyphs, qsizetype body)
{
    out.label("cmap", body);
    out.put32(quint32(glyphs.maps.size()));
    qsizetype data = kTableLabel + 4 + kMapHeader * qsizetype(glyphs.maps.size());
    char *const table = out.at() - kTableLabel - 4;
    for (const LvglMapRange &range : glyphs.maps) {
        const bool format0 = range.type == LvglCmapType::Format0Full || range.type == LvglCmapType::Format0Tiny;
        const char32_t start = glyphs.codePoints.at(range.first);
        const int length = int(glyphs.codePoints.at(range.last) - start + 1);
        out.put32(quint32(data));
        out.put32(quint32(start));
        out.put16(length);
        out.put16(range.first + 1);
        out.put16(format0 ? length : range.last - range.first + 1);
        out.put8(int(range.type));
        out.put8(0);
        putMapData(table + data, glyphs.codePoints, range);
        data += mapDataBytes(glyphs.codePoints, range);
    }
    out.skip(table + data - out.at());  // past the lists, each written with its padding
}

// loca holds the offsets of the glyph ids, not the end of the last.
void putLoca(LittleEndian &out, const std::vector<quint32> &offsets, bool wide)
{
    const qsizetype ids = qsizetype(offsets.size()) - 1;
    const qsizetype body = 4 + ids * (wide ? 4 : 2);
    out.label("loca", body);
    out.put32(quint32(ids));
    for (qsizetype i = 0; i < ids; ++i) {
        if (wide)
            out.put32(offsets[size_t(i)]);
        else
            out.put16(int(offsets[size_t(i)]));
    }
    out.zeros(paddedTo4(body) - body);
}

} // namespace

// A blank glyph's box, 0 x 0 at 0,0, is within any reach: it is taken in
// with the others, with no test.
LvglBoxReach lvglBoxReach(const LvglCroppedGlyphs &glyphs)
{
    int minX = 0, maxX = 0, minY = 0, maxY = 0, maxTop = 0, maxSide = 0;
    qint64 dotBytes = 0;
    for (const LvglBox &box : glyphs.boxes) {
        const int offsetY = box.width ? glyphs.offsetY(box) : 0;
        minX = std::min(minX, int(box.left));
        maxX = std::max(maxX, int(box.left));
        minY = std::min(minY, offsetY);
        maxY = std::max(maxY, offsetY);
        maxTop = std::max(maxTop, offsetY + box.height);
        maxSide = std::max(maxSide, std::max(int(box.width), int(box.height)));
        dotBytes += (box.width * box.height + 7) / 8;
    }
    return {std::min(minX, minY), std::max(maxX, maxY), maxSide, minY, maxTop, dotBytes};
}

// The whole file in one buffer, each table written in place: its size is
// known from the boxes before a byte is; the buffer has room for MsbBits
// past the glyphs, which are written a word at a time.
QByteArray lvglBinaryFont(const LvglBinaryFont &font)
{
    const FieldBits bits = fieldBits(font.reach);
    const std::vector<quint32> offsets = glyphOffsets(font.glyphs, bits);
    const qsizetype glyfSize = paddedTo4(offsets.back());
    const bool wide = glyfSize > kLargestOffset16;
    const qsizetype cmap = cmapBody(font.glyphs);
    const qsizetype locaBody = 4 + (qsizetype(offsets.size()) - 1) * (wide ? 4 : 2);
    const qsizetype before = kTableLabel + kHeadBody + kTableLabel + cmap + paddedTo4(kTableLabel + locaBody);
    QByteArray out(before + glyfSize + MsbBits::kRoomPast, Qt::Uninitialized);
    LittleEndian tables(out.data());
    putHead(tables, font, bits, wide);
    putCmap(tables, font.glyphs, cmap);
    putLoca(tables, offsets, wide);
    char *glyf = tables.at();
    tables.label("glyf", glyfSize - kTableLabel);
    const LvglPutBoxDots putDots = lvglBoxDotsWay(font.glyphs.rowBytes, LvglRowsRoom::WordPast);
    for (size_t id = 1; id + 1 < offsets.size(); ++id)
        putGlyph(glyf + offsets[id], font.glyphs, id - 1, bits, putDots);
    std::fill(glyf + offsets.back(), glyf + glyfSize, '\0');  // the padding, under the last word
    out.truncate(before + glyfSize);
    return out;
}
