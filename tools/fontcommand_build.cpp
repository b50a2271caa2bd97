// quorvane-font build: the command line of fontbuild.h's runBuild().

#include "commands/build.h"
#include "fontcli.h"
#include "model/toolerror.h"
#include "fontcommands.h"

#include <QCoreApplication>

int runBuildCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("build"), QCoreApplication::translate("quorvane-font", "Renders every code of an encoding into a raw font file: each record holds the glyph\n"
        "of its code's character, in monochrome, on the font's baseline, clipped to the cell.\n"
        "Codes without a character, and characters the font lacks, stay blank."));
    QCommandLineParser &parser = line.parser();
    const QCommandLineOption fontOption({QStringLiteral("f"), QStringLiteral("font")},
        QCoreApplication::translate("quorvane-font", "Font to render: TrueType, OpenType, a collection, BDF, PCF or PCF.gz."),
        QStringLiteral("file"));
    const QCommandLineOption unifontOption({QStringLiteral("u"), QStringLiteral("unifont")},
        QCoreApplication::translate("quorvane-font", "GNU Unifont glyphs (.hex; /dev/stdin reads a pipe) in place of --font; "
                       "glyphs sit at the top left of the cell."),
        QStringLiteral("file"));
    const QCommandLineOption faceOption(QStringLiteral("face"),
        QCoreApplication::translate("quorvane-font", "Face of a font collection (.ttc), from 0."), QStringLiteral("index"),
        QStringLiteral("0"));
    const QCommandLineOption nativeOption(QStringLiteral("native"),
        QCoreApplication::translate("quorvane-font", "Find each code in the font's own code table (X11 bitmap fonts of GB2312, "
                       "JIS X 0208 or BIG5) rather than by its character."));
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
        QCoreApplication::translate("quorvane-font", "Font file to write (a regular file; replaced whole, or left as it was "
                       "when writing fails)."),
        QStringLiteral("file"));
    const QCommandLineOption manifestOption(QStringLiteral("manifest"),
        QCoreApplication::translate("quorvane-font", "Also write OUTPUT.json: source font and SHA-256, FreeType version, "
                       "options and the output's SHA-256."));
    const OrderOptions order(QString(), false);
    const LayoutOptions layout;
    const FormatOptions formats;
    const SubsetCliOptions subsetOptions;
    parser.addOptions({fontOption, unifontOption, faceOption, nativeOption});
    order.addTo(parser);
    layout.addTo(parser);
    parser.addOption(outputOption);
    formats.addTo(parser);
    subsetOptions.addTo(parser);
    parser.addOption(manifestOption);

    int exitCode = kExitUsage;
    if (!line.parse(arguments, &exitCode))
        return exitCode;

    BuildOptions options;
    if (parser.isSet(fontOption) == parser.isSet(unifontOption))
        return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "build: give one of --font and --unifont"));
    options.fontPath = parser.value(fontOption);
    options.hexPath = parser.value(unifontOption);
    if (parser.isSet(nativeOption) && parser.isSet(unifontOption))
        return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "build: --native needs a --font with its own code table"));
    options.native = parser.isSet(nativeOption);
    const std::optional<int> face = line.integer(faceOption, 0, 65535, &exitCode);
    const std::optional<CodeOrder> codes = face ? order.read(line, &exitCode) : std::nullopt;
    if (!codes)
        return exitCode;
    options.faceIndex = *face;
    options.encoding = codes->encoding();
    const std::optional<QByteArray> charset = order.charset(line, *codes, &exitCode);
    const std::optional<RecordLayout> cell = charset ? layout.read(line, RecordLayout{}, &exitCode)
                                                     : std::nullopt;
    if (!cell)
        return exitCode;
    options.charset = parser.isSet(order.charsetOption) ? *charset : QByteArray();
    options.layout = *cell;
    if (!formats.read(line, &options.format, &options.arrayName, &exitCode)
        || !subsetOptions.read(line, options.format, &options.bdfNative, &options.subset, &exitCode))
        return exitCode;
    const std::optional<QString> output = line.required(outputOption, &exitCode);
    if (!output)
        return exitCode;
    options.outputPath = *output;
    options.manifest = parser.isSet(manifestOption);

    const BuildReport report = runBuild(options);
    printNotes(report.notes);
    if (!report.missingCharacters.isEmpty())
        fail(kExitOk, report.missingCharacters);
    if (report.skippedLines > 0)
        fail(kExitOk, QCoreApplication::translate("quorvane-font", "warning: skipped %1 malformed line(s) in %2")
                          .arg(report.skippedLines).arg(options.hexPath));
    printOut(report.summary(options) + QLatin1Char('\n'));
    return kExitOk;
}
