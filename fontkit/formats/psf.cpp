#include "formats/psf.h"

#include "model/toolerror.h"
#include "model/toolmessages.h"

#include <QCoreApplication>

#include <QtEndian>

#include <array>

namespace {

constexpr quint32 kMagic = 0x864AB572;
constexpr quint32 kHeaderSize = 32;
constexpr quint32 kHasUnicodeTable = 0x01;
constexpr char kEndOfGlyph = char(0xFF);  // closes each glyph's entries in the table
constexpr int kConsoleGlyphs = 512;       // the most the Linux console loads
// The biggest font file kbd's tools (setfont, psfgettable) read, header and
// Unicode table included: a bigger one is "Font is too big", whatever its
// glyph count.
constexpr qint64 kConsoleFontBytes = 64 * 1024;

void appendWord(QByteArray &bytes, quint32 value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
}

QString widthList()
{
    QStringList widths;
    for (int width : kPsfWidths)
        widths << QString::number(width);
    return orList(widths);
}

// What the font's file will hold: the header, the glyphs, and in the
// Unicode table each character's UTF-8 and an end mark a glyph.
qint64 fileSize(const ExportFont &font)
{
    qint64 bytes = kHeaderSize + qint64(font.glyphs.size()) * (font.glyphSize() + 1);
    for (const ExportGlyph &glyph : font.glyphs) {
        if (glyph.character)
            bytes += *glyph.character < 0x80 ? 1 : *glyph.character < 0x800 ? 2 : *glyph.character < 0x10000 ? 3 : 4;
    }
    return bytes;
}

} // namespace

bool psfTakesWidth(int width)
{
    return std::find(kPsfWidths.begin(), kPsfWidths.end(), width) != kPsfWidths.end();
}

PsfText::PsfText(const ExportFont &font)
    : m_font(font)
{
    const qsizetype glyphs = font.glyphs.size();
    if (!psfTakesWidth(font.width))
        throw ToolError(QCoreApplication::translate("quorvane-font", "PSF: the console draws cells %1 dots wide; this font is %2 wide")
                            .arg(widthList()).arg(font.width));
    if (glyphs == 0)
        throw ToolError(QCoreApplication::translate("quorvane-font", "PSF: the font has no record to write"));
    if (glyphs > kConsoleGlyphs)
        m_warnings << QCoreApplication::translate("quorvane-font", "warning: %1 glyphs; the Linux console loads at most %2")
                          .arg(glyphs).arg(kConsoleGlyphs);
    const qint64 bytes = fileSize(font);
    if (bytes > kConsoleFontBytes)
        m_warnings << QCoreApplication::translate("quorvane-font", "warning: the font is %1 bytes; the Linux console's "
                                                                   "setfont reads at most %2 (64 KiB)")
                          .arg(bytes).arg(kConsoleFontBytes);
}

QByteArray PsfText::header() const
{
    QByteArray bytes;
    for (quint32 word : {kMagic, 0u, kHeaderSize, kHasUnicodeTable, quint32(m_font.glyphs.size()),
                         quint32(m_font.glyphSize()), quint32(m_font.height), quint32(m_font.width)})
        appendWord(bytes, word);
    return bytes;
}

QByteArray PsfText::end()
{
    QByteArray table;
    table.reserve(m_font.glyphs.size() * 5);
    for (const ExportGlyph &glyph : m_font.glyphs) {
        if (glyph.character) {
            table += QString::fromUcs4(&*glyph.character, 1).toUtf8();
            ++m_mapped;
        }
        table += kEndOfGlyph;
    }
    return table;
}
