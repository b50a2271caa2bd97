#include "formats/lvglbinary.h"

#include "formats/msbbits.h"

#include <QtEndian>

#include <algorithm>
#include <bit>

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
    return value > 0 ? int(std::bit_width(unsigned(value))) : 0;
}

int signedBits(int value)
{
    return (value >= 0 ? unsignedBits(value) : unsignedBits(-value - 1)) + 1;
}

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

// Where each glyph id's data starts in the glyf table (id 0 reserved,
// with none), and past the last: each glyph from a byte on.
QList<quint32> glyphOffsets(const QList<LvglGlyph> &glyphs, FieldBits bits)
{
    QList<quint32> offsets;
    offsets.reserve(glyphs.size() + 2);
    const int fieldsBits = 2 * bits.xy + 2 * bits.wh;
    qint64 at = 8;  // past the table's size and label
    offsets << quint32(at);
    for (const LvglGlyph &glyph : glyphs) {
        offsets << quint32(at);
        at += (fieldsBits + glyph.boxWidth * glyph.boxHeight + 7) / 8;
    }
    offsets << quint32(at);
    return offsets;
}

// Up to 8 bytes of `bits` from `at` on, as the top of a word. The last
// few are read as the end of the last 8 bytes: no byte at a time.
quint64 bitsWord(const QByteArray &bits, qsizetype at)
{
    const qsizetype left = bits.size() - at;
    if (left >= 8)
        return qFromBigEndian<quint64>(bits.constData() + at);
    if (bits.size() >= 8)
        return qFromBigEndian<quint64>(bits.constData() + bits.size() - 8) << (64 - 8 * left);
    quint64 word = 0;
    for (qsizetype i = 0; i < left; ++i)
        word |= quint64(quint8(bits.at(at + i))) << (56 - 8 * i);
    return word;
}

// A glyph's data at `out`: its box's fields, then its dots, 56 of them at
// a time. `out` has room for 8 bytes past the data.
void putGlyph(char *out, const LvglGlyph &glyph, FieldBits bits)
{
    MsbBits writer(out);
    const int fieldsBits = 2 * bits.xy + 2 * bits.wh;
    const quint64 xyMask = (quint64(1) << bits.xy) - 1, whMask = (quint64(1) << bits.wh) - 1;
    const quint64 fields = (((quint64(glyph.offsetX) & xyMask) << bits.xy | (quint64(glyph.offsetY) & xyMask)) << bits.wh
                            | (quint64(glyph.boxWidth) & whMask)) << bits.wh | (quint64(glyph.boxHeight) & whMask);
    if (fieldsBits > 0)
        writer.putLong(fields << (64 - fieldsBits), fieldsBits);
    constexpr int kStep = MsbBits::kMostAtOnce;
    const qint64 dots = qint64(glyph.boxWidth) * glyph.boxHeight;
    for (qint64 done = 0; done < dots; done += kStep) {
        const int count = int(std::min<qint64>(kStep, dots - done));
        writer.put(bitsWord(glyph.bits, qsizetype(done / 8)) & ~quint64(0) << (64 - count), count);
    }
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

// A map's lists, written in place at the end of `data`, padded to 4 bytes.
void appendMapData(QByteArray &data, const LvglCmap &map)
{
    const qsizetype at = data.size();
    if (map.type == LvglCmapType::Format0Full) {
        data.resize(at + map.glyphOffsets.size());
        std::transform(map.glyphOffsets.begin(), map.glyphOffsets.end(), data.begin() + at,
                       [](quint16 offset) { return char(offset & 0xFF); });
    } else if (map.type != LvglCmapType::Format0Tiny) {
        const bool full = map.type == LvglCmapType::SparseFull;
        data.resize(at + 2 * (map.codeOffsets.size() + (full ? map.glyphOffsets.size() : 0)));
        qToLittleEndian<quint16>(map.codeOffsets.constData(), map.codeOffsets.size(), data.data() + at);
        if (full)
            qToLittleEndian<quint16>(map.glyphOffsets.constData(), map.glyphOffsets.size(),
                                     data.data() + at + 2 * map.codeOffsets.size());
    }
    padTo4(data);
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
        appendMapData(data, map);
    }
    return table("cmap", headers + data);
}

// loca holds the offsets of the glyph ids, not the end of the last.
QByteArray loca(const QList<quint32> &offsets, bool wide)
{
    const qsizetype ids = offsets.size() - 1;
    const int size = wide ? 4 : 2;
    QByteArray body(4 + ids * size, Qt::Uninitialized);
    qToLittleEndian(quint32(ids), body.data());
    for (qsizetype i = 0; i < ids; ++i) {
        if (wide)
            qToLittleEndian(offsets.at(i), body.data() + 4 + i * size);
        else
            qToLittleEndian(quint16(offsets.at(i)), body.data() + 4 + i * size);
    }
    return table("loca", body);
}

} // namespace

// The glyphs are written in place, at the end of the font's one buffer,
// which has room for a word past them.
QByteArray lvglBinaryFont(const LvglBinaryFont &font)
{
    const FieldBits bits = fieldBits(font.glyphs);
    const QList<quint32> offsets = glyphOffsets(font.glyphs, bits);
    const qsizetype glyfSize = (qsizetype(offsets.constLast()) + 3) / 4 * 4;
    const bool wide = glyfSize > kLargestOffset16;
    const QByteArray tables = head(font, bits, wide) + cmap(font.maps) + loca(offsets, wide);
    QByteArray out(tables.size() + glyfSize + 8, Qt::Uninitialized);
    std::copy(tables.begin(), tables.end(), out.begin());
    char *glyf = out.data() + tables.size();
    qToLittleEndian(quint32(glyfSize), glyf);
    std::copy_n("glyf", 4, glyf + 4);
    for (qsizetype id = 1; id < offsets.size() - 1; ++id)
        putGlyph(glyf + offsets.at(id), font.glyphs.at(id - 1), bits);
    std::fill(glyf + offsets.constLast(), glyf + glyfSize, '\0');  // the padding, under the last word
    out.truncate(tables.size() + glyfSize);
    return out;
}
