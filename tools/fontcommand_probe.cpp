// quorvane-font probe FILE: what an unknown raw font file is, ranked
// guesses and what to do with the best; the work is in fontkit/probe/.

#include "fontcli.h"
#include "fontcommands.h"
#include "probe/probe.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {

// The command line without its file names, which the shared parser would
// refuse: they are found by a first parse, and taken from the end, past
// the values of any options.
QStringList withoutFileNames(QCommandLineParser &parser, const QStringList &arguments, QStringList *files)
{
    parser.parse(arguments);
    *files = parser.positionalArguments();
    QStringList options = arguments;
    for (const QString &file : *files)
        options.removeAt(options.lastIndexOf(file));
    return options;
}

} // namespace

int runProbeCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("probe"),
                     QCoreApplication::translate("quorvane-font", "Guess what a raw font file is, from its content: cell size and record "
                                    "size, scan, bit order and ink, code order, first and last code and "
                                    "record count, header and trailer, records past the code table's end and "
                                    "zones it leaves out; ranked with a confidence, and the viewer's command "
                                    "line that opens it (after the convert command when its layout is not the "
                                    "viewer's). Records are compared with the same characters drawn from a "
                                    "font on this machine. The file is only read, by sampling."));
    QCommandLineParser &parser = line.parser();
    const QCommandLineOption json(QStringLiteral("json"), QCoreApplication::translate("quorvane-font", "Print the result as JSON."));
    const QCommandLineOption reference(QStringLiteral("reference"),
                                       QCoreApplication::translate("quorvane-font", "Font to compare with (TrueType, OpenType, BDF, "
                                                      "PCF), in place of the first of WenQuanYi Zen Hei, "
                                                      "AR PL UMing and GNU Unifont found."),
                                       QStringLiteral("font"));
    const QCommandLineOption noReference(QStringLiteral("no-reference"),
                                         QCoreApplication::translate("quorvane-font", "Compare with no font: judge by the look of the "
                                                        "dots alone."));
    parser.addOptions({json, reference, noReference});
    parser.addPositionalArgument(QStringLiteral("FILE"), QCoreApplication::translate("quorvane-font", "The raw font file."));
    QStringList files;
    const QStringList options = withoutFileNames(parser, arguments, &files);
    int exitCode = kExitOk;
    if (!line.parse(options, &exitCode))
        return exitCode;
    if (files.size() != 1)
        return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "probe: give one FILE (see quorvane-font probe --help)"));
    if (parser.isSet(reference) && parser.isSet(noReference))
        return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "probe: --reference and --no-reference exclude each other"));

    std::optional<ReferenceFont> font;
    if (parser.isSet(reference))
        font = openReferenceFont(parser.value(reference));
    else if (!parser.isSet(noReference))
        font = findReferenceFont();
    const std::unique_ptr<ProbeInput> input = openProbeInput(files.front());

    std::optional<ReferenceGlyphs> glyphs;
    if (font)
        glyphs.emplace(std::move(*font));
    const ProbeResult result = probeFont(*input, glyphs ? &*glyphs : nullptr);
    const QString &path = files.front();
    printOut(parser.isSet(json) ? QString::fromUtf8(QJsonDocument(probeReportJson(result, path)).toJson())
                                : probeReportText(result, path));
    return kExitOk;
}
