// quorvane-font convert: the command line of convert.h's runConvert().

#include "commands/convert.h"
#include "fontcli.h"
#include "fontcommands.h"
#include "sources/fontxfont.h"

#include <QCoreApplication>

// Collects a ConvertOptions in which each setting falls back on one read before it, then has it
// completed and converted. The input's order and layout start from a FONTX2 header if the file has
// one, and the output's start from the input's, so the reads have to stay in this sequence.
// Explicit options win over the inherited values at each step. The warnings and the summary are
// made from the converted font at the end.
int runConvertCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("convert"), QCoreApplication::translate("quorvane-font", "Rewrites a raw font file in another record layout, cell size (padded or cropped at\n"
        "the right and bottom), record order or range. Between two encodings (or character\n"
        "sets) each glyph moves to the code of its character through iconv; glyphs without a\n"
        "place there are dropped and counted. --first-code B0A1 reads a file that starts at\n"
        "B0A1 and puts the blank records before it. Options without \"to-\" describe the input;\n"
        "the output's default to them."));
    line.add({{"i,input", "file", kRawFontHelp},
              {"o,output", "file", QT_TRANSLATE_NOOP("quorvane-font", "Font file to write (not the input).")},
              {"first-code", "code", QT_TRANSLATE_NOOP("quorvane-font", "Code of the input's first record, e.g. B0A1 (needs --encoding).")},
              {"skip", "bytes", QT_TRANSLATE_NOOP("quorvane-font", "Bytes of a header before the input's first record, left out (default 0)."), "0"},
              {"from", "record", QT_TRANSLATE_NOOP("quorvane-font", "First input record to convert (default 0)."), "0"},
              {"count", "n", QT_TRANSLATE_NOOP("quorvane-font", "How many input records to convert (default: to the end).")}});
    const FormatOptions formats;
    const SubsetCliOptions subset;
    // The prefix keeps the two sets of options apart on one parser: --encoding is the input's,
    // --to-encoding the output's.
    const OrderOptions fromOrder, toOrder(QStringLiteral("to-"));
    const LayoutOptions fromLayout(QString(), QCoreApplication::translate("quorvane-font", " of the input"));
    const LayoutOptions toLayout(QStringLiteral("to-"), QCoreApplication::translate("quorvane-font", " of the output"));
    line.addGroups({&formats, &subset, &fromOrder, &fromLayout, &toOrder, &toLayout});
    if (!line.parse(arguments))
        return kExitOk;

    ConvertOptions options;
    options.inputPath = line.required(QStringLiteral("input"));
    options.outputPath = line.required(QStringLiteral("output"));
    // A FONTX2 font's header gives its order and layout.
    const std::optional<FontxHeader> fontx = readFontxHeader(options.inputPath);
    options.fromOrder = fromOrder.read(line, fontx ? fontx->order() : options.fromOrder);
    // Must follow the input's order, which is its fallback: with --encoding alone, both sides get
    // the same order.
    options.toOrder = toOrder.read(line, options.fromOrder);
    options.fromCharset = fromOrder.charset(line, options.fromOrder);
    // Unlike the order and the layout, the charset is not inherited here: without an override for
    // the output it is left empty, whatever the input's is.
    options.toCharset = toOrder.charset(line, options.toOrder);
    options.from = fromLayout.read(line, fontx ? fontx->layout() : RecordLayout{});
    // Falls back option by option, not as a whole: an 8x16 input with --to-width 16 gives a 16x16
    // output that keeps the input's scan, bit order and ink.
    options.to = toLayout.read(line, options.from);
    // Comes after the orders are read, because a code such as B0A1 has a record number just within
    // the input's order.
    if (line.isSet(QStringLiteral("first-code")))
        setFirstCode(options, line.value(QStringLiteral("first-code")));
    options.skipBytes = *line.integer(QStringLiteral("skip"), 0, INT_MAX);
    options.first = *line.integer(QStringLiteral("from"), 0, INT_MAX);
    // Kept as an optional, without the dereference used above: the row has no default, and no
    // value means up to the end of the input. The lower bound of 1 refuses --count 0.
    options.count = line.integer(QStringLiteral("count"), 1, INT_MAX);
    formats.read(line, &options.format, &options.formatValues);
    subset.read(line, &options.subset);
    // Runs once all the options are read, since it works on the whole set and not on a single
    // value.
    completeConvertOptions(options);
    const ConvertedFont font = runConvert(options);
    return printWritten(convertWarnings(font), convertSummary(options, font));
}
