// quorvane-font convert: the command line of convert.h's runConvert().

#include "commands/convert.h"
#include "fontcli.h"
#include "model/toolerror.h"
#include "fontcommands.h"

#include <QCoreApplication>

int runConvertCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("convert"), QCoreApplication::translate("quorvane-font", "Rewrites a raw font file in another record layout, cell size (padded or cropped at\n"
        "the right and bottom), record order or range. Between two encodings (or character\n"
        "sets) each glyph moves to the code of its character through iconv; glyphs without a\n"
        "place there are dropped and counted. --first-code B0A1 reads a file that starts at\n"
        "B0A1 and puts the blank records before it. Options without \"to-\" describe the input;\n"
        "the output's default to them."));
    QCommandLineParser &parser = line.parser();
    const QCommandLineOption inputOption({QStringLiteral("i"), QStringLiteral("input")},
        QCoreApplication::translate("quorvane-font", "Raw font file to read."), QStringLiteral("file"));
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
        QCoreApplication::translate("quorvane-font", "Font file to write (not the input)."), QStringLiteral("file"));
    const QCommandLineOption firstCodeOption(QStringLiteral("first-code"),
        QCoreApplication::translate("quorvane-font", "Code of the input's first record, e.g. B0A1 (needs --encoding)."), QStringLiteral("code"));
    const QCommandLineOption skipOption(QStringLiteral("skip"),
        QCoreApplication::translate("quorvane-font", "Bytes of a header before the input's first record, left out (default 0)."),
        QStringLiteral("bytes"), QStringLiteral("0"));
    const QCommandLineOption fromOption(QStringLiteral("from"),
        QCoreApplication::translate("quorvane-font", "First input record to convert (default 0)."), QStringLiteral("record"), QStringLiteral("0"));
    const QCommandLineOption countOption(QStringLiteral("count"),
        QCoreApplication::translate("quorvane-font", "How many input records to convert (default: to the end)."), QStringLiteral("n"));
    const FormatOptions formats;
    const SubsetCliOptions subsetOptions;
    const OrderOptions fromOrder;
    const OrderOptions toOrder(QStringLiteral("to-"));
    const LayoutOptions fromLayout(QString(), QCoreApplication::translate("quorvane-font", " of the input"));
    const LayoutOptions toLayout(QStringLiteral("to-"), QCoreApplication::translate("quorvane-font", " of the output"));
    parser.addOptions({inputOption, outputOption, firstCodeOption, skipOption, fromOption, countOption});
    formats.addTo(parser);
    subsetOptions.addTo(parser);
    fromOrder.addTo(parser);
    fromLayout.addTo(parser);
    toOrder.addTo(parser);
    toLayout.addTo(parser);

    int exitCode = kExitUsage;
    if (!line.parse(arguments, &exitCode))
        return exitCode;
    ConvertOptions options;
    const std::optional<QString> input = line.required(inputOption, &exitCode);
    const std::optional<QString> output = input ? line.required(outputOption, &exitCode) : std::nullopt;
    if (!output)
        return exitCode;
    options.inputPath = *input;
    options.outputPath = *output;
    if (parser.isSet(fromOrder.encoding)) {
        const std::optional<CodeOrder> codes = fromOrder.read(line, &exitCode);
        if (!codes)
            return exitCode;
        options.fromOrder = *codes;
    }
    options.toOrder = options.fromOrder;
    if (parser.isSet(toOrder.encoding)) {
        const std::optional<CodeOrder> codes = toOrder.read(line, &exitCode);
        if (!codes)
            return exitCode;
        options.toOrder = *codes;
    }
    const std::optional<QByteArray> fromCharset = fromOrder.charset(line, options.fromOrder, &exitCode);
    const std::optional<QByteArray> toCharset = fromCharset ? toOrder.charset(line, options.toOrder, &exitCode) : std::nullopt;
    if (!toCharset)
        return exitCode;
    options.fromCharset = parser.isSet(fromOrder.charsetOption) ? *fromCharset : QByteArray();
    options.toCharset = parser.isSet(toOrder.charsetOption) ? *toCharset
                        : options.toOrder.encoding() == options.fromOrder.encoding() ? options.fromCharset
                                                                                     : QByteArray();
    const std::optional<RecordLayout> from = fromLayout.read(line, RecordLayout{}, &exitCode);
    const std::optional<RecordLayout> to = from ? toLayout.read(line, *from, &exitCode) : std::nullopt;
    if (!to)
        return exitCode;
    options.from = *from;
    options.to = *to;
    if (parser.isSet(firstCodeOption)) {
        const std::optional<quint16> code = codeFromText(parser.value(firstCodeOption));
        if (!code || !options.fromOrder.hasCodes())
            return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "convert: --first-code needs an --encoding and a code such as B0A1"));
        options.firstCode = code;
    }
    const std::optional<int> skip = line.integer(skipOption, 0, INT_MAX, &exitCode);
    if (!skip)
        return exitCode;
    options.skipBytes = *skip;
    const std::optional<int> first = line.integer(fromOption, 0, INT_MAX, &exitCode);
    if (!first)
        return exitCode;
    options.first = *first;
    if (parser.isSet(countOption)) {
        const std::optional<int> count = line.integer(countOption, 1, INT_MAX, &exitCode);
        if (!count)
            return exitCode;
        options.count = *count;
    }
    if (!formats.read(line, &options.format, &options.arrayName, &exitCode)
        || !subsetOptions.read(line, options.format, &options.bdfNative, &options.subset, &exitCode))
        return exitCode;

    const ConvertedFont font = runConvert(options);
    printNotes(font.notes);
    if (!font.missingCharacters.isEmpty())
        fail(kExitOk, font.missingCharacters);
    printOut(convertSummary(options, font) + QLatin1Char('\n'));
    return kExitOk;
}
