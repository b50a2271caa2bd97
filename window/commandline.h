#ifndef QUORVANE_COMMANDLINE_H
#define QUORVANE_COMMANDLINE_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Controls the command line sets at start, each as if the user had set it.
struct StartControls
{
    std::optional<qint32> width;
    std::optional<qint32> height;
    QString encoding;              // as the encoding list names it; empty: as loaded
    std::optional<int> code;       // lead byte * 256 + trail byte: 区码 mode, then 显示
    std::optional<qint32> record;  // a glyph number: 定位 mode, then 显示

    bool displays() const { return code || record; }
};

// What the command line `quorvane [--help | --version] [options] [FONT]`
// asks for.
struct CommandLine
{
    enum class Answer {
        OpenWindow,  // start the viewer, with fontPath open when it is given
        Help,        // print the usage on the terminal and stop
        Version,     // print the version on the terminal and stop
        UsageError,  // print `error` and the usage on the terminal and fail
    };
    Answer answer = Answer::OpenWindow;
    // The font file's path as the system gave it: its bytes need not be
    // valid UTF-8. Empty when none is given.
    QByteArray fontPath;
    StartControls controls;
    QString error;
    // Options the program does not know. Before QApplication has taken out
    // its own (-platform, -style...), they may yet be Qt's.
    QStringList unknownOptions;
};

// The program's arguments as raw bytes, the program's own name first.
QList<QByteArray> rawArguments(int argc, char *argv[]);

// Reads the arguments, the program's name first. Needs no application object.
CommandLine parseCommandLine(const QList<QByteArray> &arguments);

// Prints the help, the version or the error on the terminal and gives the
// exit status. Needs an application object (for the program's name).
int answerOnTerminal(const CommandLine &commandLine);

#endif
