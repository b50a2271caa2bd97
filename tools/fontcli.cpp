/*
 * Declares, parses and checks the options of the font tool's commands, and prints their results. A
 * command registers its rows and option groups with a CommandLine, calls parse, and then lets the
 * groups read typed settings back from it; registration has to come first, since the parser knows
 * no other options. Wrong input is reported by throwing a usage ToolError, so the read methods
 * return only with accepted values. Results go to stdout and notes or errors to stderr.
 */
#include "fontcli.h"

#include "model/charset.h"
#include "model/toolmessages.h"
#include "codelists.h"
#include "encodings.h"
#include "filename.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

QString option(const QString &prefix, const char *name)
{
    return prefix + QLatin1StringView(name);
}

} // namespace

// Returns the code unchanged, so that a caller can report and leave in one statement, as in
// "return fail(code, message)".
int fail(int code, const QString &message)
{
    // File names in the message go out as the bytes they came as.
    std::fputs(nativeFileName(QStringLiteral("quorvane-font: %1\n").arg(message)).constData(), stderr);
    return code;
}

void printOut(const QString &text)
{
    const QByteArray bytes = nativeFileName(text);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Flushing at once keeps this text ahead of anything written to stderr afterwards when both go
    // to the same terminal.
    std::fflush(stdout);
}

CommandLine::CommandLine(const QString &command, const QString &description)
    : m_command(command)
{
    m_parser.setApplicationDescription(description);
    m_parser.addHelpOption();
}

void CommandLine::add(std::initializer_list<OptionRow> rows)
{
    for (const OptionRow &row : rows) {
        // "f,font" becomes the names "f" and "font". The long name belongs last, as the groups
        // look their options up by the last name. The help text is translated here, at run time,
        // since the row holds just the marked source string.
        QCommandLineOption option(QString::fromLatin1(row.names).split(QLatin1Char(',')),
                                  QCoreApplication::translate("quorvane-font", row.help));
        if (row.valueName)
            option.setValueName(QString::fromLatin1(row.valueName));
        // A default is returned by the parser's value() but leaves isSet() false. So integer()
        // picks it up, while required() still insists that the user gives the option.
        if (row.defaultValue)
            option.setDefaultValue(QString::fromLatin1(row.defaultValue));
        m_parser.addOption(option);
    }
}

void CommandLine::addGroups(std::initializer_list<const OptionGroup *> groups)
{
    for (const OptionGroup *group : groups)
        group->addTo(m_parser);
}

// Returns false when help was printed and the command should do nothing more. The first element of
// the list must be the program name, which QCommandLineParser skips. With a null files, a
// positional argument is an error. QCommandLineParser::parse is used rather than process, which
// would print and exit the program by itself.
bool CommandLine::parse(const QStringList &given, QStringList *files)
{
    // File names are found by a first parse and taken from the end, past
    // the values of any options; the rest is parsed as a command line
    // without them.
    QStringList arguments = given;
    if (files) {
        // The result is ignored here because the second parse reports unknown options and missing
        // values.
        m_parser.parse(given);
        *files = m_parser.positionalArguments();
        // Searching from the end matters when a name is also an option's value: in "-f a.bin
        // a.bin" the last one is removed and -f keeps its value.
        for (const QString &file : std::as_const(*files))
            arguments.removeAt(arguments.lastIndexOf(file));
    }
    // Errors come before help, so "--help" beside an unknown option reports the unknown option.
    // Passing both texts to one arg() call keeps a "%1" inside the error text from being replaced.
    if (!m_parser.parse(arguments))
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "%1: %2 (see quorvane-font %1 --help)")
                                   .arg(m_command, m_parser.errorText()));
    if (m_parser.isSet(QStringLiteral("help"))) {
        // The usage line names the command, in Qt's words for "[options]"
        // in the user's language.
        const QString options = QCoreApplication::translate("QCommandLineParser", "[options]");
        printOut(m_parser.helpText().replace(options, m_command + QLatin1Char(' ') + options));
        return false;
    }
    const QStringList extra = m_parser.positionalArguments();
    if (!extra.isEmpty())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "%1: unexpected argument \"%2\" (see quorvane-font %1 --help)")
                                   .arg(m_command, extra.constFirst()));
    return true;
}

QString CommandLine::required(const QString &name) const
{
    const QString value = m_parser.value(name);
    // An option given with an empty value, such as "--encoding=", counts as missing.
    if (!m_parser.isSet(name) || value.isEmpty())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "%1: no --%2 given").arg(m_command, name));
    return value;
}

// Gives nothing when the option is absent and has no default, so a caller can supply its own with
// value_or. Both limits are allowed values: for 1 to 256, "256" passes and "257" throws.
std::optional<int> CommandLine::integer(const QString &name, int lowest, int highest) const
{
    const QString text = m_parser.value(name);
    // An option that was given but left empty does not stop here; it fails the conversion below
    // and is reported.
    if (!m_parser.isSet(name) && text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    // The conversion also fails for numbers too large for an int. The user's text is filled in
    // last, so that a percent sign in it cannot be taken for a placeholder.
    if (!ok || value < lowest || value > highest)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "%1: --%2 must be a whole number from %3 to %4, not \"%5\"")
                                   .arg(m_command, name)
                                   .arg(lowest).arg(highest).arg(text));
    return value;
}

void CommandLine::refuseBoth(const QString &first, const QString &second, const QString &message) const
{
    // Defaults do not count as given, so two options with defaults do not clash unless the user
    // types both.
    if (m_parser.isSet(first) && m_parser.isSet(second))
        throw ToolError::usage(message);
}

// QT_TRANSLATE_NOOP just marks the text for translation; CommandLine::add looks it up later under
// the same context, which has to stay "quorvane-font".
const char kRawFontHelp[] = QT_TRANSLATE_NOOP("quorvane-font", "Raw font file to read, or a FONTX2 font (its header gives the cell and codes).");
const OptionRow kRawFontOption{"f,font", "file", kRawFontHelp};

// The default of a cell size: 16 dots, or for the output's (prefix "to-")
// the input's.
static QString sizeDefault(const QString &prefix)
{
    return prefix.isEmpty() ? QStringLiteral("16") : QCoreApplication::translate("quorvane-font", "the input's");
}

// The prefix lets one command hold two sets: "to-" gives --to-width beside --width. The text in
// whose follows "dots" directly, so it must bring its own leading space, or be empty.
LayoutOptions::LayoutOptions(const QString &prefix, const QString &whose)
    : width(option(prefix, "width"), QCoreApplication::translate("quorvane-font", "Cell width in dots%1, 1 to 256 (default %2).").arg(whose, sizeDefault(prefix)),
            QStringLiteral("dots")),
      height(option(prefix, "height"), QCoreApplication::translate("quorvane-font", "Cell height in dots%1, 1 to 256 (default %2).").arg(whose, sizeDefault(prefix)),
             QStringLiteral("dots")),
      scan(option(prefix, "scan"),
           QCoreApplication::translate("quorvane-font", "Byte order of the dots%1: rows (the viewer's), columns, column-bands "
                          "(8-row pages, one byte per column, as OLED controllers take them) or "
                          "row-bands.").arg(whose),
           QStringLiteral("scan")),
      bitOrder(option(prefix, "bit-order"),
               QCoreApplication::translate("quorvane-font", "Which dot a byte's top bit holds%1: msb (the first: leftmost or "
                              "topmost, the viewer's) or lsb.").arg(whose),
               QStringLiteral("order")),
      ink(option(prefix, "ink"), QCoreApplication::translate("quorvane-font", "Bit value of an inked dot%1: 1 (the viewer's) or 0.").arg(whose),
          QStringLiteral("bit"))
{
}

void LayoutOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({width, height, scan, bitOrder, ink});
}

// Options that were not given keep the values of base. With a 16 x 16 base, "--to-width 12" gives
// 12 x 16 and leaves scan, bit order and ink alone.
RecordLayout LayoutOptions::read(const CommandLine &line, const RecordLayout &base) const
{
    RecordLayout layout = base;
    // The size options have no default value, so integer() gives nothing when they are absent and
    // the base size stays.
    layout.width = line.integer(width.names().constLast(), 1, 256).value_or(layout.width);
    layout.height = line.integer(height.names().constLast(), 1, 256).value_or(layout.height);
    const QCommandLineParser &parser = line.parser();
    if (parser.isSet(scan)) {
        const std::optional<Scan> value = scanFromName(parser.value(scan));
        if (!value)
            throw ToolError::usage(QCoreApplication::translate("quorvane-font", "unknown scan \"%1\" (expected rows, columns, "
                                                        "column-bands or row-bands)").arg(parser.value(scan)));
        layout.scan = *value;
    }
    if (parser.isSet(bitOrder)) {
        const std::optional<BitOrder> value = bitOrderFromName(parser.value(bitOrder));
        if (!value)
            throw ToolError::usage(QCoreApplication::translate("quorvane-font", "unknown bit order \"%1\" (expected msb or lsb)")
                                       .arg(parser.value(bitOrder)));
        layout.bitOrder = *value;
    }
    if (parser.isSet(ink)) {
        const QString value = parser.value(ink);
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            throw ToolError::usage(QCoreApplication::translate("quorvane-font", "--%1 must be 1 or 0, not \"%2\"")
                                       .arg(ink.names().constLast(), value));
        layout.inkIsOne = value == QLatin1String("1");
    }
    return layout;
}

// The short name -e goes to the set without a prefix, because two sets in one parser cannot share
// it. The long name comes last in both cases, as the read methods expect.
OrderOptions::OrderOptions(const QString &prefix, bool allowRecordNumbers)
    : allowRecordNumbers(allowRecordNumbers),
      encoding(prefix.isEmpty() ? QStringList{QStringLiteral("e"), QStringLiteral("encoding")}
                                : QStringList{option(prefix, "encoding")},
               QCoreApplication::translate("quorvane-font", "Record order: the code order of %1%2.")
                   .arg(encodingNames().join(QStringLiteral(", ")),
                        allowRecordNumbers ? QCoreApplication::translate("quorvane-font", ", or \"record\" for plain record numbers")
                                           : QString()),
               QStringLiteral("name")),
      charsetOption(option(prefix, "charset"),
                    QCoreApplication::translate("quorvane-font", "iconv character set that gives the codes their characters, in "
                                   "place of the encoding's own (e.g. CP932 for SJIS)."),
                    QStringLiteral("name"))
{
}

void OrderOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({encoding, charsetOption});
}

CodeOrder OrderOptions::read(const CommandLine &line) const
{
    const QString name = line.required(encoding.names().constLast());
    // "record" is matched before the encoding lookup, in any case. Where record numbers are not
    // allowed, it falls through and is looked up like other names.
    if (allowRecordNumbers && name.compare(QLatin1String("record"), Qt::CaseInsensitive) == 0)
        return CodeOrder::byRecordNumber();
    const Encoding *found = findEncodingIgnoringCase(name);
    if (!found)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "unknown encoding \"%1\" (expected one of %2%3)")
                                   .arg(name, encodingNames().join(QStringLiteral(", ")),
                                        allowRecordNumbers ? QCoreApplication::translate("quorvane-font", " or record") : QString()));
    return CodeOrder::ofEncoding(*found);
}

CodeOrder OrderOptions::read(const CommandLine &line, const CodeOrder &otherwise) const
{
    // An option given with an empty value still goes to read(line), which refuses it instead of
    // quietly using the fallback.
    return line.isSet(encoding.names().constLast()) ? read(line) : otherwise;
}

// An empty result means that no override was given; it is never the outcome of a bad name, which
// throws. The order must be the one already read from the same command line.
QByteArray OrderOptions::charset(const CommandLine &line, const CodeOrder &order) const
{
    const QString option = charsetOption.names().constLast();
    if (!line.isSet(option))
        return {};
    const QByteArray name = line.value(option).toLatin1();
    // Records by number take a one-byte character set: record n is byte n.
    if (order.encoding() && !order.encoding()->charset)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "--%1 does not apply to %2, whose codes are no "
                                                    "character set's").arg(option, order.name()));
    // The empty name needs its own test, since CodeConverter treats it as valid and reads codes as
    // code points. The temporary converter opens the character set just to see whether iconv knows
    // it.
    if (name.isEmpty() || !CodeConverter(name).isValid())
        throw ToolError::usage(toolMessage(ToolMessage::UnknownCharset).arg(QString::fromLatin1(name)));
    return name;
}

FormatOptions::FormatOptions()
    : format(QStringLiteral("format"), outputFormatHelp(), QStringLiteral("format"), QString::fromLatin1(binaryFormat().name))
{
    for (const OutputFormat *owner : outputFormats()) {
        for (const FormatOption &row : owner->options) {
            QCommandLineOption option(QString::fromLatin1(row.name), formatOptionHelp(*owner, row));
            if (row.valueName)
                option.setValueName(QString::fromLatin1(row.valueName));
            // The entry keeps pointers to the format and its row, not copies, so both must outlive
            // this object. Option names must differ between formats: read() would meet a shared
            // name under the other format too and refuse it.
            own.append(Own{owner, &row, option});
        }
    }
}

void FormatOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOption(format);
    for (const Own &entry : own)
        parser.addOption(entry.option);
}

void FormatOptions::read(const CommandLine &line, const OutputFormat **found, FormatValues *values) const
{
    // The option's default is the binary format's name, so this gives a name even when --format is
    // absent.
    const QString formatName = line.value(format.names().constLast());
    *found = findOutputFormat(formatName);
    if (!*found)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "unknown format \"%1\" (expected %2)")
                                   .arg(formatName, outputFormatNames()));
    for (const Own &entry : own) {
        const QString name = QString::fromLatin1(entry.row->name);
        if (!line.isSet(name))
            continue;
        // An option of another format is an error rather than being ignored, so the user learns
        // that it would have no effect.
        if (entry.format != *found)
            throw ToolError::usage(QCoreApplication::translate("quorvane-font", "--%1 needs --format %2")
                                       .arg(name, QLatin1StringView(entry.format->name)));
        // An option without a value name is a plain switch and is stored with an empty string; its
        // presence in values is what shows that it was given. A refusal function returns an empty
        // string to accept the value, and otherwise the message to show.
        const QString value = entry.row->valueName ? line.value(name) : QString();
        const QString refusal = entry.row->refusal ? entry.row->refusal(value) : QString();
        if (!refusal.isEmpty())
            throw ToolError::usage(refusal);
        values->insert(name, value);
    }
}

SubsetCliOptions::SubsetCliOptions()
    : chars(QStringLiteral("chars"),
            QCoreApplication::translate("quorvane-font", "Only these characters (UTF-8; repeats, line ends and spaces do not count): one "
                           "record each, in code order, with an index of their codes."),
            QStringLiteral("text")),
      charsFrom(QStringLiteral("chars-from"),
                QCoreApplication::translate("quorvane-font", "The same from a UTF-8 file, such as the firmware's interface strings."),
                QStringLiteral("file")),
      keepSpace(QStringLiteral("keep-space"), QCoreApplication::translate("quorvane-font", "Spaces in --chars or --chars-from become glyphs too.")),
      strict(QStringLiteral("strict"), QCoreApplication::translate("quorvane-font", "A character without a code in the encoding is an error."))
{
}

void SubsetCliOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({chars, charsFrom, keepSpace, strict});
}

void SubsetCliOptions::read(const CommandLine &line, SubsetOptions *subset) const
{
    const auto isSet = [&](const QCommandLineOption &option) { return line.isSet(option.names().constLast()); };
    line.refuseBoth(chars.names().constLast(), charsFrom.names().constLast(),
                    QCoreApplication::translate("quorvane-font", "give one of --chars and --chars-from"));
    // Both switches modify a character selection, so without one they are refused.
    if ((isSet(keepSpace) || isSet(strict)) && !isSet(chars) && !isSet(charsFrom))
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "--keep-space and --strict need --chars or --chars-from"));
    if (isSet(chars))
        subset->chars = line.value(chars.names().constLast());
    if (isSet(charsFrom))
        subset->charsFrom = line.value(charsFrom.names().constLast());
    // These two are overwritten in any case, while chars and charsFrom keep what the caller had
    // when their options are absent.
    subset->keepSpace = isSet(keepSpace);
    subset->strict = isSet(strict);
}

int printWritten(const QStringList &notes, const QString &summary)
{
    // fail() serves here just to put the note on stderr; its return value is dropped, as notes do
    // not change the exit code. That leaves the summary alone on stdout.
    for (const QString &note : notes)
        fail(kExitOk, note);
    printOut(summary + QLatin1Char('\n'));
    return kExitOk;
}
