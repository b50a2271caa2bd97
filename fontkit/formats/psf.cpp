#include "formats/psf.h"

#include "model/toolerror.h"

#include <QCoreApplication>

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
    return QCoreApplication::translate("quorvane-font", "%1 or %2").arg(widths.join(QStringLiteral(", ")), last);
}

} // namespace

bool psfTakesWidth(int width)
{
    return std::find(kWidths.begin(), kWidths.end(), width) != kWidths.end();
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
        m_warning = QCoreApplication::translate("quorvane-font", "warning: %1 glyphs; the Linux console loads at most %2")
                        .arg(glyphs).arg(kConsoleGlyphs);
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

PsfFont writePsf(const ExportFont &font)
{
    PsfFont psf;
    PsfText text(font);
    psf.warning = text.warning();
    psf.bytes = text.header() + font.rows.left(font.glyphs.size() * font.glyphSize()) + text.end();
    psf.mapped = text.mapped();
    return psf;
}
