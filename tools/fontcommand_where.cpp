// quorvane-font where: the command line of where.h's runWhere().

#include "commands/show.h"
#include "commands/where.h"
#include "fontcli.h"
#include "fontcommands.h"

#include <QCoreApplication>

#include <climits>

// Gathers the questions from the command line into a WhereOptions, lets runWhere() answer them all
// in one report, and then formats that report as text or JSON. Characters, codes, code points, a
// record and an offset all go into the same options, and checkWhereOptions() sees them together
// before any work starts.
int runWhereCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("where"), QCoreApplication::translate("quorvane-font", "Tells where characters are: their codes in GB2312, GBK, BIG5, SJIS and UNICODE (each\n"
        "iconv table's answer where the tables differ), the zone and position number where the\n"
        "encoding has one and, with --encoding (and the font's layout, or --font), the record\n"
        "number and byte offset. The other way round, --record or --offset tell what a record or\n"
        "byte of the font holds."));
    // Declares its own --font instead of using kRawFontOption, because a font is optional here:
    // characters can be looked up without one.
    line.add({{"f,font", "file", QT_TRANSLATE_NOOP("quorvane-font", "Raw font file: records are checked against its length.")},
              {"code", "code", QT_TRANSLATE_NOOP("quorvane-font", "A code of the --encoding, e.g. B0A1.")},
              {"unicode", "hex", QT_TRANSLATE_NOOP("quorvane-font", "A Unicode code point, e.g. 554A or U+554A.")},
              {"record", "number", QT_TRANSLATE_NOOP("quorvane-font", "What record NUMBER of the font holds, from 0.")},
              {"offset", "bytes", QT_TRANSLATE_NOOP("quorvane-font", "What the byte at this offset of the font holds: its record, row and dots.")},
              {"header", "bytes", QT_TRANSLATE_NOOP("quorvane-font", "Bytes of a header before the font's first record (default 0)."), "0"},
              {"json", nullptr, QT_TRANSLATE_NOOP("quorvane-font", "Print the answers as JSON.")}});
    const OrderOptions order;
    const LayoutOptions layout;
    line.addGroups({&order, &layout});
    line.parser().addPositionalArgument(QStringLiteral("CHARACTERS"), QCoreApplication::translate("quorvane-font", "Characters to look up, as they are (UTF-8)."),
                                        QStringLiteral("[CHARACTERS]"));
    QStringList characters;
    // The list receives the positional arguments, which this command accepts as the characters to
    // look up.
    if (!line.parse(arguments, &characters))
        return kExitOk;

    WhereOptions options;
    // Separate arguments are joined without a gap, so giving A and B as two arguments asks the
    // same as AB.
    options.characters = characters.join(QString());
    // value() rather than required(): without --font the path stays empty.
    options.fontPath = line.value(QStringLiteral("font"));
    // No font header is consulted here, so order and layout come from the options and their
    // defaults alone.
    options.order = order.read(line, options.order);
    options.charset = order.charset(line, options.order);
    options.layout = layout.read(line);
    options.codes = codesOfText(line.command(), line.parser().values(QStringLiteral("code")), options.order);
    options.codePoints = codePointsOfText(line.parser().values(QStringLiteral("unicode")));
    options.record = line.integer(QStringLiteral("record"), 0, INT_MAX);
    // Set only when the option is given, so that a missing --offset is not taken for offset 0,
    // which is a valid question about the font's first byte.
    if (line.isSet(QStringLiteral("offset")))
        options.offset = *line.integer(QStringLiteral("offset"), 0, INT_MAX);
    // The default "0" guarantees a value, which makes the dereference valid without --header.
    options.headerBytes = *line.integer(QStringLiteral("header"), 0, INT_MAX);
    options.json = line.isSet(QStringLiteral("json"));
    checkWhereOptions(options);
    const WhereReport report = runWhere(options);
    printOut(options.json ? whereJson(options, report) : whereText(options, report));
    return kExitOk;
}
