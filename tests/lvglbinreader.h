#ifndef QUORVANE_TESTS_LVGLBINREADER_H
#define QUORVANE_TESTS_LVGLBINREADER_H

// LVGL's binary font as the tests read it, from the description of the
// format by LVGL's converter (lv_font_conv's font_spec.md) and the way
// LVGL's loader (lv_binfont_loader.c) takes it, nothing of the program's:
// tables of a 4-byte size and a 4-byte label, little-endian: head (its
// fields below), cmap (a count, 16-byte map headers, each map's data),
// loca (a count, then 16- or 32-bit offsets of each glyph id's data in
// glyf), glyf (each glyph a stream of bits, msb first: its advance when
// the head gives it bits, its box's x, y, width, height, then its dots).
//
// LVGL's loader reads a Format0 map's entry count into 8 bits: read
// AsLvglReadsIt, such a map keeps only that many glyph-id offsets, and a
// lookup past them is what LVGL would read out of its buffer, a misread.

#include "lvgldump.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>
#include <optional>

enum class CountRule { AsWritten, AsLvglReadsIt };

struct LvglBinRead
{
    QString trouble;  // why the file cannot be read, if it cannot
    QMap<QByteArray, QByteArray> tables;  // by label, each whole: size and label included

    int fontSize = 0, ascent = 0, descent = 0, defaultAdvance = 0;
    int locFormat = 0, advanceFormat = 0, bpp = 0, xyBits = 0, whBits = 0, advanceBits = 0, compression = 0;
    int underlinePosition = 0, underlineThickness = 0;

    struct Map
    {
        quint32 rangeStart = 0;
        int rangeLength = 0, glyphIdStart = 0, entries = 0, type = 0;
        QByteArray ids8;         // Format0: a glyph-id offset a code point of the range
        QList<quint16> codes;    // sparse: code point - range start, each
        QList<quint16> ids16;    // sparse full: a glyph-id offset each
    };
    QList<Map> maps;
    QList<LvglDump::Glyph> glyphs;  // by glyph id, 0 first

    int lineHeight() const { return ascent - descent; }
    int baseLine() const { return -descent; }

    // The glyph id LVGL's lookup (lv_font_fmt_txt.c) finds: the first map
    // whose range holds the code point decides; 0 for none; nothing when
    // the lookup reads past the ids the loader read.
    std::optional<int> glyphId(uint codePoint) const
    {
        for (const Map &map : maps) {
            const quint32 offset = codePoint - map.rangeStart;
            if (codePoint < map.rangeStart || offset >= quint32(map.rangeLength))
                continue;
            switch (map.type) {
            case 2:  // Format0 tiny
                return map.glyphIdStart + int(offset);
            case 0:  // Format0 full
                if (offset >= quint32(map.ids8.size()))
                    return std::nullopt;
                return map.glyphIdStart + quint8(map.ids8.at(offset));
            default: {  // sparse
                const auto at = std::lower_bound(map.codes.begin(), map.codes.end(), quint16(offset));
                if (at == map.codes.end() || *at != offset)
                    return 0;
                const qsizetype index = at - map.codes.begin();
                return map.glyphIdStart + (map.type == 1 ? map.ids16.value(index) : int(index));
            }
            }
        }
        return 0;
    }

    // The glyphs of `codePoints` as the C font's dump gives them; the code
    // points LVGL would misread go in `misread`, those of no glyph
    // nowhere.
    LvglDump dump(const QList<uint> &codePoints, QList<uint> *misread = nullptr) const
    {
        LvglDump dump;
        dump.lineHeight = lineHeight();
        dump.baseLine = baseLine();
        for (uint codePoint : codePoints) {
            const std::optional<int> id = glyphId(codePoint);
            if (!id && misread)
                *misread << codePoint;
            if (id && *id > 0 && *id < glyphs.size())
                dump.glyphs[codePoint] = glyphs.at(*id);
        }
        return dump;
    }
};

namespace lvglbin {

// Little-endian numbers; out of the file, a trouble.
struct Cursor
{
    const QByteArray &bytes;
    qsizetype at;
    bool past = false;
    int unsigned8() { return at + 1 <= bytes.size() ? quint8(bytes.at(at++)) : (past = true, 0); }
    int unsigned16() { const int low = unsigned8(); return low | unsigned8() << 8; }
    int signed16() { return qint16(quint16(unsigned16())); }
    quint32 unsigned32() { const quint32 low = quint32(unsigned16()); return low | quint32(unsigned16()) << 16; }
};

struct Bits
{
    const QByteArray &bytes;
    qint64 bit;  // from the file's start
    bool past = false;
    int take(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i, ++bit) {
            if (bit / 8 >= bytes.size()) {
                past = true;
                return 0;
            }
            value = value << 1 | (quint8(bytes.at(bit / 8)) >> (7 - bit % 8) & 1);
        }
        return value;
    }
    int takeSigned(int count)
    {
        const int value = take(count);
        return count > 0 && value & (1 << (count - 1)) ? value - (1 << count) : value;
    }
};

// The table at `at`, labelled `label`: its bytes, or empty.
inline QByteArray tableAt(const QByteArray &file, qsizetype at, const char *label)
{
    Cursor cursor{file, at};
    const quint32 size = cursor.unsigned32();
    if (cursor.past || size < 8 || at + qsizetype(size) > file.size() || file.mid(at + 4, 4) != label)
        return {};
    return file.mid(at, size);
}

inline void readHead(LvglBinRead &font, const QByteArray &file)
{
    Cursor c{file, 8};
    c.unsigned32();  // version
    c.unsigned16();  // tables after the head
    font.fontSize = c.unsigned16();
    font.ascent = c.unsigned16();
    font.descent = c.signed16();
    c.unsigned16(), c.signed16(), c.unsigned16();  // typographic ascent, descent, line gap
    c.signed16(), c.signed16();                    // min and max y
    font.defaultAdvance = c.unsigned16();
    c.unsigned16();  // kerning scale
    font.locFormat = c.unsigned8();
    c.unsigned8();  // glyph id format
    font.advanceFormat = c.unsigned8();
    font.bpp = c.unsigned8();
    font.xyBits = c.unsigned8();
    font.whBits = c.unsigned8();
    font.advanceBits = c.unsigned8();
    font.compression = c.unsigned8();
    c.unsigned8(), c.unsigned8();  // subpixels, padding
    font.underlinePosition = c.signed16();
    font.underlineThickness = c.unsigned16();
}

inline void readMaps(LvglBinRead &font, const QByteArray &file, qsizetype start, CountRule rule)
{
    Cursor c{file, start + 8};
    const quint32 count = c.unsigned32();
    for (quint32 i = 0; i < count && !c.past; ++i) {
        LvglBinRead::Map map;
        const quint32 dataOffset = c.unsigned32();
        map.rangeStart = c.unsigned32();
        map.rangeLength = c.unsigned16();
        map.glyphIdStart = c.unsigned16();
        map.entries = c.unsigned16();
        map.type = c.unsigned8();
        c.unsigned8();
        Cursor data{file, start + qsizetype(dataOffset)};
        if (map.type == 0) {
            const int read = rule == CountRule::AsLvglReadsIt ? quint8(map.entries) : map.entries;
            map.ids8 = file.mid(data.at, read);
        } else if (map.type == 1 || map.type == 3) {
            for (int k = 0; k < map.entries; ++k)
                map.codes << quint16(data.unsigned16());
            for (int k = 0; map.type == 1 && k < map.entries; ++k)
                map.ids16 << quint16(data.unsigned16());
        } else if (map.type != 2) {
            font.trouble = QStringLiteral("map %1 of unknown type %2").arg(i).arg(map.type);
        }
        if (data.past)
            font.trouble = QStringLiteral("map %1's data runs past the file").arg(i);
        font.maps << map;
    }
    if (c.past)
        font.trouble = QStringLiteral("the map headers run past the file");
}

inline void readGlyphs(LvglBinRead &font, const QByteArray &file, qsizetype locaStart, qsizetype glyfStart)
{
    Cursor c{file, locaStart + 8};
    const quint32 count = c.unsigned32();
    for (quint32 id = 0; id < count && !c.past; ++id) {
        const quint32 offset = font.locFormat ? c.unsigned32() : quint32(c.unsigned16());
        Bits bits{file, (glyfStart + qint64(offset)) * 8};
        LvglDump::Glyph glyph;
        const int advance = font.advanceBits ? bits.take(font.advanceBits) : font.defaultAdvance;
        glyph.advance16 = font.advanceFormat ? advance : advance * 16;
        glyph.x = bits.takeSigned(font.xyBits);
        glyph.y = bits.takeSigned(font.xyBits);
        glyph.width = bits.take(font.whBits);
        glyph.height = bits.take(font.whBits);
        for (int y = 0; id > 0 && y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x)
                glyph.rows += bits.take(1) ? '#' : '.';
            glyph.rows += '\n';
        }
        if (bits.past)
            font.trouble = QStringLiteral("glyph %1 runs past the file").arg(id);
        font.glyphs << (id > 0 ? glyph : LvglDump::Glyph());
    }
}

} // namespace lvglbin

inline LvglBinRead readLvglBin(const QByteArray &file, CountRule rule)
{
    LvglBinRead font;
    const QByteArray head = lvglbin::tableAt(file, 0, "head");
    const QByteArray cmap = lvglbin::tableAt(file, head.size(), "cmap");
    const QByteArray loca = lvglbin::tableAt(file, head.size() + cmap.size(), "loca");
    const QByteArray glyf = lvglbin::tableAt(file, head.size() + cmap.size() + loca.size(), "glyf");
    if (head.isEmpty() || cmap.isEmpty() || loca.isEmpty() || glyf.isEmpty()) {
        font.trouble = QStringLiteral("no head, cmap, loca and glyf tables one after another");
        return font;
    }
    font.tables = {{"head", head}, {"cmap", cmap}, {"loca", loca}, {"glyf", glyf}};
    lvglbin::readHead(font, file);
    if (font.bpp != 1 || font.compression != 0)
        font.trouble = QStringLiteral("%1 bits a dot, compression %2: not what the tests read").arg(font.bpp).arg(font.compression);
    lvglbin::readMaps(font, file, head.size(), rule);
    lvglbin::readGlyphs(font, file, head.size() + cmap.size(), head.size() + cmap.size() + loca.size());
    return font;
}

#endif
