// quorvane-font sheet: the command line of sheet.h's runSheet().

#include "commands/sheet.h"
#include "fontcli.h"
#include "fontcommands.h"
#include "sources/fontxfont.h"

#include <QCoreApplication>

// Turns the arguments into a SheetOptions and hands it to runSheet(). The steps depend on each
// other: the font path leads to the header, the header gives fallbacks for order and layout, and
// the order decides how --from is read. No exit code for bad input is returned here; main()'s
// runCaught() turns a thrown ToolError into one.
int runSheetCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("sheet"), QCoreApplication::translate("quorvane-font", "Draws glyphs of a raw font file into a PNG, enlarged, sixteen a row. In a code order\n"
        "each lead byte starts a block of rows labelled by their codes (invalid codes grey);\n"
        "in record order rows are labelled by their first record number. Without --lead,\n"
        "--from or --count the whole file is drawn. --encoding defaults to record."));
    // QT_TRANSLATE_NOOP only marks a text for the translation catalogue and leaves the literal as
    // it is, so the table can hold plain strings.
    line.add({kRawFontOption,
              {"o,output", "file", QT_TRANSLATE_NOOP("quorvane-font", "PNG file to write.")},
              {"lead", "byte", QT_TRANSLATE_NOOP("quorvane-font", "Only the codes of this lead byte, e.g. B0 (needs --encoding).")},
              {"from", "where", QT_TRANSLATE_NOOP("quorvane-font", "First glyph: a code such as B0A1 with --encoding, else a record number.")},
              {"count", "n", QT_TRANSLATE_NOOP("quorvane-font", "How many records to draw.")},
              {"scale", "n", QT_TRANSLATE_NOOP("quorvane-font", "Pixels per dot, 1 to 16 (default 2)."), "2"}});
    // The two groups add their options to the parser before parse() and are asked for the values
    // afterwards, so they must outlive both steps.
    const OrderOptions order;
    const LayoutOptions layout;
    line.addGroups({&order, &layout});
    if (!line.parse(arguments))
        return kExitOk;

    SheetOptions options;
    options.fontPath = line.required(QStringLiteral("font"));
    options.outputPath = line.required(QStringLiteral("output"));
    // A FONTX2 font's header gives its order and layout.
    const std::optional<FontxHeader> fontx = readFontxHeader(options.fontPath);
    // The header's order is only the fallback passed to read(). For a file without such a header,
    // the fallback is the order SheetOptions starts with.
    options.order = order.read(line, fontx ? fontx->order() : options.order);
    options.layout = layout.read(line, fontx ? fontx->layout() : RecordLayout{});
    // Dereferenced without a test because --scale has the default "2", so there is a value even
    // when the option is left out.
    options.scale = *line.integer(QStringLiteral("scale"), 1, 16);
    options.count = line.integer(QStringLiteral("count"), 1, INT_MAX);
    // This has to come before the chain below, which would otherwise take --lead and silently
    // ignore --from.
    line.refuseBoth(QStringLiteral("lead"), QStringLiteral("from"),
                    QCoreApplication::translate("quorvane-font", "sheet: give --lead or --from, not both"));
    // The meaning of --from depends on the order read above: with codes, B0A1 is a code to look
    // up; in record order the text must be a number, so 100 starts at record 100.
    if (line.isSet(QStringLiteral("lead")))
        pickLead(options, line.value(QStringLiteral("lead")));
    else if (line.isSet(QStringLiteral("from")) && options.order.hasCodes())
        pickFromCode(options, line.value(QStringLiteral("from")));
    else if (line.isSet(QStringLiteral("from")))
        options.first = *line.integer(QStringLiteral("from"), 0, INT_MAX);
    const SheetResult result = runSheet(options);
    printOut(QCoreApplication::translate("quorvane-font", "%1: %2 glyphs, %3 x %4 pixels\n")
                 .arg(options.outputPath).arg(result.glyphs).arg(result.size.width()).arg(result.size.height()));
    return kExitOk;
}
