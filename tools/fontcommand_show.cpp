// quorvane-font show: the command line of showglyphs.h's showGlyphs().

#include "fontcli.h"
#include "model/toolerror.h"
#include "fontcommands.h"
#include "commands/show.h"

#include <QCoreApplication>

namespace {

// "B0A1,B0A2" as codes; an error line for anything else.
std::optional<QList<quint16>> parseCodes(const QStringList &values, int *exitCode)
{
    QList<quint16> codes;
    for (const QString &value : values) {
        for (const QString &text : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const std::optional<quint16> code = codeFromText(text.trimmed());
            if (!code) {
                *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "show: \"%1\" is not a code of up to four hex digits").arg(text));
                return std::nullopt;
            }
            codes.append(*code);
        }
    }
    return codes;
}

std::optional<QList<qint32>> parseRecords(const QStringList &values, int *exitCode)
{
    QList<qint32> records;
    for (const QString &value : values) {
        for (const QString &text : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int record = text.trimmed().toInt(&ok);
            if (!ok || record < 0) {
                *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "show: \"%1\" is not a record number").arg(text));
                return std::nullopt;
            }
            records.append(record);
        }
    }
    return records;
}

} // namespace

int runShowCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("show"), QCoreApplication::translate("quorvane-font", "Prints glyphs of a raw font file, each under a line giving its code, character,\n"
        "record number and byte offset: inked dots as \u2588, blank ones as \u00B7 (# and . with\n"
        "--ascii). Pick glyphs by code, record number or character; lists may be comma-separated."));
    QCommandLineParser &parser = line.parser();
    const QCommandLineOption fontOption = rawFontOption();
    const QCommandLineOption codeOption(QStringLiteral("code"),
        QCoreApplication::translate("quorvane-font", "Glyph of a code, e.g. B0A1 (needs --encoding)."), QStringLiteral("code"));
    const QCommandLineOption recordOption(QStringLiteral("record"),
        QCoreApplication::translate("quorvane-font", "Glyph of a record number, from 0."), QStringLiteral("number"));
    const QCommandLineOption charOption(QStringLiteral("char"),
        QCoreApplication::translate("quorvane-font", "Glyphs of these characters, through the encoding (needs --encoding)."),
        QStringLiteral("text"));
    const QCommandLineOption asciiOption(QStringLiteral("ascii"),
        QCoreApplication::translate("quorvane-font", "Draw with # and . only."));
    const OrderOptions order;
    const LayoutOptions layout;
    parser.addOptions({fontOption, codeOption, recordOption, charOption, asciiOption});
    order.addTo(parser);
    layout.addTo(parser);
    parser.setApplicationDescription(parser.applicationDescription()
                                     + QCoreApplication::translate("quorvane-font", "\n--encoding defaults to record."));

    int exitCode = kExitUsage;
    if (!line.parse(arguments, &exitCode))
        return exitCode;
    ShowOptions options;
    const std::optional<QString> font = line.required(fontOption, &exitCode);
    if (!font)
        return exitCode;
    options.fontPath = *font;
    if (parser.isSet(order.encoding)) {
        const std::optional<CodeOrder> codes = order.read(line, &exitCode);
        if (!codes)
            return exitCode;
        options.order = *codes;
    }
    const std::optional<QByteArray> charset = order.charset(line, options.order, &exitCode);
    const std::optional<RecordLayout> cell = charset ? layout.read(line, RecordLayout{}, &exitCode) : std::nullopt;
    if (!cell)
        return exitCode;
    options.charset = *charset;
    options.layout = *cell;
    const std::optional<QList<quint16>> codes = parseCodes(parser.values(codeOption), &exitCode);
    const std::optional<QList<qint32>> records = codes ? parseRecords(parser.values(recordOption), &exitCode) : std::nullopt;
    if (!records)
        return exitCode;
    options.codes = *codes;
    options.records = *records;
    options.characters = parser.values(charOption).join(QString());
    options.ascii = parser.isSet(asciiOption);
    if (options.codes.isEmpty() && options.records.isEmpty() && options.characters.isEmpty())
        return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "show: pick glyphs with --code, --record or --char"));
    if (!options.order.hasCodes() && (!options.codes.isEmpty() || !options.characters.isEmpty()))
        return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "show: --code and --char need an --encoding"));

    printOut(showGlyphs(options));
    return kExitOk;
}
