/*
 * Turns picks by code, record number or character into glyphs drawn as text. codesOfText() and
 * recordsOfText() parse the lists, and checkShowOptions() is meant to pass before showGlyphs()
 * runs. There resolvePicks() brings the three kinds of pick down to records, and each record is
 * checked against the font and drawn under its header. The text is returned only when every pick
 * has succeeded, so an error gives no partial output.
 */
#include "commands/show.h"
#include "model/toolmessages.h"

#include "formats/terminaltext.h"

#include "model/charset.h"
#include "encodings.h"
#include "model/toolerror.h"
#include "sources/fontxfont.h"
#include "sources/rawfont.h"

#include <QCoreApplication>

namespace {

// One glyph to show: its record, and its code when the order has codes.
struct Pick
{
    qint32 record;
    std::optional<quint16> code;
};

// Builds the line in parts, leaving out what is not known: the code when the order has one, its
// character when the converter finds one, then the record and its offset. A record without a code
// starts straight with "record".
QString header(const Pick &pick, const RawFont &font, CodeConverter &converter)
{
    QString text;
    if (pick.code) {
        text = codeText(*pick.code);
        // The converter takes the two bytes apart: B0A1 goes in as B0 and A1.
        if (const std::optional<char32_t> character = converter.toCodePoint(*pick.code >> 8, *pick.code & 0xFF)) {
            const QString shown = QString::fromUcs4(&*character, 1);
            // A control character such as a line feed would break up the header line, so it is
            // given by its number only.
            if (!shown.isEmpty() && shown.at(0).isPrint())
                text += QLatin1Char(' ') + shown;
            text += QStringLiteral(" U+%1").arg(uint(*character), 4, 16, QLatin1Char('0')).toUpper();
        }
        text += QStringLiteral("  ");
    }
    // A record the font counts may still have no place in the file; it is shown all the same, and
    // the header says so.
    if (const std::optional<qint64> offset = font.fileOffsetOf(pick.record))
        return text + QCoreApplication::translate("quorvane-font", "record %1  offset %2").arg(pick.record).arg(*offset);
    return text + QCoreApplication::translate("quorvane-font", "record %1  not in the file").arg(pick.record);
}

// The picks in the order asked: codes, record numbers, characters.
QList<Pick> resolvePicks(const ShowOptions &options, CodeConverter &converter)
{
    // Duplicates are kept, so a glyph picked both by code and by record number is shown twice.
    QList<Pick> picks;
    const QString encoding = options.order.name();
    for (quint16 code : options.codes) {
        const std::optional<qint32> record = options.order.recordOf(code);
        if (!record)
            throw ToolError(toolMessage(ToolMessage::NotACode).arg(codeText(code), encoding));
        picks.append({*record, code});
    }
    // Nothing is refused here: a number past the end is caught by showGlyphs(), which has the
    // font.
    for (qint32 record : options.records)
        picks.append({record, options.order.codeAt(record)});
    // In UTF-32 a character beyond U+FFFF is one element, not two surrogates that would each be
    // looked up alone.
    const QList<uint> characters = options.characters.toUcs4();
    for (uint character : characters) {
        const std::optional<quint16> code = converter.fromCodePoint(character);
        // A character fails in two ways: the charset has no code for it, or it has one that is not
        // in the font's order.
        const std::optional<qint32> record = code ? options.order.recordOf(*code) : std::nullopt;
        if (!record)
            throw ToolError(toolMessage(ToolMessage::NoCodeFor)
                                .arg(QString::fromUcs4(reinterpret_cast<const char32_t *>(&character), 1))
                                .arg(QString::number(character, 16).toUpper().rightJustified(4, QLatin1Char('0')), encoding));
        picks.append({*record, code});
    }
    return picks;
}

} // namespace

QList<quint16> codesOfText(const QString &command, const QStringList &values, const CodeOrder &order)
{
    QList<quint16> codes;
    for (const QString &value : values) {
        // Empty parts are skipped, so "B0A1,,B0A2" gives two codes and "," gives none.
        for (const QString &text : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const std::optional<quint16> code = codeFromText(text.trimmed(), order);
            if (!code)
                throw ToolError::usage(QCoreApplication::translate("quorvane-font", "%1: \"%2\" is not a code of up to four hex digits").arg(command, text));
            codes.append(*code);
        }
    }
    return codes;
}

QList<qint32> recordsOfText(const QString &command, const QStringList &values)
{
    QList<qint32> records;
    for (const QString &value : values) {
        for (const QString &text : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int record = text.trimmed().toInt(&ok);
            // toInt() fails on a number too large for an int as it does on letters, but it reads
            // "-1" without complaint, hence the second test.
            if (!ok || record < 0)
                throw ToolError::usage(QCoreApplication::translate("quorvane-font", "%1: \"%2\" is not a record number").arg(command, text));
            records.append(record);
        }
    }
    return records;
}

void checkShowOptions(const ShowOptions &options)
{
    if (options.codes.isEmpty() && options.records.isEmpty() && options.characters.isEmpty())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "show: pick glyphs with --code, --record or --char"));
    if (!options.order.hasCodes() && (!options.codes.isEmpty() || !options.characters.isEmpty()))
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "show: --code and --char need an --encoding"));
}

QString showGlyphs(const ShowOptions &options)
{
    CodeConverter converter(options.order.encoding() ? charsetFor(*options.order.encoding(), options.charset)
                                                     : QByteArray());
    const RawFont font = readRawOrFontx(options.fontPath, options.layout, options.order);
    QString text;
    for (const Pick &pick : resolvePicks(options, converter)) {
        // Only the upper end is tested; recordsOfText() has already turned negative numbers away.
        if (pick.record >= font.recordCount())
            throw ToolError(font.pastEnd(pick.record, options.fontPath));
        text += header(pick, font, converter) + QLatin1Char('\n');
        text += glyphText(font.glyph(pick.record), options.ascii);
    }
    return text;
}
