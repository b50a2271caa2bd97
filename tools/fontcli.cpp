#include "fontcli.h"

#include "model/charset.h"
#include "codelists.h"
#include "encodings.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

QString option(const QString &prefix, const char *name)
{
    return prefix + QLatin1StringView(name);
}

} // namespace

int fail(int code, const QString &message)
{
    std::fputs(qPrintable(QStringLiteral("quorvane-font: %1\n").arg(message)), stderr);
    return code;
}

void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

CommandLine::CommandLine(const QString &command, const QString &description)
    : m_command(command)
{
    m_parser.setApplicationDescription(description);
    m_parser.addHelpOption();
}

bool CommandLine::parse(const QStringList &arguments, int *exitCode)
{
    if (!m_parser.parse(arguments)) {
        *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "%1: %2 (see quorvane-font %1 --help)")
                                         .arg(m_command, m_parser.errorText()));
        return false;
    }
    if (m_parser.isSet(QStringLiteral("help"))) {
        // The usage line names the command, in Qt's words for "[options]"
        // in the user's language.
        const QString options = QCoreApplication::translate("QCommandLineParser", "[options]");
        printOut(m_parser.helpText().replace(options, m_command + QLatin1Char(' ') + options));
        *exitCode = kExitOk;
        return false;
    }
    const QStringList extra = m_parser.positionalArguments();
    if (!extra.isEmpty()) {
        *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "%1: unexpected argument \"%2\" (see quorvane-font %1 --help)")
                                         .arg(m_command, extra.constFirst()));
        return false;
    }
    return true;
}

std::optional<QString> CommandLine::required(const QCommandLineOption &option, int *exitCode)
{
    const QString value = m_parser.value(option);
    if (!m_parser.isSet(option) || value.isEmpty()) {
        *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "%1: no --%2 given").arg(m_command, option.names().constLast()));
        return std::nullopt;
    }
    return value;
}

std::optional<int> CommandLine::integer(const QCommandLineOption &option, int lowest, int highest,
                                        int *exitCode)
{
    bool ok = false;
    const QString text = m_parser.value(option);
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest) {
        *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "%1: --%2 must be a whole number from %3 to %4, not \"%5\"")
                                         .arg(m_command, option.names().constLast())
                                         .arg(lowest).arg(highest).arg(text));
        return std::nullopt;
    }
    return value;
}

QCommandLineOption rawFontOption()
{
    return QCommandLineOption({QStringLiteral("f"), QStringLiteral("font")},
                              QCoreApplication::translate("quorvane-font", "Raw font file to read."), QStringLiteral("file"));
}

LayoutOptions::LayoutOptions(const QString &prefix, const QString &whose)
    : width(option(prefix, "width"), QCoreApplication::translate("quorvane-font", "Cell width in dots%1, 1 to 256 (default %2).").arg(whose, prefix.isEmpty() ? QStringLiteral("16") : QCoreApplication::translate("quorvane-font", "the input's")),
            QStringLiteral("dots")),
      height(option(prefix, "height"), QCoreApplication::translate("quorvane-font", "Cell height in dots%1, 1 to 256 (default %2).").arg(whose, prefix.isEmpty() ? QStringLiteral("16") : QCoreApplication::translate("quorvane-font", "the input's")),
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

std::optional<RecordLayout> LayoutOptions::read(CommandLine &line, const RecordLayout &base,
                                                int *exitCode) const
{
    RecordLayout layout = base;
    QCommandLineParser &parser = line.parser();
    if (parser.isSet(width)) {
        const std::optional<int> value = line.integer(width, 1, 256, exitCode);
        if (!value)
            return std::nullopt;
        layout.width = *value;
    }
    if (parser.isSet(height)) {
        const std::optional<int> value = line.integer(height, 1, 256, exitCode);
        if (!value)
            return std::nullopt;
        layout.height = *value;
    }
    if (parser.isSet(scan)) {
        const std::optional<Scan> value = scanFromName(parser.value(scan));
        if (!value) {
            *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "unknown scan \"%1\" (expected rows, columns, "
                                                        "column-bands or row-bands)").arg(parser.value(scan)));
            return std::nullopt;
        }
        layout.scan = *value;
    }
    if (parser.isSet(bitOrder)) {
        const std::optional<BitOrder> value = bitOrderFromName(parser.value(bitOrder));
        if (!value) {
            *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "unknown bit order \"%1\" (expected msb or lsb)")
                                             .arg(parser.value(bitOrder)));
            return std::nullopt;
        }
        layout.bitOrder = *value;
    }
    if (parser.isSet(ink)) {
        const QString value = parser.value(ink);
        if (value != QLatin1String("0") && value != QLatin1String("1")) {
            *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "--%1 must be 1 or 0, not \"%2\"")
                                             .arg(ink.names().constLast(), value));
            return std::nullopt;
        }
        layout.inkIsOne = value == QLatin1String("1");
    }
    return layout;
}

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

std::optional<CodeOrder> OrderOptions::read(CommandLine &line, int *exitCode) const
{
    const std::optional<QString> name = line.required(encoding, exitCode);
    if (!name)
        return std::nullopt;
    if (allowRecordNumbers && name->compare(QLatin1String("record"), Qt::CaseInsensitive) == 0)
        return CodeOrder::byRecordNumber();
    const Encoding *found = findEncodingIgnoringCase(*name);
    if (!found) {
        *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "unknown encoding \"%1\" (expected one of %2%3)")
                                         .arg(*name, encodingNames().join(QStringLiteral(", ")),
                                              allowRecordNumbers ? QCoreApplication::translate("quorvane-font", " or record") : QString()));
        return std::nullopt;
    }
    return CodeOrder::ofEncoding(*found);
}

std::optional<QByteArray> OrderOptions::charset(CommandLine &line, const CodeOrder &order,
                                                int *exitCode) const
{
    QCommandLineParser &parser = line.parser();
    if (!parser.isSet(charsetOption))
        return order.encoding() ? charsetFor(*order.encoding()) : QByteArray();
    const QByteArray name = parser.value(charsetOption).toLatin1();
    // Records by number take a one-byte character set: record n is byte n.
    if (order.encoding() && !order.encoding()->charset) {
        *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "--%1 does not apply to %2, whose codes are no "
                                                    "character set's").arg(charsetOption.names().constLast(), order.name()));
        return std::nullopt;
    }
    if (name.isEmpty() || !CodeConverter(name).isValid()) {
        *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "iconv does not know the character set \"%1\"")
                                         .arg(QString::fromLatin1(name)));
        return std::nullopt;
    }
    return name;
}

FormatOptions::FormatOptions()
    : format(QStringLiteral("format"), outputFormatHelp(), QStringLiteral("format"), QStringLiteral("binary")),
      name(QStringLiteral("name"),
           QCoreApplication::translate("quorvane-font", "Name of the C array of --format c (default: from the output file's name)."),
           QStringLiteral("identifier"))
{
}

void FormatOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({format, name});
}

bool FormatOptions::read(CommandLine &line, const OutputFormat **found, QByteArray *arrayName, int *exitCode) const
{
    const QCommandLineParser &parser = line.parser();
    *found = findOutputFormat(parser.value(format));
    if (!*found) {
        *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "unknown format \"%1\" (expected %2)")
                                         .arg(parser.value(format), outputFormatNames()));
        return false;
    }
    if (parser.isSet(name) && !isCIdentifier(parser.value(name))) {
        *exitCode = fail(kExitUsage, QCoreApplication::translate("quorvane-font", "--name \"%1\" is not a C identifier, or is a keyword")
                                         .arg(parser.value(name)));
        return false;
    }
    *arrayName = parser.value(name).toLatin1();
    return true;
}

SubsetCliOptions::SubsetCliOptions()
    : bdfNative(QStringLiteral("bdf-native"),
                QCoreApplication::translate("quorvane-font", "BDF: each glyph under the encoding's own code, as X11 fonts of it store it "
                               "(GB2312.1980, GBK, BIG5, JISX0208.1983), not its code point.")),
      chars(QStringLiteral("chars"),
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
    parser.addOptions({bdfNative, chars, charsFrom, keepSpace, strict});
}

bool SubsetCliOptions::read(CommandLine &line, const OutputFormat *format, bool *native, SubsetOptions *subset,
                            int *exitCode) const
{
    const QCommandLineParser &parser = line.parser();
    const bool anyChars = parser.isSet(chars) || parser.isSet(charsFrom);
    QString wrong;
    if (parser.isSet(chars) && parser.isSet(charsFrom))
        wrong = QCoreApplication::translate("quorvane-font", "give one of --chars and --chars-from");
    else if ((parser.isSet(keepSpace) || parser.isSet(strict)) && !anyChars)
        wrong = QCoreApplication::translate("quorvane-font", "--keep-space and --strict need --chars or --chars-from");
    else if (parser.isSet(bdfNative) && format != findOutputFormat(u"bdf"))
        wrong = QCoreApplication::translate("quorvane-font", "--bdf-native needs --format bdf");
    if (!wrong.isEmpty()) {
        *exitCode = fail(kExitUsage, wrong);
        return false;
    }
    *native = parser.isSet(bdfNative);
    if (parser.isSet(chars))
        subset->chars = parser.value(chars);
    if (parser.isSet(charsFrom))
        subset->charsFrom = parser.value(charsFrom);
    subset->keepSpace = parser.isSet(keepSpace);
    subset->strict = parser.isSet(strict);
    return true;
}

void printNotes(const QStringList &notes)
{
    for (const QString &note : notes)
        fail(kExitOk, note);
}
