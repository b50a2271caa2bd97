#ifndef QUORVANE_FONTCLI_H
#define QUORVANE_FONTCLI_H

// What the subcommands' command lines share: error lines, a parser that
// throws a usage ToolError (exit code kExitUsage) for what it refuses, and
// the options of record layouts, code orders, formats and subsets.

#include "model/codeorder.h"
#include "formats/outputformat.h"
#include "model/recordlayout.h"
#include "model/toolerror.h"

#include "commands/subsetchoice.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

// Writes "quorvane-font: <message>" to stderr and returns `code`.
int fail(int code, const QString &message);

// Prints `text` to stdout as UTF-8.
void printOut(const QString &text);

// Options that several commands share, added as one.
class OptionGroup
{
public:
    virtual ~OptionGroup() = default;
    virtual void addTo(QCommandLineParser &parser) const = 0;
};

// One option of a command's own, as a row of its table: "f,font" (names,
// the long one last), the name of its value (nullptr: a switch), its help
// marked QT_TRANSLATE_NOOP("quorvane-font", ...), and its default value.
struct OptionRow
{
    const char *names;
    const char *valueName;
    const char *help;
    const char *defaultValue = nullptr;
};

// A subcommand's parser: help, the description, and one usage line. What
// it refuses is a usage ToolError ("build: no --output given").
class CommandLine
{
public:
    CommandLine(const QString &command, const QString &description);
    QCommandLineParser &parser() { return m_parser; }
    const QCommandLineParser &parser() const { return m_parser; }
    const QString &command() const { return m_command; }

    // Adds options in the order --help lists them.
    void add(std::initializer_list<OptionRow> rows);
    void addGroups(std::initializer_list<const OptionGroup *> groups);

    // Parses `arguments`; false after printing --help. With `files`, the
    // arguments that are no option's go there rather than being refused.
    bool parse(const QStringList &arguments, QStringList *files = nullptr);

    // Options by their long name.
    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    QString value(const QString &name) const { return m_parser.value(name); }

    // The value of a required option.
    QString required(const QString &name) const;

    // An integer option in [lowest, highest]; nothing when it is not given.
    std::optional<int> integer(const QString &name, int lowest, int highest) const;

    // Two options that exclude each other: `message` when both are given.
    void refuseBoth(const QString &first, const QString &second, const QString &message) const;

private:
    QString m_command;
    QCommandLineParser m_parser;
};

// -f, --font FILE: the raw font file a command reads.
extern const char kRawFontHelp[];  // what a raw font given to read is, for --font and convert's --input
extern const OptionRow kRawFontOption;

// --width, --height, --scan, --bit-order, --ink, with `prefix` in front of
// each (e.g. "to-" for the target layout of convert).
struct LayoutOptions : OptionGroup
{
    explicit LayoutOptions(const QString &prefix = QString(), const QString &whose = QString());
    void addTo(QCommandLineParser &parser) const override;
    // The layout asked for, starting from `base` for options not given.
    RecordLayout read(const CommandLine &line, const RecordLayout &base = RecordLayout{}) const;

    QCommandLineOption width, height, scan, bitOrder, ink;
};

// --encoding NAME or "record" for plain record numbers, and --charset.
struct OrderOptions : OptionGroup
{
    explicit OrderOptions(const QString &prefix = QString(), bool allowRecordNumbers = true);
    void addTo(QCommandLineParser &parser) const override;
    // The order of --encoding, which is required.
    CodeOrder read(const CommandLine &line) const;
    // The same when --encoding is given; otherwise `otherwise`.
    CodeOrder read(const CommandLine &line, const CodeOrder &otherwise) const;
    // The --charset override, checked against the order; empty when not given.
    QByteArray charset(const CommandLine &line, const CodeOrder &order) const;

    bool allowRecordNumbers;
    QCommandLineOption encoding, charsetOption;
};

// --format NAME of the commands that write fonts, and every format's own
// options (--name of c, --bdf-native of bdf), as the formats' rows give them.
struct FormatOptions : OptionGroup
{
    FormatOptions();
    void addTo(QCommandLineParser &parser) const override;
    // The format asked for and the values of its own options; an option of
    // another format, or a value the format refuses, is a usage ToolError.
    void read(const CommandLine &line, const OutputFormat **format, FormatValues *values) const;

    struct Own
    {
        const OutputFormat *format;
        const FormatOption *row;
        QCommandLineOption option;
    };
    QCommandLineOption format;
    QList<Own> own;
};

// A subset's --chars, --chars-from, --keep-space and --strict, for build
// and convert.
struct SubsetCliOptions : OptionGroup
{
    SubsetCliOptions();
    void addTo(QCommandLineParser &parser) const override;
    void read(const CommandLine &line, SubsetOptions *subset) const;

    QCommandLineOption chars, charsFrom, keepSpace, strict;
};

// The end of a command that wrote a font: the lines it left for the user
// on stderr, as notes rather than errors, then its one-line summary.
int printWritten(const QStringList &notes, const QString &summary);

#endif
