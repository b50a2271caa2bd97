#include "commandline.h"

#include "encodings.h"
#include "glyphdisplay.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

const QString fontArgument = QStringLiteral("font");

// The options that set controls, as the window's fields, lists and
// buttons would.
struct ControlOptions
{
    QCommandLineOption width{
        QStringLiteral("width"),
        QCoreApplication::translate("quorvane", "Sets the width field (宽) to W dots, 1 to %1.")
            .arg(maxPictureSide),
        QStringLiteral("W")};
    QCommandLineOption height{
        QStringLiteral("height"),
        QCoreApplication::translate("quorvane",
                                    "Sets the height field (高) to H dots, 1 to %1. Given "
                                    "with a different --width, the lock (锁定高宽) is turned off.")
            .arg(maxPictureSide),
        QStringLiteral("H")};
    QCommandLineOption encoding{
        QStringLiteral("encoding"),
        QCoreApplication::translate("quorvane",
                                    "Chooses NAME in the encoding list (编码): GB2312, GBK, "
                                    "BIG5, SJIS or UNICODE."),
        QStringLiteral("NAME")};
    QCommandLineOption code{
        QStringLiteral("code"),
        QCoreApplication::translate("quorvane",
                                    "Selects the code XXXX (four hexadecimal digits, lead byte "
                                    "first, e.g. B0A1) in 区码 mode and presses 显示. A Unicode "
                                    "character may be given as U+4E00, which chooses UNICODE."),
        QStringLiteral("XXXX")};
    QCommandLineOption record{
        QStringLiteral("record"),
        QCoreApplication::translate("quorvane",
                                    "Types glyph number N (0 to 65535) in 定位 mode and presses "
                                    "显示."),
        QStringLiteral("N")};

    QList<QCommandLineOption> all() const { return {width, height, encoding, code, record}; }
};

void describeArguments(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("quorvane",
                                    "Viewer for raw dot-matrix font files: headerless runs of fixed-size glyph "
                                    "records, ordered by GB2312, GBK, BIG5, SJIS or UNICODE codes."));
    // Not addHelpOption(): its --help-all would need the parser's own exit.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QCoreApplication::translate("quorvane", "Displays this help.")));
    parser.addVersionOption();
    parser.addOptions(ControlOptions().all());
    parser.addPositionalArgument(fontArgument,
                                 QCoreApplication::translate("quorvane",
                                                             "The font file to open at start, as if chosen with "
                                                             "the open button."),
                                 QStringLiteral("[FONT]"));
}

// The parser works on text, which loses any bytes that are not valid UTF-8.
// The font's own bytes are the argument the parser's positional one came
// from: the next one, in order, that reads as the same text.
QByteArray rawFontPath(const QList<QByteArray> &arguments, const QString &font)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] != "--" && QFile::decodeName(arguments[i]) == font)
            return arguments[i];
    }
    return QFile::encodeName(font);
}

std::optional<qint32> integerValue(const QString &text, qint32 lowest, qint32 highest)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return qint32(value);
}

// The number the hexadecimal digits spell, when the text is nothing but
// `least` to `most` such digits: no sign, no 0x, no spaces, which
// QString::toUInt() would let through and a typo may hold.
std::optional<int> hexadecimalDigits(QStringView text, qsizetype least, qsizetype most)
{
    if (text.size() < least || text.size() > most)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

// --width and --height: a glyph wider or higher than the largest picture
// could not be drawn even at zoom 1, and less than one dot is nothing.
bool readSize(const QCommandLineParser &parser, const QCommandLineOption &option,
              std::optional<qint32> *value, QString *error)
{
    if (!parser.isSet(option))
        return true;
    *value = integerValue(parser.value(option), 1, qint32(maxPictureSide));
    if (!*value)
        *error = QCoreApplication::translate("quorvane",
                                             "--%1 takes a whole number of dots from 1 to %2, not \"%3\".")
                     .arg(option.names().constFirst(), QString::number(maxPictureSide), parser.value(option));
    return value->has_value();
}

bool readEncoding(const QCommandLineParser &parser, const QCommandLineOption &option, StartControls *controls,
                  QString *error)
{
    if (!parser.isSet(option))
        return true;
    const Encoding *encoding = findEncodingIgnoringCase(parser.value(option));
    if (!encoding) {
        *error = QCoreApplication::translate("quorvane",
                                             "Unknown encoding \"%1\": use GB2312, GBK, BIG5, SJIS or UNICODE.")
                     .arg(parser.value(option));
        return false;
    }
    controls->encoding = encoding->displayName();
    return true;
}

// The encoding whose codes are code points, the one U+ codes belong to.
const Encoding &codePointEncoding()
{
    const auto all = encodings();
    return *std::find_if(all.begin(), all.end(), [](const Encoding &e) { return e.charset == nullptr; });
}

// --code: the code's bytes, lead byte first (B0A1), or a Unicode character
// as U+4E00, the way Unicode and the probe's advice write them. U+ names
// the encoding too: such a code read as GB2312's or SJIS's bytes would show
// some other character, so it chooses UNICODE and refuses any other.
bool readCode(const QString &text, StartControls *controls, QString *error)
{
    const bool unicode = text.startsWith(QLatin1String("U+"), Qt::CaseInsensitive);
    const std::optional<int> code
        = unicode ? hexadecimalDigits(QStringView(text).mid(2), 4, 6) : hexadecimalDigits(text, 1, 4);
    if (!code) {
        *error = QCoreApplication::translate("quorvane",
                                             "--code takes four hexadecimal digits, lead byte first (B0A1), or a "
                                             "Unicode character as U+4E00, not \"%1\".")
                     .arg(text);
        return false;
    }
    if (unicode && *code > 0xFFFF) {
        *error = QCoreApplication::translate("quorvane", "--code %1: a UNICODE font's codes end at U+FFFF.")
                     .arg(text);
        return false;
    }
    const QLatin1StringView unicodeName = codePointEncoding().displayName();
    if (unicode && !controls->encoding.isEmpty() && controls->encoding != unicodeName) {
        *error
            = QCoreApplication::translate("quorvane",
                                          "--code %1 is a Unicode character: give it with --encoding UNICODE, or "
                                          "give the code's bytes in %2.")
                  .arg(text, controls->encoding);
        return false;
    }
    if (unicode)
        controls->encoding = unicodeName;
    controls->code = *code;
    return true;
}

// The controls the options set; an error text for the first value that
// no control takes.
StartControls readControls(const QCommandLineParser &parser, QString *error)
{
    const ControlOptions options;
    StartControls controls;
    if (!readSize(parser, options.width, &controls.width, error)
        || !readSize(parser, options.height, &controls.height, error)
        || !readEncoding(parser, options.encoding, &controls, error))
        return controls;

    if (parser.isSet(options.code) && parser.isSet(options.record)) {
        *error = QCoreApplication::translate("quorvane", "Give --code or --record, not both.");
        return controls;
    }
    if (parser.isSet(options.code) && !readCode(parser.value(options.code), &controls, error))
        return controls;
    if (parser.isSet(options.record)) {
        controls.record = integerValue(parser.value(options.record), 0, 65535);
        if (!controls.record)
            *error = QCoreApplication::translate("quorvane",
                                                 "--record takes a glyph number from 0 to 65535, not \"%1\".")
                         .arg(parser.value(options.record));
    }
    return controls;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

QList<QByteArray> rawArguments(int argc, char *argv[])
{
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}

CommandLine parseCommandLine(const QList<QByteArray> &arguments)
{
    QStringList text;
    for (const QByteArray &argument : arguments)
        text.append(QFile::decodeName(argument));
    if (text.isEmpty())
        text.append(QStringLiteral("quorvane"));

    QCommandLineParser parser;
    describeArguments(parser);
    const bool parsed = parser.parse(text);

    CommandLine commandLine;
    // Help and version answer even past a mistake elsewhere on the line.
    if (parser.isSet(QStringLiteral("help"))) {
        commandLine.answer = CommandLine::Answer::Help;
    } else if (parser.isSet(QStringLiteral("version"))) {
        commandLine.answer = CommandLine::Answer::Version;
    } else if (!parsed) {
        commandLine.answer = CommandLine::Answer::UsageError;
        commandLine.error = parser.errorText();
        commandLine.unknownOptions = parser.unknownOptionNames();
    } else if (parser.positionalArguments().size() > 1) {
        commandLine.answer = CommandLine::Answer::UsageError;
        commandLine.error = QCoreApplication::translate("quorvane", "Only one font file can be opened at a time.");
    } else {
        commandLine.controls = readControls(parser, &commandLine.error);
        if (!commandLine.error.isEmpty())
            commandLine.answer = CommandLine::Answer::UsageError;
        else if (!parser.positionalArguments().isEmpty())
            commandLine.fontPath = rawFontPath(arguments, parser.positionalArguments().constFirst());
    }
    return commandLine;
}

int answerOnTerminal(const CommandLine &commandLine)
{
    QCommandLineParser parser;
    describeArguments(parser);
    switch (commandLine.answer) {
    case CommandLine::Answer::Help:
        print(stdout, parser.helpText());
        return 0;
    case CommandLine::Answer::Version:
        print(stdout,
              QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                  + QLatin1Char('\n'));
        return 0;
    case CommandLine::Answer::UsageError:
        // One line: the usage would push the reason out of sight.
        print(stderr,
              QCoreApplication::translate("quorvane", "%1: %2 See %1 --help.\n")
                  .arg(QCoreApplication::applicationName(), commandLine.error));
        return 2;
    case CommandLine::Answer::OpenWindow:
        break;
    }
    return 0;
}
