/*
 * Looks up characters and codes in the encodings and in a font's layout, and in reverse the record
 * or byte of a font. Going forward, entryOf() gathers a character's codes and places, and
 * entriesOfCode() first reads a code as characters, then uses entryOf() for each. Going in
 * reverse, reversePlace() finds the record and its code, and runWhere() feeds that code through
 * the same forward path. checkWhereOptions() has to pass first, since the helpers dereference
 * optional values it makes sure of.
 */
#include "commands/where.h"
#include "model/toolmessages.h"

#include "model/toolerror.h"
#include "sources/rawfont.h"

#include "encodings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The tables a font's codes may follow: the one given first, then the
// encoding's.
QList<QByteArray> fontTables(const WhereOptions &options)
{
    // Needs an order with an encoding. A charset given by the user moves to the front, or is added
    // there if the encoding does not list it: tables X, Y, Z with charset Y become Y, X, Z.
    QList<QByteArray> tables = tablesOf(*options.order.encoding());
    if (!options.charset.isEmpty()) {
        tables.removeAll(options.charset);
        tables.prepend(options.charset);
    }
    return tables;
}

// The code must be one of the order's, as recordOf() is dereferenced untested; the callers check.
// With a 16-byte header and 32-byte records, record 3 lies at 16 + 3 * 32 = 112. The record is
// widened first so that the product is worked out in 64 bits.
FontPlace placeOf(const WhereOptions &options, quint16 code, const QList<QByteArray> &tables)
{
    const qint32 record = *options.order.recordOf(code);
    return {code, tables, record, options.headerBytes + qint64(record) * options.layout.recordSize()};
}

// Where the character's codes in the font's tables lie: one place for each
// code the tables give.
QList<FontPlace> placesOf(const WhereOptions &options, char32_t character, CodeTables &tables)
{
    QList<TableCode> codes;
    // An encoding without a charset has no converter to build from a table name, so CodeTables
    // answers for it and a charset in the options plays no part.
    if (!options.order.encoding()->charset) {
        codes = tables.codesOf(*options.order.encoding(), character);
    } else {
        for (const QByteArray &table : fontTables(options)) {
            CodeConverter converter(table);
            codes.append({table, converter.fromCodePoint(character)});
        }
    }
    QList<FontPlace> places;
    // Tables that agree on a code share one place, which names them all. A table without a code
    // for the character, or with one outside the font's order, adds no place.
    for (const AnswerGroup<quint16> &group : groupAnswers(codes)) {
        if (group.answer && options.order.recordOf(*group.answer))
            places.append(placeOf(options, *group.answer, group.tables));
    }
    return places;
}

WhereEntry entryOf(const WhereOptions &options, char32_t character, CodeTables &tables)
{
    WhereEntry entry;
    entry.character = character;
    // The report keeps the address of each encoding, so the list has to outlive the report.
    for (const Encoding &encoding : encodings())
        entry.codes.append({&encoding, tables.codesOf(encoding, character)});
    if (options.order.hasCodes())
        entry.places = placesOf(options, character, tables);
    return entry;
}

// A code of the font's encoding: an entry for each character its tables
// read it as, the place being the code's own; one without a character
// when no table has one.
QList<WhereEntry> entriesOfCode(const WhereOptions &options, quint16 code, CodeTables &tables)
{
    const Encoding &encoding = *options.order.encoding();
    // Tested before anything else because placeOf() relies on it below.
    if (!options.order.recordOf(code))
        throw ToolError(toolMessage(ToolMessage::NotACode).arg(codeText(code), options.order.name()));
    QList<TableCharacter> characters;
    if (!encoding.charset) {
        characters = tables.charactersOf(encoding, code);
    } else {
        for (const QByteArray &table : fontTables(options))
            characters.append({table, CodeConverter(table).toCodePoint(code >> 8, code & 0xFF)});
    }
    QList<WhereEntry> entries;
    // Tables that read the code alike share a group. If one table gives U+2014 and another U+2015,
    // there are two groups, so two entries, each marked as disagreeing. A group without a
    // character gets no entry but still counts as disagreement.
    const QList<AnswerGroup<char32_t>> groups = groupAnswers(characters);
    for (const AnswerGroup<char32_t> &group : groups) {
        if (!group.answer)
            continue;
        WhereEntry entry = entryOf(options, *group.answer, tables);
        entry.askedCode = code;
        entry.askedTables = group.tables;
        entry.askedTablesDisagree = groups.size() > 1;
        // Replaces the places entryOf() found, which follow the character back to its codes and so
        // may name a code other than the one asked for.
        entry.places = {placeOf(options, code, group.tables)};
        entries.append(entry);
    }
    // The code still has a record in the font though no table gives it a character, so its place
    // is reported alone.
    if (entries.isEmpty()) {
        WhereEntry entry;
        entry.askedCode = code;
        entry.places = {placeOf(options, code, {})};
        entries.append(entry);
    }
    return entries;
}

// The record and byte of `offset` in the font, which must lie past the
// header and inside the file.
ReversePlace placeOfOffset(const WhereOptions &options, qint64 offset, std::optional<qint64> fileSize)
{
    // Division rounds toward zero, so without this test an offset just inside the header would
    // come out as record 0.
    if (offset < options.headerBytes)
        throw ToolError(QCoreApplication::translate("quorvane-font", "offset %1 is in the %2-byte header, before the first record").arg(offset).arg(options.headerBytes));
    if (fileSize && offset >= *fileSize)
        throw ToolError(QCoreApplication::translate("quorvane-font", "offset %1 is past the end of %2 (%3 bytes)").arg(offset).arg(options.fontPath).arg(*fileSize));
    const qint64 recordSize = options.layout.recordSize();
    const qint64 inRecords = offset - options.headerBytes;
    // Compared while still in 64 bits, before the record number is narrowed to 32.
    if (inRecords / recordSize > INT_MAX)
        throw ToolError(QCoreApplication::translate("quorvane-font", "offset %1 is past the last record number a font can have").arg(offset));
    ReversePlace place;
    // With a 16-byte header and 32-byte records, offset 121 is byte 105 of the records: record 3,
    // which starts at 112, and byte 9 within it.
    place.record = qint32(inRecords / recordSize);
    place.recordOffset = options.headerBytes + place.record * recordSize;
    place.offset = offset;
    place.byteInRecord = qsizetype(inRecords % recordSize);
    place.dots = dotsOfByte(options.layout, place.byteInRecord);
    return place;
}

// Expects an offset or a record to be set; without an offset the record is dereferenced untested.
ReversePlace reversePlace(const WhereOptions &options, std::optional<qint64> fileSize, const RawFont &font)
{
    ReversePlace place;
    if (options.offset) {
        place = placeOfOffset(options, *options.offset, fileSize);
    } else {
        // Without a font file the font is an empty default, so its record count is no limit and
        // the place is worked out from the layout alone.
        if (fileSize && *options.record >= font.recordCount())
            throw ToolError(font.pastEnd(*options.record, options.fontPath));
        place.record = *options.record;
        place.recordOffset = options.headerBytes + qint64(place.record) * options.layout.recordSize();
    }
    place.code = options.order.codeAt(place.record);
    return place;
}

} // namespace

QList<char32_t> codePointsOfText(const QStringList &values)
{
    QList<char32_t> codePoints;
    for (const QString &value : values) {
        for (const QString &text : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QString digits = text.trimmed();
            if (digits.startsWith(QLatin1String("U+"), Qt::CaseInsensitive))
                digits.remove(0, 2);
            bool ok = false;
            const uint codePoint = digits.toUInt(&ok, 16);
            // Surrogates, D800 to DFFF, are refused because they are halves of UTF-16 pairs and
            // not characters. The length limit also turns away numbers padded with zeros beyond
            // six digits.
            if (!ok || digits.size() > 6 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
                throw ToolError::usage(QCoreApplication::translate("quorvane-font", "where: \"%1\" is not a Unicode code point (hexadecimal, up to 10FFFF)").arg(text));
            codePoints.append(char32_t(codePoint));
        }
    }
    return codePoints;
}

void checkWhereOptions(const WhereOptions &options)
{
    const bool forward = !options.characters.isEmpty() || !options.codes.isEmpty() || !options.codePoints.isEmpty();
    const bool reverse = options.record || options.offset;
    if (!forward && !reverse)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "where: give characters, --code, --unicode, --record or --offset"));
    if (forward && reverse)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "where: look up characters or codes, or a --record or --offset, not both"));
    if (options.record && options.offset)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "where: give one of --record and --offset"));
    if (!options.codes.isEmpty() && !options.order.hasCodes())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "where: --code needs the --encoding it is a code of"));
    // Without a font file, characters need no encoding: their codes in every encoding are still
    // listed, only without places.
    if (forward && !options.fontPath.isEmpty() && !options.order.hasCodes())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "where: finding characters in a font needs its --encoding"));
}

WhereReport runWhere(const WhereOptions &options)
{
    WhereReport report;
    RawFont font;
    if (!options.fontPath.isEmpty()) {
        font = RawFont::read(options.fontPath, options.layout, std::nullopt, options.headerBytes);
        report.fileSize = QFileInfo(options.fontPath).size();
    }
    if (options.record || options.offset) {
        report.reverse = reversePlace(options, report.fileSize, font);
        // A record without a code leads to no character, so the report ends with the place itself.
        if (!report.reverse->code)
            return report;
    }
    CodeTables tables;
    QList<quint16> codes = options.codes;
    // Nothing asked for is lost here: checkWhereOptions() refuses a reverse lookup mixed with
    // codes or characters, so the two loops after the codes have nothing to add.
    if (report.reverse)
        codes = {*report.reverse->code};
    for (quint16 code : std::as_const(codes))
        report.entries += entriesOfCode(options, code, tables);
    for (uint character : options.characters.toUcs4())
        report.entries.append(entryOf(options, char32_t(character), tables));
    for (char32_t codePoint : options.codePoints)
        report.entries.append(entryOf(options, codePoint, tables));
    return report;
}
