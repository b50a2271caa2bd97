#include "psf.h"

#include <QtEndian>

#include <array>

namespace {

constexpr std::array<int, 4> kWidths = {8, 9, 12, 16};
constexpr quint32 kMagic = 0x864AB572;
constexpr quint32 kHeaderSize = 32;
constexpr quint32 kHasUnicodeTable = 0x01;
constexpr char kEndOfGlyph = char(0xFF);  // closes each glyph's entries in the table
constexpr int kConsoleGlyphs = 512;       // the most the Linux console loads

void appendWord(QByteArray &bytes, quint32 value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
}

QString widthList()
{
    QStringList widths;
    for (int width : kWidths)
        widths << QString::number(width);
    const QString last = widths.takeLast();
    return widths.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

bool psfTakesWidth(int width)
{
    return std::find(kWidths.begin(), kWidths.end(), width) != kWidths.end();
}

PsfFont writePsf(const ExportFont &font)
{
    PsfFont psf;
    if (!psfTakesWidth(font.width)) {
        psf.error = QStringLiteral("PSF: the console draws cells %1 dots wide; this font is %2 wide")
                        .arg(widthList()).arg(font.width);
        return psf;
    }
    const qsizetype glyphs = font.glyphs.size();
    if (glyphs == 0) {
        psf.error = QStringLiteral("PSF: the font has no record to write");
        return psf;
    }
    if (glyphs > kConsoleGlyphs)
        psf.warning = QStringLiteral("warning: %1 glyphs; the Linux console loads at most %2")
                          .arg(glyphs).arg(kConsoleGlyphs);
    psf.bytes.reserve(kHeaderSize + glyphs * (font.glyphSize() + 5));
    for (quint32 word : {kMagic, 0u, kHeaderSize, kHasUnicodeTable, quint32(glyphs),
                         quint32(font.glyphSize()), quint32(font.height), quint32(font.width)})
        appendWord(psf.bytes, word);
    psf.bytes.append(font.rows.constData(), glyphs * font.glyphSize());
    for (const ExportGlyph &glyph : font.glyphs) {
        if (glyph.character) {
            psf.bytes += QString::fromUcs4(&*glyph.character, 1).toUtf8();
            ++psf.mapped;
        }
        psf.bytes += kEndOfGlyph;
    }
    return psf;
}
