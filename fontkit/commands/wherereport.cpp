// `quorvane-font where`'s report, as text for a terminal and as JSON.

#include "commands/where.h"

#include "encodings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

// "record 1410, byte 45120": where a glyph is, in both of the report's parts.
QString recordAndByte(qint64 record, qint64 offset)
{
    // A free function has no tr() of its own, so the translation context is named in each call.
    return QCoreApplication::translate("quorvane-font", "record %1, byte %2").arg(record).arg(offset);
}

// The character is shown before its code point only when it can be printed: 0x41 gives "A U+0041",
// a line feed just "U+000A", so that it cannot break the line of the report.
QString characterText(char32_t character)
{
    const QString shown = QString::fromUcs4(&character, 1);
    const QString codePoint = QStringLiteral("U+%1").arg(QString::number(uint(character), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return !shown.isEmpty() && shown.at(0).isPrint() ? shown + QLatin1Char(' ') + codePoint : codePoint;
}

QString tableNames(const QList<QByteArray> &tables)
{
    return QString::fromLatin1(tables.join(", "));
}

// An empty string means the code has no zone position; codesText() relies on that to leave the
// part out.
QString zoneText(const Encoding &encoding, quint16 code)
{
    const std::optional<ZonePosition> zone = zonePositionOf(encoding, code);
    if (!zone)
        return QString();
    // Both numbers are padded with zeros to two digits: zone 1, position 5 reads "zone 01 position
    // 05".
    return QCoreApplication::translate("quorvane-font", "zone %1 position %2")
        .arg(zone->zone, 2, 10, QLatin1Char('0')).arg(zone->position, 2, 10, QLatin1Char('0'));
}

// "B0A1  zone 16 position 01", or each table's answer where they differ.
QString codesText(const EncodingCodes &codes)
{
    // A single group means that the tables agree, so their names would add nothing and are left
    // out. With two or more groups, each answer is followed by its tables in brackets, "none"
    // included.
    const QList<AnswerGroup<quint16>> groups = groupAnswers(codes.codes);
    QStringList parts;
    for (const AnswerGroup<quint16> &group : groups) {
        QString part = group.answer ? codeText(*group.answer) : QCoreApplication::translate("quorvane-font", "none");
        if (groups.size() > 1)
            part += QStringLiteral(" (%1)").arg(tableNames(group.tables));
        if (group.answer && !zoneText(*codes.encoding, *group.answer).isEmpty())
            part += QStringLiteral("  ") + zoneText(*codes.encoding, *group.answer);
        parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

// ": in the file", ": past its end (N bytes)", or nothing without a file.
QString fileText(const WhereReport &report, qint64 offset, qint64 recordSize)
{
    if (!report.fileSize)
        return QString();
    // The end of the record is compared, not its start: 32 bytes at 45120 end at 45152, so a file
    // of 45152 bytes holds the record and one of 45151 does not.
    if (offset + recordSize <= *report.fileSize)
        return QCoreApplication::translate("quorvane-font", ": in the file");
    return QCoreApplication::translate("quorvane-font", ": past the end of the file (%1 bytes)").arg(*report.fileSize);
}

// The caller decides through `nameTables` whether the tables matter; entryText() asks for them
// only when an entry has more than one place.
QString placeText(const WhereOptions &options, const WhereReport &report, const FontPlace &place, bool nameTables)
{
    QString text = recordAndByte(place.record, place.offset);
    if (nameTables && !place.tables.isEmpty())
        text += QStringLiteral(" (%1)").arg(tableNames(place.tables));
    return text + fileText(report, place.offset, options.layout.recordSize());
}

// Without an asked code the header is just the character. With one, the code and the order's name
// come first, and the tables that gave this answer are named only where the tables disagree.
QString entryHeader(const WhereOptions &options, const WhereEntry &entry)
{
    QString text = entry.character ? characterText(*entry.character) : QCoreApplication::translate("quorvane-font", "no character");
    if (!entry.askedCode)
        return text;
    QString asked = codeText(*entry.askedCode) + QLatin1Char(' ') + options.order.name();
    if (entry.askedTablesDisagree)
        asked += QStringLiteral(" (%1)").arg(tableNames(entry.askedTables));
    return asked + QStringLiteral(": ") + text;
}

QString entryText(const WhereOptions &options, const WhereReport &report, const WhereEntry &entry)
{
    QString text = entryHeader(options, entry) + QLatin1Char('\n');
    if (entry.character) {
        // Names shorter than eight characters are padded so that the codes line up; a longer one
        // is kept whole and pushes its codes to the right.
        for (const EncodingCodes &codes : entry.codes)
            text += QStringLiteral("  %1 %2\n").arg(QString(codes.encoding->displayName()).leftJustified(8), codesText(codes));
    }
    // An order without codes cannot lead from a character to a record, so the entry ends with its
    // codes.
    if (!options.order.hasCodes())
        return text;
    // The label of the record lines: the file's name without its folders, or, when no file was
    // given, the order and layout that the numbers were worked out for.
    const QString font = options.fontPath.isEmpty()
        ? QCoreApplication::translate("quorvane-font", "%1 font, %2").arg(options.order.name(), layoutDescription(options.layout))
        : QFileInfo(options.fontPath).fileName();
    // Both texts go to one arg() call, which fills the places in a single pass. With chained
    // calls, a "%2" inside a file name would be taken for a place to fill.
    for (const FontPlace &place : entry.places)
        text += QStringLiteral("  %1: %2\n").arg(font, placeText(options, report, place, entry.places.size() > 1));
    if (entry.places.isEmpty())
        text += QStringLiteral("  %1: %2\n").arg(font, QCoreApplication::translate("quorvane-font", "no %1 code, so no record").arg(options.order.name()));
    return text;
}

// "row 5, dots 0-7", "column 3, rows 8-15", or the dots one by one.
QString dotsText(const QList<QPoint> &dots)
{
    // This has to come first: for an empty list minmax_element() returns end iterators, which the
    // lines below would dereference.
    if (dots.isEmpty())
        return QCoreApplication::translate("quorvane-font", "spare bits, no dots");
    const auto [lowX, highX] = std::minmax_element(dots.begin(), dots.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    const auto [lowY, highY] = std::minmax_element(dots.begin(), dots.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    // With distinct dots, a span equal to their count means there is no gap: x from 0 to 7 with 8
    // dots is a run, while 0, 2 and 4 span 5 with only 3 dots and are listed one by one. A single
    // dot passes this test before the column's, and reads as "dots 3-3".
    if (lowY->y() == highY->y() && highX->x() - lowX->x() + 1 == dots.size())
        return QCoreApplication::translate("quorvane-font", "row %1, dots %2-%3").arg(lowY->y()).arg(lowX->x()).arg(highX->x());
    if (lowX->x() == highX->x() && highY->y() - lowY->y() + 1 == dots.size())
        return QCoreApplication::translate("quorvane-font", "column %1, rows %2-%3").arg(lowX->x()).arg(lowY->y()).arg(highY->y());
    QStringList each;
    for (QPoint dot : dots)
        each.append(QStringLiteral("(%1,%2)").arg(dot.x()).arg(dot.y()));
    return QCoreApplication::translate("quorvane-font", "dots %1").arg(each.join(QLatin1Char(' ')));
}

QString reverseText(const WhereOptions &options, const WhereReport &report, const ReversePlace &place)
{
    const qint64 recordSize = options.layout.recordSize();
    QString text;
    // A question by byte offset is answered with the record, the byte within it and that byte's
    // dots; a question by record with the record's own offset and whether the file holds it.
    if (place.offset)
        text = QCoreApplication::translate("quorvane-font", "offset %1: record %2, its byte %3 of %4: %5")
                   .arg(*place.offset).arg(place.record).arg(place.byteInRecord).arg(recordSize).arg(dotsText(place.dots));
    else
        text = recordAndByte(place.record, place.recordOffset)
               + fileText(report, place.recordOffset, recordSize);
    text += QLatin1Char('\n');
    // Only an order with codes can run out of them, so hasCodes() is tested before a missing code
    // is reported and the record count is dereferenced.
    if (options.order.hasCodes() && !place.code)
        text += QCoreApplication::translate("quorvane-font", "past the last %1 code (%2 records)\n")
                    .arg(options.order.name()).arg(*options.order.recordCount());
    return text;
}

} // namespace

// Each part ends its own lines, so the parts are joined with nothing between them. The reverse
// answer comes first, then the entries in the report's order.
QString whereText(const WhereOptions &options, const WhereReport &report)
{
    QString text;
    if (report.reverse)
        text += reverseText(options, report, *report.reverse);
    for (const WhereEntry &entry : report.entries)
        text += entryText(options, report, entry);
    return text;
}
