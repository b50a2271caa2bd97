// quorvane-font sheet: the command line of sheet.h's runSheet().

#include "fontcli.h"
#include "model/toolerror.h"
#include "fontcommands.h"
#include "encodings.h"
#include "commands/sheet.h"

#include <QCoreApplication>


int runSheetCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("sheet"), QCoreApplication::translate("quorvane-font", "Draws glyphs of a raw font file into a PNG, enlarged, sixteen a row. In a code order\n"
        "each lead byte starts a block of rows labelled by their codes (invalid codes grey);\n"
        "in record order rows are labelled by their first record number. Without --lead,\n"
        "--from or --count the whole file is drawn. --encoding defaults to record."));
    QCommandLineParser &parser = line.parser();
    const QCommandLineOption fontOption = rawFontOption();
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
        QCoreApplication::translate("quorvane-font", "PNG file to write."), QStringLiteral("file"));
    const QCommandLineOption leadOption(QStringLiteral("lead"),
        QCoreApplication::translate("quorvane-font", "Only the codes of this lead byte, e.g. B0 (needs --encoding)."), QStringLiteral("byte"));
    const QCommandLineOption fromOption(QStringLiteral("from"),
        QCoreApplication::translate("quorvane-font", "First glyph: a code such as B0A1 with --encoding, else a record number."),
        QStringLiteral("where"));
    const QCommandLineOption countOption(QStringLiteral("count"),
        QCoreApplication::translate("quorvane-font", "How many records to draw."), QStringLiteral("n"));
    const QCommandLineOption scaleOption(QStringLiteral("scale"),
        QCoreApplication::translate("quorvane-font", "Pixels per dot, 1 to 16 (default 2)."), QStringLiteral("n"), QStringLiteral("2"));
    const OrderOptions order;
    const LayoutOptions layout;
    parser.addOptions({fontOption, outputOption, leadOption, fromOption, countOption, scaleOption});
    order.addTo(parser);
    layout.addTo(parser);

    int exitCode = kExitUsage;
    if (!line.parse(arguments, &exitCode))
        return exitCode;
    SheetOptions options;
    const std::optional<QString> font = line.required(fontOption, &exitCode);
    const std::optional<QString> output = font ? line.required(outputOption, &exitCode) : std::nullopt;
    if (!output)
        return exitCode;
    options.fontPath = *font;
    options.outputPath = *output;
    if (parser.isSet(order.encoding)) {
        const std::optional<CodeOrder> codes = order.read(line, &exitCode);
        if (!codes)
            return exitCode;
        options.order = *codes;
    }
    const std::optional<RecordLayout> cell = layout.read(line, RecordLayout{}, &exitCode);
    const std::optional<int> scale = cell ? line.integer(scaleOption, 1, 16, &exitCode) : std::nullopt;
    if (!scale)
        return exitCode;
    options.layout = *cell;
    options.scale = *scale;
    if (parser.isSet(countOption)) {
        const std::optional<int> count = line.integer(countOption, 1, INT_MAX, &exitCode);
        if (!count)
            return exitCode;
        options.count = *count;
    }
    if (parser.isSet(leadOption) && parser.isSet(fromOption))
        return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "sheet: give --lead or --from, not both"));
    if (parser.isSet(leadOption)) {
        const Encoding *encoding = options.order.encoding();
        const std::optional<quint16> lead = codeFromText(parser.value(leadOption));
        if (!encoding || !lead || *lead > 0xFF)
            return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "sheet: --lead needs an --encoding and a byte such as B0"));
        const std::optional<RecordRange> records = recordsOfLead(options.order, quint8(*lead));
        if (!records)
            return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "sheet: %1 is not a lead byte of %2")
                                        .arg(codeText(*lead).right(2), options.order.name()));
        options.first = records->first;
        if (!options.count)
            options.count = records->count;
    } else if (parser.isSet(fromOption)) {
        const QString from = parser.value(fromOption);
        if (options.order.hasCodes()) {
            const std::optional<quint16> code = codeFromText(from);
            const std::optional<qint32> record = code ? options.order.recordOf(*code) : std::nullopt;
            if (!record)
                return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "sheet: --from \"%1\" is not a %2 code").arg(from, options.order.name()));
            options.first = *record;
        } else {
            const std::optional<int> record = line.integer(fromOption, 0, INT_MAX, &exitCode);
            if (!record)
                return exitCode;
            options.first = *record;
        }
    }

    const SheetResult result = runSheet(options);
    printOut(QCoreApplication::translate("quorvane-font", "%1: %2 glyphs, %3 x %4 pixels\n")
                 .arg(options.outputPath).arg(result.glyphs).arg(result.size.width()).arg(result.size.height()));
    return kExitOk;
}
