#ifndef QUORVANE_PSFFIXTURES_H
#define QUORVANE_PSFFIXTURES_H

// PSF console fonts made by hand, their headers saying what a test needs
// them to, true or not.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QtEndian>

// Glyph bytes in which every glyph differs from the others, so that a
// glyph read from the wrong place shows.
inline QByteArray numberedPsfGlyphs(qint64 count, qint64 glyphSize)
{
    QByteArray bytes(count * glyphSize, '\0');
    for (qint64 i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i / glyphSize) * 13 + i % glyphSize * 3 + 1);
    return bytes;
}

inline void appendPsfWord(QByteArray &bytes, quint32 value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
}

// A PSF 1 table: each glyph's 16-bit values (0xFFFE before a sequence),
// then 0xFFFF; glyphs not in `entries` have an empty entry.
inline QByteArray psf1Table(int glyphs, const QMap<int, QList<quint16>> &entries)
{
    QByteArray table;
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        for (quint16 value : entries.value(glyph))
            table.append(char(value & 0xFF)).append(char(value >> 8));
        table.append("\xFF\xFF", 2);
    }
    return table;
}

// A PSF 2 table: each glyph's UTF-8 (0xFE before a sequence), then 0xFF.
inline QByteArray psf2Table(int glyphs, const QMap<int, QByteArray> &entries)
{
    QByteArray table;
    for (int glyph = 0; glyph < glyphs; ++glyph)
        table.append(entries.value(glyph)).append(char(0xFF));
    return table;
}

inline QByteArray psf1(quint8 mode, int height, const QByteArray &table = QByteArray())
{
    QByteArray bytes("\x36\x04", 2);
    bytes.append(char(mode)).append(char(height));
    return bytes + numberedPsfGlyphs(mode & 0x01 ? 512 : 256, height) + table;
}

// A PSF 2 font, its header saying what a case needs it to.
struct Psf2
{
    Psf2(quint32 glyphs, quint32 width = 8, quint32 height = 16, QByteArray table = {}, quint32 headerSize = 32,
         qint64 glyphSize = -1, quint32 version = 0, qint64 glyphBytes = -1)
        : glyphs(glyphs), width(width), height(height), table(std::move(table)), headerSize(headerSize),
          glyphSize(glyphSize), version(version), glyphBytes(glyphBytes)
    {
    }
    quint32 glyphs;
    quint32 width;
    quint32 height;
    QByteArray table;   // empty: no table flag
    quint32 headerSize;
    qint64 glyphSize;   // -1: what the cell takes
    quint32 version;
    qint64 glyphBytes;  // -1: every glyph's

    QByteArray bytes() const
    {
        const quint32 size = glyphSize >= 0 ? quint32(glyphSize) : (width + 7) / 8 * height;
        QByteArray out("\x72\xB5\x4A\x86", 4);
        for (quint32 word : {version, headerSize, quint32(table.isEmpty() ? 0 : 1), glyphs, size, height, width})
            appendPsfWord(out, word);
        out.append(QByteArray(qMax<qint64>(0, qint64(headerSize) - 32), '\x5A'));
        // Only the bytes written are made: a count may declare terabytes.
        const qint64 made = glyphBytes < 0 ? glyphs : size == 0 ? 0 : (glyphBytes + size - 1) / size;
        const QByteArray written = numberedPsfGlyphs(made, size);
        return out + (glyphBytes >= 0 ? written.left(glyphBytes) : written) + table;
    }
};

#endif
