#include "commandline.h"

#include "encodings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <climits>
#include <cstdio>

namespace {

const QString fontArgument = QStringLiteral("font");

// The options that set controls, as the window's fields, lists and
// buttons would.
struct ControlOptions
{
    QCommandLineOption width{QStringLiteral("width"),
                             QStringLiteral("Sets the width field (宽) to W dots."), QStringLiteral("W")};
    QCommandLineOption height{QStringLiteral("height"),
                              QStringLiteral("Sets the height field (高) to H dots. Given with a "
                                             "different --width, the lock (锁定高宽) is turned off."),
                              QStringLiteral("H")};
    QCommandLineOption encoding{QStringLiteral("encoding"),
                                QStringLiteral("Chooses NAME in the encoding list (编码): GB2312, GBK, "
                                               "BIG5, SJIS or UNICODE."),
                                QStringLiteral("NAME")};
    QCommandLineOption code{QStringLiteral("code"),
                            QStringLiteral("Selects the code XXXX (four hexadecimal digits, lead byte "
                                           "first, e.g. B0A1) in 区码 mode and presses 显示."),
                            QStringLiteral("XXXX")};
    QCommandLineOption record{QStringLiteral("record"),
                              QStringLiteral("Types glyph number N (0 to 65535) in 定位 mode and presses "
                                             "显示."),
                              QStringLiteral("N")};

    QList<QCommandLineOption> all() const { return {width, height, encoding, code, record}; }
};

void describeArguments(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Viewer for raw dot-matrix font files: headerless runs of fixed-size glyph "
                       "records, ordered by GB2312, GBK, BIG5, SJIS or UNICODE codes."));
    // Not addHelpOption(): its --help-all would need the parser's own exit.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays this help.")));
    parser.addVersionOption();
    parser.addOptions(ControlOptions().all());
    parser.addPositionalArgument(fontArgument,
                                 QStringLiteral("The font file to open at start, as if chosen with "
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

// The controls the options set; an error text for the first value that
// no control takes.
StartControls readControls(const QCommandLineParser &parser, QString *error)
{
    const ControlOptions options;
    StartControls controls;
    const auto size = [&](const QCommandLineOption &option, std::optional<qint32> *value) {
        if (!parser.isSet(option))
            return true;
        *value = integerValue(parser.value(option), INT_MIN, INT_MAX);
        if (!*value)
            *error = QStringLiteral("--%1 takes a whole number of dots, not \"%2\".")
                         .arg(option.names().constFirst(), parser.value(option));
        return value->has_value();
    };
    if (!size(options.width, &controls.width) || !size(options.height, &controls.height))
        return controls;

    if (parser.isSet(options.encoding)) {
        const Encoding *encoding = findEncodingIgnoringCase(parser.value(options.encoding));
        if (!encoding) {
            *error = QStringLiteral("Unknown encoding \"%1\": use GB2312, GBK, BIG5, SJIS or UNICODE.")
                         .arg(parser.value(options.encoding));
            return controls;
        }
        controls.encoding = encoding->displayName();
    }

    if (parser.isSet(options.code) && parser.isSet(options.record)) {
        *error = QStringLiteral("Give --code or --record, not both.");
        return controls;
    }
    if (parser.isSet(options.code)) {
        const QString text = parser.value(options.code);
        bool ok = false;
        const uint code = text.toUInt(&ok, 16);
        if (!ok || text.size() > 4 || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
            *error = QStringLiteral("--code takes four hexadecimal digits, lead byte first (B0A1), not \"%1\".")
                         .arg(text);
            return controls;
        }
        controls.code = int(code);
    }
    if (parser.isSet(options.record)) {
        controls.record = integerValue(parser.value(options.record), 0, 65535);
        if (!controls.record)
            *error = QStringLiteral("--record takes a glyph number from 0 to 65535, not \"%1\".")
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
        commandLine.error = QStringLiteral("Only one font file can be opened at a time.");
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
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ')
                          + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    case CommandLine::Answer::UsageError:
        print(stderr, commandLine.error + QLatin1Char('\n') + parser.helpText());
        return 2;
    case CommandLine::Answer::OpenWindow:
        break;
    }
    return 0;
}
