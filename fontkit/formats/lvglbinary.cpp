#include "formats/lvglbinary.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr quint32 kVersion = 1;
constexpr int kTables = 3;            // cmap, loca, glyf after the head: no kern
constexpr int kKerningScale = 16;     // 1.0 in 12.4 fixed point
constexpr int kUnderlinePosition = -1;  // as the C file's
constexpr int kUnderlineThickness = 1;
constexpr qint64 kLargestOffset16 = 65535;  // past it, loca's offsets take 32 bits

void put8(QByteArray &out, int value)
{
    out += char(value & 0xFF);
}

void put16(QByteArray &out, int value)
{
    put8(out, value);
    put8(out, value >> 8);
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, int(value & 0xFFFF));
    put16(out, int(value >> 16));
}

void padTo4(QByteArray &out)
{
    out.append((4 - out.size() % 4) % 4, '\0');
}

// A table: its size (its own 8 bytes, its body and the padding), its
// label, its body.
QByteArray table(const char *label, const QByteArray &body)
{
    QByteArray out;
    out.reserve(8 + body.size() + 3);
    put32(out, quint32((8 + body.size() + 3) / 4 * 4));
    out += QByteArrayView(label, 4);
    out += body;
    padTo4(out);
    return out;
}

// The fewest bits that hold a value, as lv_font_conv counts them: a signed
// one has a sign bit besides, an unsigned 0 none.
int unsignedBits(int value)
{
    int bits = 0;
    for (; value > 0; value >>= 1)
        ++bits;
    return bits;
}

int signedBits(int value)
{
    return (value >= 0 ? unsignedBits(value) : unsignedBits(-value - 1)) + 1;
}

// Bits written msb first from a bit on into bytes that are 0 there.
class BitWriter
{
public:
    BitWriter(char *bytes, qint64 bit) : m_bytes(bytes), m_bit(bit) {}
    // The low `bits` bits of `value`, at most 64.
    void put(quint64 value, int bits)
    {
        if (bits == 0)
            return;
        const quint64 top = value << (64 - bits);  // the first bit at the top
        const int shift = int(m_bit % 8);
        char *to = m_bytes + m_bit / 8;
        for (int k = 0; k * 8 < shift + bits && k < 8; ++k)
            to[k] = char(quint8(to[k]) | quint8((top >> shift) >> (56 - 8 * k)));
        if (shift + bits > 64)
            to[8] = char(quint8(to[8]) | quint8(top << (64 - shift) >> 56));
        m_bit += bits;
    }
    // `count` bits of `bytes`, from the first byte's top bit on.
    void putBits(const QByteArray &bytes, int count)
    {
        const int shift = int(m_bit % 8);
        char *to = m_bytes + m_bit / 8;
        for (qsizetype i = 0; i < (count + 7) / 8; ++i) {
            const quint8 byte = quint8(bytes.at(i));
            to[i] = char(quint8(to[i]) | byte >> shift);
            if (shift && (i * 8 + 8 - shift) < count)
                to[i + 1] = char(quint8(byte << (8 - shift)));
        }
        m_bit += count;
    }

private:
    char *m_bytes;
    qint64 m_bit;
};

// The widths of the glyph fields, as the head tells them.
struct FieldBits
{
    int xy = 0;  // left and bottom edges, signed
    int wh = 0;  // width and height
};

FieldBits fieldBits(const QList<LvglGlyph> &glyphs)
{
    FieldBits bits;
    for (const LvglGlyph &glyph : glyphs) {
        bits.xy = std::max({bits.xy, signedBits(glyph.offsetX), signedBits(glyph.offsetY)});
        bits.wh = std::max({bits.wh, unsignedBits(glyph.boxWidth), unsignedBits(glyph.boxHeight)});
    }
    return bits;
}

// The glyphs' data, and where each glyph id's starts in the glyf table
// (id 0 reserved, with none).
struct GlyphData
{
    QByteArray bytes;
    QList<quint32> offsets;
};

GlyphData glyphData(const QList<LvglGlyph> &glyphs, FieldBits bits)
{
    GlyphData data;
    data.offsets.reserve(glyphs.size() + 1);
    data.offsets << 8;  // id 0, of no data
    const int fieldsBits = 2 * bits.xy + 2 * bits.wh;
    qint64 size = 0;
    for (const LvglGlyph &glyph : glyphs) {
        data.offsets << quint32(8 + size);
        size += (fieldsBits + glyph.boxWidth * glyph.boxHeight + 7) / 8;  // each glyph from a byte on
    }
    data.bytes = QByteArray(size, '\0');
    for (qsizetype id = 1; id < data.offsets.size(); ++id) {
        const LvglGlyph &glyph = glyphs.at(id - 1);
        BitWriter writer(data.bytes.data(), qint64(data.offsets.at(id) - 8) * 8);
        const quint64 xyMask = (quint64(1) << bits.xy) - 1, whMask = (quint64(1) << bits.wh) - 1;
        writer.put((((quint64(glyph.offsetX) & xyMask) << bits.xy | (quint64(glyph.offsetY) & xyMask)) << bits.wh
                    | (quint64(glyph.boxWidth) & whMask)) << bits.wh | (quint64(glyph.boxHeight) & whMask),
                   fieldsBits);
        writer.putBits(glyph.bits, glyph.boxWidth * glyph.boxHeight);
    }
    return data;
}

// The head; `wideOffsets` when loca's offsets take 32 bits.
QByteArray head(const LvglBinaryFont &font, FieldBits bits, bool wideOffsets)
{
    int minY = 0, maxY = 0;
    for (const LvglGlyph &glyph : font.glyphs) {
        if (!glyph.bits.isEmpty()) {
            minY = std::min(minY, glyph.offsetY);
            maxY = std::max(maxY, glyph.offsetY + glyph.boxHeight);
        }
    }
    const int descent = font.ascent - font.size;  // negative: below the baseline
    QByteArray body;
    put32(body, kVersion);
    put16(body, kTables);
    put16(body, font.size);
    put16(body, font.ascent);
    put16(body, descent);
    put16(body, font.ascent);  // the typographic ascent, descent and line gap: the same
    put16(body, descent);
    put16(body, 0);
    put16(body, minY);
    put16(body, maxY);
    put16(body, font.advance);  // every glyph's: none stores its own
    put16(body, kKerningScale);
    put8(body, wideOffsets ? 1 : 0);
    put8(body, font.glyphs.size() > 255 ? 1 : 0);  // glyph ids of 2 bytes
    put8(body, 0);  // advances in whole dots
    put8(body, 1);  // bits a dot
    put8(body, bits.xy);
    put8(body, bits.wh);
    put8(body, 0);  // bits of a glyph's own advance: none
    put8(body, 0);  // no compression
    put8(body, 0);  // no subpixels
    put8(body, 0);
    put16(body, kUnderlinePosition);
    put16(body, kUnderlineThickness);
    return table("head", body);
}

// The entries a map's header counts: a Format0 map's code points of its
// range, a sparse one's list.
int entriesOf(const LvglCmap &map)
{
    return map.type == LvglCmapType::Format0Full || map.type == LvglCmapType::Format0Tiny ? map.rangeLength
                                                                                           : int(map.codeOffsets.size());
}

QByteArray mapData(const LvglCmap &map)
{
    QByteArray data;
    if (map.type == LvglCmapType::Format0Full) {
        for (quint16 offset : map.glyphOffsets)
            put8(data, offset);
    } else if (map.type != LvglCmapType::Format0Tiny) {
        for (quint16 offset : map.codeOffsets)
            put16(data, offset);
        if (map.type == LvglCmapType::SparseFull) {
            for (quint16 offset : map.glyphOffsets)
                put16(data, offset);
        }
    }
    padTo4(data);
    return data;
}

// The maps' headers, then their data; each header tells where its data
// starts from the table's start.
QByteArray cmap(const QList<LvglCmap> &maps)
{
    QByteArray headers, data;
    put32(headers, quint32(maps.size()));
    const qsizetype dataStart = 8 + 4 + 16 * maps.size();
    for (const LvglCmap &map : maps) {
        put32(headers, quint32(dataStart + data.size()));
        put32(headers, quint32(map.rangeStart));
        put16(headers, map.rangeLength);
        put16(headers, map.glyphIdStart);
        put16(headers, entriesOf(map));
        put8(headers, int(map.type));
        put8(headers, 0);
        data += mapData(map);
    }
    return table("cmap", headers + data);
}

QByteArray loca(const QList<quint32> &offsets, bool wide)
{
    const int size = wide ? 4 : 2;
    QByteArray body(4 + offsets.size() * size, Qt::Uninitialized);
    qToLittleEndian(quint32(offsets.size()), body.data());
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        if (wide)
            qToLittleEndian(offsets.at(i), body.data() + 4 + i * size);
        else
            qToLittleEndian(quint16(offsets.at(i)), body.data() + 4 + i * size);
    }
    return table("loca", body);
}

} // namespace

QByteArray lvglBinaryFont(const LvglBinaryFont &font)
{
    const FieldBits bits = fieldBits(font.glyphs);
    const GlyphData data = glyphData(font.glyphs, bits);
    const QByteArray glyf = table("glyf", data.bytes);
    const bool wide = glyf.size() > kLargestOffset16;
    return head(font, bits, wide) + cmap(font.maps) + loca(data.offsets, wide) + glyf;
}
