// `quorvane-font where --json`: the same report for scripts, every table's
// answer given (none grouped), numbers as numbers and codes as hex text.

#include "commands/where.h"

#include "encodings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// No code is written as an explicit null, not as a missing key, so a script finds the key that
// holds it either way.
QJsonValue codeValue(std::optional<quint16> code)
{
    return code ? QJsonValue(codeText(*code)) : QJsonValue(QJsonValue::Null);
}

// The table names are taken as Latin-1 bytes. An empty list gives an empty array, not null.
QJsonArray namesOf(const QList<QByteArray> &tables)
{
    QJsonArray names;
    for (const QByteArray &table : tables)
        names.append(QString::fromLatin1(table));
    return names;
}

// One key for each encoding, its display name, over an array with one answer per table. Tables
// that agree still get an element each here, where codesText() in the terminal report merges them.
QJsonObject codesObject(const QList<EncodingCodes> &all)
{
    QJsonObject object;
    for (const EncodingCodes &codes : all) {
        QJsonArray answers;
        for (const TableCode &code : codes.codes) {
            QJsonObject answer{{QStringLiteral("code"), codeValue(code.answer)}};
            if (!code.table.isEmpty())
                answer.insert(QStringLiteral("table"), QString::fromLatin1(code.table));
            // The test of `code.answer` comes first because the lookup dereferences it. An answer
            // without a zone position simply lacks both keys; they are not written as null.
            const std::optional<ZonePosition> zone = code.answer ? zonePositionOf(*codes.encoding, *code.answer) : std::nullopt;
            if (zone) {
                answer.insert(QStringLiteral("zone"), zone->zone);
                answer.insert(QStringLiteral("position"), zone->position);
            }
            answers.append(answer);
        }
        object.insert(codes.encoding->displayName(), answers);
    }
    return object;
}

// Three outcomes: null when no file size is known, else true or false. The whole record has to
// fit, so 32 bytes at offset 992 give true for a file of 1024 bytes and false for one of 1023.
QJsonValue inFile(const WhereReport &report, qint64 offset, qint64 recordSize)
{
    if (!report.fileSize)
        return QJsonValue(QJsonValue::Null);
    return offset + recordSize <= *report.fileSize;
}

// Which keys appear depends on the entry: `codePoint` and `codes` need a character, `askedCode`
// and `askedTables` a code that was asked for, and `records` an order with codes.
QJsonObject entryObject(const WhereOptions &options, const WhereReport &report, const WhereEntry &entry)
{
    QJsonObject object;
    if (entry.character) {
        object.insert(QStringLiteral("character"), QString::fromUcs4(&*entry.character, 1));
        // Padded to four digits but never cut: 0x41 becomes U+0041, while 0x20000 keeps its five
        // digits as U+20000.
        object.insert(QStringLiteral("codePoint"), QStringLiteral("U+%1").arg(QString::number(uint(*entry.character), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
        object.insert(QStringLiteral("codes"), codesObject(entry.codes));
    } else {
        object.insert(QStringLiteral("character"), QJsonValue(QJsonValue::Null));
    }
    if (entry.askedCode) {
        object.insert(QStringLiteral("askedCode"), codeText(*entry.askedCode));
        object.insert(QStringLiteral("askedTables"), namesOf(entry.askedTables));
    }
    // The test is on the order, not on the places: a character with no place in an order with
    // codes still gets `records`, as an empty array.
    if (options.order.hasCodes()) {
        QJsonArray places;
        for (const FontPlace &place : entry.places)
            places.append(QJsonObject{{QStringLiteral("code"), codeText(place.code)},
                                      {QStringLiteral("tables"), namesOf(place.tables)},
                                      {QStringLiteral("record"), place.record},
                                      {QStringLiteral("offset"), place.offset},
                                      {QStringLiteral("inFile"), inFile(report, place.offset, options.layout.recordSize())}});
        object.insert(QStringLiteral("records"), places);
    }
    return object;
}

// A path or size that is not there becomes null, and an order without codes is reported as the
// encoding "record", so the same six keys are present in every report.
QJsonObject fontObject(const WhereOptions &options, const WhereReport &report)
{
    return {{QStringLiteral("file"), options.fontPath.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(options.fontPath)},
            {QStringLiteral("size"), report.fileSize ? QJsonValue(*report.fileSize) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("encoding"), options.order.hasCodes() ? QJsonValue(options.order.name()) : QJsonValue(QStringLiteral("record"))},
            {QStringLiteral("layout"), layoutDescription(options.layout)},
            {QStringLiteral("recordSize"), qint64(options.layout.recordSize())},
            {QStringLiteral("header"), options.headerBytes}};
}

QJsonObject reverseObject(const WhereOptions &options, const WhereReport &report, const ReversePlace &place)
{
    QJsonObject object{{QStringLiteral("record"), place.record},
                       {QStringLiteral("recordOffset"), place.recordOffset},
                       {QStringLiteral("inFile"), inFile(report, place.recordOffset, options.layout.recordSize())},
                       {QStringLiteral("code"), codeValue(place.code)}};
    // These keys answer a question asked by byte offset, so a question asked by record leaves them
    // out. An empty `dots` array means the byte holds no dots of the glyph; dotsText() calls these
    // spare bits.
    if (place.offset) {
        QJsonArray dots;
        // Each dot is an array of two numbers, x before y.
        for (QPoint dot : place.dots)
            dots.append(QJsonArray{dot.x(), dot.y()});
        object.insert(QStringLiteral("offset"), *place.offset);
        object.insert(QStringLiteral("byte"), qint64(place.byteInRecord));
        object.insert(QStringLiteral("dots"), dots);
    }
    return object;
}

} // namespace

QString whereJson(const WhereOptions &options, const WhereReport &report)
{
    QJsonObject root{{QStringLiteral("font"), fontObject(options, report)}};
    if (report.reverse)
        root.insert(QStringLiteral("reverse"), reverseObject(options, report, *report.reverse));
    QJsonArray entries;
    // The array is inserted even when there are no entries, so `characters` can be read without a
    // check; `reverse` has to be tested for.
    for (const WhereEntry &entry : report.entries)
        entries.append(entryObject(options, report, entry));
    root.insert(QStringLiteral("characters"), entries);
    // toJson() gives UTF-8 bytes, hence fromUtf8(). QJsonObject keeps its keys sorted, so the
    // order of the inserts above does not show in the output.
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}
