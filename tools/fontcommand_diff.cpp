// quorvane-font diff: the command line of diff.h's runDiff(). Its exit
// code is cmp's and diff's: 0 the same, 1 different, 2 trouble.

#include "commands/diff.h"
#include "model/toolmessages.h"
#include "fontcli.h"
#include "fontcommands.h"

#include <QCoreApplication>

#include <climits>
#include <new>

namespace {

// Compares two fonts and reports the outcome through the exit code as well as on stdout.
// diffOptions() reads A's settings first and uses them as the fallback for B's, then has the set
// checked; runDiffCommand() runs the comparison, prints its text and picks the code. Since 1
// already means "different", failures are caught there and thrown again with code 2, so a script
// can tell the two apart.
constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

// Sets *help and returns default, unchecked options when help was printed, so the caller has to
// look at *help before using the result. Bad arguments throw.
DiffOptions diffOptions(const QStringList &arguments, bool *help)
{
    CommandLine line(QStringLiteral("diff"), QCoreApplication::translate("quorvane-font", "Compares two raw fonts, A and B, glyph by glyph: by code in an --encoding, or by\n"
        "record number with --encoding record. Each font is read in its own layout: the options\n"
        "describe both unless B's are given with --b-width, --b-scan and the others. Prints the\n"
        "codes whose glyphs differ and by how many dots, those only one font holds, and a\n"
        "summary. Exit code 0: the same, 1: different, 2: trouble."));
    // --header has a default and --b-header has none on purpose: a missing --b-header must be
    // recognisable as missing, so that A's value can take its place.
    line.add({{"header", "bytes", QT_TRANSLATE_NOOP("quorvane-font", "Bytes of a header before A's first record (default 0)."), "0"},
              {"b-header", "bytes", QT_TRANSLATE_NOOP("quorvane-font", "Bytes of a header before B's first record (default: A's).")},
              {"sheet", "png", QT_TRANSLATE_NOOP("quorvane-font", "Draw the differing pairs side by side into this PNG, the differing dots in red.")},
              {"scale", "pixels", QT_TRANSLATE_NOOP("quorvane-font", "Pixels per dot on the sheet, 1 to 64 (default 4)."), "4"}});
    const OrderOptions order, bOrder(QStringLiteral("b-"));
    const LayoutOptions layout;
    const LayoutOptions bLayout(QStringLiteral("b-"), QCoreApplication::translate("quorvane-font", " of B"));
    line.addGroups({&order, &layout, &bOrder, &bLayout});
    line.parser().addPositionalArgument(QStringLiteral("A"), QCoreApplication::translate("quorvane-font", "The first raw font file."));
    line.parser().addPositionalArgument(QStringLiteral("B"), QCoreApplication::translate("quorvane-font", "The second raw font file."));
    QStringList files;
    *help = !line.parse(arguments, &files);
    DiffOptions options;
    if (*help)
        return options;
    // Counted by hand because the parser just gathers the arguments that are no option's and does
    // not limit their number.
    if (files.size() != 2)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "diff: give two font files, A and B"));
    options.a.path = files.at(0);
    options.b.path = files.at(1);
    options.a.order = order.read(line, options.a.order);
    // A's order has to be read by now, as it stands in for B's when no --b-encoding is given.
    options.b.order = bOrder.read(line, options.a.order);
    options.charset = order.charset(line, options.a.order);
    options.a.layout = layout.read(line);
    options.b.layout = bLayout.read(line, options.a.layout);
    options.a.headerBytes = *line.integer(QStringLiteral("header"), 0, INT_MAX);
    // With --header 16 alone, B gets 16 too; with --header 16 --b-header 0, B gets 0, because a
    // given zero is still a value.
    options.b.headerBytes = line.integer(QStringLiteral("b-header"), 0, INT_MAX).value_or(options.a.headerBytes);
    // Becomes true as soon as one of B's layout options is given, even with the same value as A's;
    // comparing the two layouts could not show that. The last name of an option is its long one,
    // prefix included, such as b-width.
    for (const QCommandLineOption *option : {&bLayout.width, &bLayout.height, &bLayout.scan, &bLayout.bitOrder, &bLayout.ink})
        options.bDescribed = options.bDescribed || line.isSet(option->names().constLast());
    options.sheetPath = line.value(QStringLiteral("sheet"));
    options.scale = *line.integer(QStringLiteral("scale"), 1, 64);
    checkDiffOptions(options);
    return options;
}

} // namespace

int runDiffCommand(const QStringList &arguments)
{
    // Any failure is trouble (2), never to be read as "different" (1).
    try {
        // Starts as false and is set by diffOptions(); help ends with 0 before any font is
        // compared.
        bool help = false;
        const DiffOptions options = diffOptions(arguments, &help);
        if (help)
            return kExitSame;
        const DiffResult result = runDiff(options);
        printOut(diffText(options, result));
        return result.same() ? kExitSame : kExitDifferent;
    } catch (const ToolError &error) {
        // Keeps the message and replaces the code: a usage error, which carries kExitUsage
        // elsewhere, also ends as 2 here.
        throw ToolError(error.message(), kExitTrouble);
    } catch (const std::bad_alloc &) {
        // bad_alloc is no ToolError and has no text for the user, so the message is built here
        // with the command's name in it.
        throw ToolError(toolMessage(ToolMessage::NotEnoughMemory).arg(QStringLiteral("diff")), kExitTrouble);
    }
}
