#ifndef QUORVANE_FONTCLI_H
#define QUORVANE_FONTCLI_H

// What the subcommands' command lines share: exit codes, error lines, and
// the options of record layouts and code orders.

#include "model/codeorder.h"
#include "formats/outputformat.h"
#include "model/recordlayout.h"
#include "model/toolerror.h"

#include "commands/subsetchoice.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>


// Writes "quorvane-font: <message>" to stderr and returns `code`.
int fail(int code, const QString &message);

// Prints `text` to stdout as UTF-8.
void printOut(const QString &text);

// A subcommand's parser: help, the description, and one usage line.
class CommandLine
{
public:
    CommandLine(const QString &command, const QString &description);
    QCommandLineParser &parser() { return m_parser; }

    // Parses `arguments`; false with an error line printed (exit code in
    // `exitCode`) when they are wrong, or after printing --help (exit 0).
    bool parse(const QStringList &arguments, int *exitCode);

    // The value of a required option, or an error for a missing one.
    std::optional<QString> required(const QCommandLineOption &option, int *exitCode);

    // An integer option in [lowest, highest]; an error line otherwise.
    std::optional<int> integer(const QCommandLineOption &option, int lowest, int highest,
                               int *exitCode);

private:
    QString m_command;
    QCommandLineParser m_parser;
};

// -f, --font FILE: the raw font file a command reads.
QCommandLineOption rawFontOption();

// --width, --height, --scan, --bit-order, --ink, with `prefix` in front of
// each (e.g. "to-" for the target layout of convert).
struct LayoutOptions
{
    explicit LayoutOptions(const QString &prefix = QString(), const QString &whose = QString());
    void addTo(QCommandLineParser &parser) const;
    // The layout asked for, starting from `base` for options not given.
    std::optional<RecordLayout> read(CommandLine &line, const RecordLayout &base, int *exitCode) const;

    QCommandLineOption width, height, scan, bitOrder, ink;
};

// --encoding NAME or "record" for plain record numbers, and --charset.
struct OrderOptions
{
    explicit OrderOptions(const QString &prefix = QString(), bool allowRecordNumbers = true);
    void addTo(QCommandLineParser &parser) const;
    std::optional<CodeOrder> read(CommandLine &line, int *exitCode) const;
    // The --charset override, checked against the order.
    std::optional<QByteArray> charset(CommandLine &line, const CodeOrder &order, int *exitCode) const;

    bool allowRecordNumbers;
    QCommandLineOption encoding, charsetOption;
};

// --format NAME and --name IDENTIFIER (the C array's) of the commands that
// write fonts.
struct FormatOptions
{
    FormatOptions();
    void addTo(QCommandLineParser &parser) const;
    // The format asked for and the array's name (empty: from the output's).
    bool read(CommandLine &line, const OutputFormat **format, QByteArray *arrayName, int *exitCode) const;

    QCommandLineOption format, name;
};

// --bdf-native, and a subset's --chars, --chars-from, --keep-space and
// --strict, for build and convert.
struct SubsetCliOptions
{
    SubsetCliOptions();
    void addTo(QCommandLineParser &parser) const;
    // Fills `bdfNative` and `subset`; false with an error line.
    bool read(CommandLine &line, const OutputFormat *format, bool *bdfNative, SubsetOptions *subset,
              int *exitCode) const;

    QCommandLineOption bdfNative, chars, charsFrom, keepSpace, strict;
};

// Prints lines the writing of a font left for the user, on stderr, as
// notes rather than errors.
void printNotes(const QStringList &notes);

#endif
