// quorvane-font patch: the command line of patch.h's runPatch().

#include "commands/patch.h"
#include "commands/show.h"
#include "fontcli.h"
#include "fontcommands.h"

#include <QCoreApplication>

#include <climits>

// Reads which records to replace, where the new glyphs come from and where the result goes, then
// leaves the work to runPatch(). The order is read early because the charset and the --code values
// are both interpreted by it. Options that were not given are passed on as empty strings or lists,
// and checkPatchOptions() gets the finished set before the font is patched. The notes and the
// summary are drawn from the report.
int runPatchCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("patch"), QCoreApplication::translate("quorvane-font", "Replaces records of a raw font file, named by code or record number, with glyphs\n"
        "from another font (each record gets its character's glyph), a .hex line, or a PNG drawn\n"
        "at the cell's size (black inked, white blank). Every other byte of the file stays as it\n"
        "was. The font is replaced in place, or written to --output; a manifest beside it\n"
        "(FONT.json) is written again with it. --encoding defaults to record."));
    line.add({{"code", "code", QT_TRANSLATE_NOOP("quorvane-font", "Replace the record of a code, e.g. B0A1 (needs --encoding); a list may be comma-separated.")},
              {"record", "number", QT_TRANSLATE_NOOP("quorvane-font", "Replace a record by its number, from 0.")},
              {"from", "font", QT_TRANSLATE_NOOP("quorvane-font", "Glyphs from a font as build's --font takes it: TrueType, OpenType, BDF, PCF, "
                                                 "FONTX2, a .hex, or a raw font with its layout after a colon (other.bin:24x24,GB2312).")},
              {"face", "index", QT_TRANSLATE_NOOP("quorvane-font", "Face of a font collection (.ttc) given to --from, from 0."), "0"},
              {"hex", "line", QT_TRANSLATE_NOOP("quorvane-font", "One glyph as a .hex line, 554A:<32 or 64 hex digits>; without --code or "
                                                "--record it replaces the record of its own character.")},
              {"png", "file", QT_TRANSLATE_NOOP("quorvane-font", "One glyph drawn as a PNG of the cell's size: black pixels inked, white "
                                                "blank, any other colour refused.")},
              {"clip", nullptr, QT_TRANSLATE_NOOP("quorvane-font", "Cut a glyph larger than the cell to it, saying how many dots it lost, "
                                                  "rather than refuse it.")},
              {"header", "bytes", QT_TRANSLATE_NOOP("quorvane-font", "Bytes of a header before the font's first record, kept as they are (default 0)."), "0"},
              {"o,output", "file", QT_TRANSLATE_NOOP("quorvane-font", "Write the patched font here (not one of the inputs) and leave FONT as it is.")}});
    // Record numbers stay allowed, unlike in build, so a font can be patched without naming an
    // encoding.
    const OrderOptions order;
    const LayoutOptions layout;
    line.addGroups({&order, &layout});
    line.parser().addPositionalArgument(QStringLiteral("FONT"), QCoreApplication::translate("quorvane-font", "The raw font file to patch."));
    QStringList files;
    // Passing `files` makes the parser collect the font's path; without it, a positional argument
    // would be refused.
    if (!line.parse(arguments, &files))
        return kExitOk;
    // Refuses an empty list as well, so constFirst() below has an element to return.
    if (files.size() != 1)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "patch: give one font file to patch"));

    PatchOptions options;
    options.fontPath = files.constFirst();
    // The default of PatchOptions is the fallback, which makes --encoding optional here.
    options.order = order.read(line, options.order);
    options.charset = order.charset(line, options.order);
    options.layout = layout.read(line);
    // The row's default "0" provides the value when --header is absent, so the optional can be
    // dereferenced; INT_MAX is the bound because the result is an int.
    options.headerBytes = *line.integer(QStringLiteral("header"), 0, INT_MAX);
    // Takes the values of all --code options together, and needs the order to make sense of them:
    // the same code can stand for different records in two encodings. Record numbers, read next,
    // need no order.
    options.codes = codesOfText(line.command(), line.parser().values(QStringLiteral("code")), options.order);
    options.records = recordsOfText(line.command(), line.parser().values(QStringLiteral("record")));
    options.from = line.value(QStringLiteral("from"));
    options.faceIndex = *line.integer(QStringLiteral("face"), 0, 65535);
    // Like --from and --png, this is an empty string when not given. How the three sources combine
    // is not decided here; they are simply handed on.
    options.hexLine = line.value(QStringLiteral("hex"));
    options.pngPath = line.value(QStringLiteral("png"));
    options.clip = line.isSet(QStringLiteral("clip"));
    // Without --output the path is empty, and the font is then replaced in place.
    options.outputPath = line.value(QStringLiteral("output"));
    // Has to stay after the last assignment and before runPatch(), as the choice of records,
    // source and target can be judged just when all of them are known.
    checkPatchOptions(options);
    const PatchReport report = runPatch(options);
    return printWritten(patchNotes(options, report), patchSummary(options, report));
}
