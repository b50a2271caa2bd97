#ifndef QUORVANE_TESTS_FONTXREADER_H
#define QUORVANE_TESTS_FONTXREADER_H

// FONTX2 as the tests read and make it, from the format's public
// description and nothing of the program's: a 17-byte header (the magic
// "FONTX2", an 8-byte name, width, height, a code flag: 0 single-byte, 1
// double-byte), for a double-byte font a block count and that many
// (start, end) little-endian 16-bit Shift-JIS codes, then the glyphs (256,
// or one per code of the blocks in block order), rows of ceil(width / 8)
// bytes, the leftmost dot in the top bit.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct FontxFileRead
{
    QByteArray name;
    int width = 0;
    int height = 0;
    bool doubleByte = false;
    QList<std::pair<int, int>> blocks;
    QByteArray glyphs;
    QString trouble;  // why the file is no FONTX2 font, if it is not

    int glyphSize() const { return (width + 7) / 8 * height; }

    // The glyph of a code (a byte of a single-byte font); nothing when the
    // font has none.
    std::optional<QByteArray> glyphOf(int code) const
    {
        int index = -1;
        if (!doubleByte) {
            index = code < 256 ? code : -1;
        } else {
            int before = 0;
            for (const auto &[start, end] : blocks) {
                if (code >= start && code <= end) {
                    index = before + code - start;
                    break;
                }
                before += end - start + 1;
            }
        }
        if (index < 0)
            return std::nullopt;
        return glyphs.mid(qsizetype(index) * glyphSize(), glyphSize());
    }
};

inline FontxFileRead readTestFontx(const QByteArray &file)
{
    FontxFileRead font;
    const auto byte = [&](int at) { return int(quint8(file.at(at))); };
    if (file.size() < 17 || !file.startsWith("FONTX2")) {
        font.trouble = QStringLiteral("no FONTX2 header");
        return font;
    }
    font.name = file.mid(6, 8);
    font.width = byte(14);
    font.height = byte(15);
    font.doubleByte = byte(16) == 1;
    int at = 17;
    int glyphCount = 256;
    if (font.doubleByte) {
        const int count = file.size() > 17 ? byte(17) : 0;
        at = 18 + 4 * count;
        if (file.size() < at) {
            font.trouble = QStringLiteral("block table cut short");
            return font;
        }
        glyphCount = 0;
        for (int i = 0; i < count; ++i) {
            const int p = 18 + 4 * i;
            font.blocks.append({byte(p) | byte(p + 1) << 8, byte(p + 2) | byte(p + 3) << 8});
            glyphCount += font.blocks.back().second - font.blocks.back().first + 1;
        }
    }
    font.glyphs = file.mid(at);
    if (font.glyphs.size() != qsizetype(glyphCount) * font.glyphSize())
        font.trouble = QStringLiteral("%1 bytes of glyphs, not %2").arg(font.glyphs.size()).arg(qsizetype(glyphCount) * font.glyphSize());
    return font;
}

// A FONTX2 file made by hand: header, blocks (double-byte when given) and
// glyph bytes as they are.
inline QByteArray makeTestFontx(int width, int height, const QList<std::pair<int, int>> &blocks, const QByteArray &glyphs,
                                int flag = -1)
{
    QByteArray file = "FONTX2" + QByteArray("HANDMADE");
    file += char(width);
    file += char(height);
    file += char(flag >= 0 ? flag : (blocks.isEmpty() ? 0 : 1));
    if (!blocks.isEmpty() || flag == 1) {
        file += char(blocks.size());
        for (const auto &[start, end] : blocks)
            for (int value : {start, end})
                file += QByteArray(1, char(value & 0xFF)) + char(value >> 8);
    }
    return file + glyphs;
}

#endif
