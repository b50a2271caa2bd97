/*
 * Works out what each record of a font stands for, and converts records to the row layout that
 * export formats store. A description with codes goes through recordCodes() and
 * charactersOfCodes(), one without through glyphsOfBytes() by record number. exportInfo() and
 * exportCharacters() choose between these paths by the same test, and must go on agreeing on the
 * characters. Both end by sizing their list to the records, so that it can be indexed by record.
 */
#include "formats/exportfont.h"

#include "formats/outputformat.h"
#include "model/charset.h"
#include "model/toolerror.h"
#include "model/toolmessages.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

bool isControl(char32_t character)
{
    // Space (0x20) and no-break space (0xA0) lie just outside the two ranges and stay characters.
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

// The codes of the records that have one: the subset's or the order's,
// no more than there are records.
QList<quint16> recordCodes(const FontDescription &font)
{
    // A subset's codes win over the order's. The list may be shorter than the records; both
    // callers pad it.
    QList<quint16> codes = font.subsetCodes ? *font.subsetCodes : font.order.codes();
    if (codes.size() > font.records)
        codes.resize(qMax(font.records, 0));
    return codes;
}

// The characters of `codes` through `converter`, control characters
// none (see glyphsOfCodes()).
QList<std::optional<char32_t>> charactersOfCodes(const QList<quint16> &codes, CodeConverter &converter)
{
    QList<std::optional<char32_t>> characters = converter.toCodePoints(codes);
    for (std::optional<char32_t> &character : characters) {
        if (character && isControl(*character))
            character.reset();
    }
    return characters;
}

} // namespace

ExportFont exportInfo(const FontDescription &font)
{
    ExportFont info;
    info.name = font.family;
    info.width = font.layout.width;
    info.height = font.layout.height;
    // Keeps the descent, height less ascent, from going negative.
    info.ascent = qBound(0, font.ascent, font.layout.height);
    info.encoding = font.order.encoding();
    if (font.subsetCodes || font.order.hasCodes()) {
        info.glyphs = glyphsOfCodes(recordCodes(font), font.converter);
    } else {
        info.glyphs = glyphsOfBytes(font.records, font.byteCharset);
    }
    info.glyphs.resize(font.records);  // records past the order's last code stand for nothing
    return info;
}

QList<std::optional<char32_t>> exportCharacters(const FontDescription &font)
{
    QList<std::optional<char32_t>> characters;
    if (font.subsetCodes || font.order.hasCodes()) {
        characters = charactersOfCodes(recordCodes(font), font.converter);
    } else {
        const QList<ExportGlyph> glyphs = glyphsOfBytes(font.records, font.byteCharset);
        characters.reserve(glyphs.size());
        for (const ExportGlyph &glyph : glyphs)
            characters << glyph.character;
    }
    characters.resize(qMax(font.records, 0));
    return characters;
}

QByteArray recordInExportLayout(QByteArrayView record, const RecordLayout &layout)
{
    // Goes through single dots, so scan, bit order and ink may all change while the cell's size
    // stays.
    return packGlyph(unpackGlyph(record, layout), exportLayout(layout.width, layout.height));
}

RecordLayout exportLayout(int width, int height)
{
    return RecordLayout{width, height, Scan::Rows, BitOrder::MsbFirst, true};
}

QStringList exportLayoutNotes(const RecordLayout &layout, const QString &formatName)
{
    // Compared with the target at the same size, so a cell's size alone never causes a note.
    if (layout == exportLayout(layout.width, layout.height))
        return {};
    return {QCoreApplication::translate("quorvane-font", "%1 stores rows, msb first, ink 1: the %2 records are converted")
        .arg(formatName, layoutDescription(layout))};
}

QList<ExportGlyph> glyphsOfCodes(const QList<quint16> &codes, CodeConverter &converter)
{
    // One character per code, in the codes' order: the shared index below relies on it.
    const QList<std::optional<char32_t>> characters = charactersOfCodes(codes, converter);
    QList<ExportGlyph> glyphs(codes.size());
    // Each part set on its own: a whole font's glyphs pass here.
    ExportGlyph *glyph = glyphs.data();
    for (qsizetype i = 0; i < codes.size(); ++i, ++glyph) {
        glyph->code = codes.at(i);
        glyph->character = characters.at(i);
    }
    return glyphs;
}

QList<ExportGlyph> glyphsOfBytes(qint32 records, const QByteArray &charset)
{
    CodeConverter converter(charset);
    if (!converter.isValid())
        throw ToolError(toolMessage(ToolMessage::UnknownCharset).arg(QString::fromLatin1(charset)));
    // One entry per record, though only the first 256 can be filled. Their code stays unset, as
    // these records go by number.
    QList<ExportGlyph> glyphs(qMax(records, 0));
    for (qint32 record = 0; record < qMin(records, 256); ++record) {
        std::optional<char32_t> character;
        if (charset.isEmpty())
            character = record >= 0x20 && record <= 0x7E ? std::optional<char32_t>(record) : std::nullopt;
        else
            character = converter.byteToCodePoint(record);
        if (character && !isControl(*character))
            glyphs[record].character = character;
    }
    return glyphs;
}

int defaultAscent(int height)
{
    // Adding 4 rounds the eighth, halves up: 16 rows give 16 - 20 / 8 = 14, and 12 rows give 12 -
    // 16 / 8 = 10. Under 4 rows there is no descent.
    return height - (height + 4) / 8;
}
