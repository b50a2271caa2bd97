// quorvane-font show: the command line of show.h's showGlyphs().

#include "commands/show.h"
#include "fontcli.h"
#include "fontcommands.h"
#include "sources/fontxfont.h"

#include <QCoreApplication>

// Fills a ShowOptions in the order its parts need each other: font path, header, order, then the
// charset and codes that are read in terms of that order. The text showGlyphs() returns is printed
// in one go, so nothing reaches the output if it throws.
int runShowCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("show"), QCoreApplication::translate("quorvane-font", "Prints glyphs of a raw font file, each under a line giving its code, character,\n"
        "record number and byte offset: inked dots as \u2588, blank ones as \u00B7 (# and . with\n"
        "--ascii). Pick glyphs by code, record number or character; lists may be comma-separated.")
        + QCoreApplication::translate("quorvane-font", "\n--encoding defaults to record."));
    line.add({kRawFontOption,
              {"code", "code", QT_TRANSLATE_NOOP("quorvane-font", "Glyph of a code, e.g. B0A1 (needs --encoding).")},
              {"record", "number", QT_TRANSLATE_NOOP("quorvane-font", "Glyph of a record number, from 0.")},
              {"char", "text", QT_TRANSLATE_NOOP("quorvane-font", "Glyphs of these characters, through the encoding (needs --encoding).")},
              {"ascii", nullptr, QT_TRANSLATE_NOOP("quorvane-font", "Draw with # and . only.")}});
    // Registered before parse() and read after it, like the options in the table above.
    const OrderOptions order;
    const LayoutOptions layout;
    line.addGroups({&order, &layout});
    if (!line.parse(arguments))
        return kExitOk;

    ShowOptions options;
    options.fontPath = line.required(QStringLiteral("font"));
    // A FONTX2 font's header gives its order and layout.
    const std::optional<FontxHeader> fontx = readFontxHeader(options.fontPath);
    options.order = order.read(line, fontx ? fontx->order() : options.order);
    // Takes the order just settled, not the option's text, so an order that came from a FONTX2
    // header counts here too.
    options.charset = order.charset(line, options.order);
    options.layout = layout.read(line, fontx ? fontx->layout() : RecordLayout{});
    // values() gives every occurrence of a repeated option, where value() would give only the
    // last.
    options.codes = codesOfText(line.command(), line.parser().values(QStringLiteral("code")), options.order);
    options.records = recordsOfText(line.command(), line.parser().values(QStringLiteral("record")));
    // Repeated --char options run together: --char A --char BC asks for the characters ABC.
    options.characters = line.parser().values(QStringLiteral("char")).join(QString());
    options.ascii = line.isSet(QStringLiteral("ascii"));
    // Must follow the last assignment, since it judges the options as a whole, and precede
    // showGlyphs(), which works from them.
    checkShowOptions(options);
    printOut(showGlyphs(options));
    return kExitOk;
}
