#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

const QString fontArgument = QStringLiteral("font");

void describeArguments(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Viewer for raw dot-matrix font files: headerless runs of fixed-size glyph "
                       "records, ordered by GB2312, GBK, BIG5, SJIS or UNICODE codes."));
    // Not addHelpOption(): its --help-all would need the parser's own exit.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays this help.")));
    parser.addVersionOption();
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
    } else if (!parser.positionalArguments().isEmpty()) {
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
