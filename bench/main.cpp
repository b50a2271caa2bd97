// quorvane-bench: measures the viewer's speed against floors measured in
// the same run and prints a table. It reports; it passes no judgement.
#include "benchlines.h"
#include "benchtable.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

int intOption(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    // toInt() gives 0 for text that is no number, so "abc", "0" and "-5" all become 1. A count of
    // 0 would make the time per call a division by zero.
    return std::max(1, parser.value(option).toInt());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BenchContext context;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures Quorvane against floors measured in the same run."));
    parser.addHelpOption();
    // The defaults shown and used come from BenchOptions, so they are changed there alone.
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs per median."),
                                  QStringLiteral("n"), QString::number(context.options.runs));
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("Calls timed per run."),
                                   QStringLiteral("n"), QString::number(context.options.count));
    const QCommandLineOption processes(QStringLiteral("processes"),
                                       QStringLiteral("Processes started per program for start-up lines."),
                                       QStringLiteral("n"), QString::number(context.options.processRuns));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Measure only the lines whose text contains <text>."),
                                  QStringLiteral("text"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("Print the lines' texts, one a line, and measure nothing."));
    parser.addOptions({runs, count, processes, only, list});
    parser.process(app);
    // The values fill BenchOptions by position: runs, count, processRuns. All are ints, so a
    // changed order would still compile.
    context.options = {intOption(parser, runs), intOption(parser, count), intOption(parser, processes)};

    QTextStream out(stdout);
    // Listing ends before the scratch directory is made, and it ignores --only.
    if (parser.isSet(list)) {
        for (const BenchLine &line : benchLines())
            out << line.what << '\n';
        return 0;
    }

    // The directory is removed with its contents when main() returns, so files made for one line
    // stay available to later ones.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "quorvane-bench: no scratch directory\n");
        return 1;
    }
    context.scratchDir = scratch.path();
    context.programDir = QCoreApplication::applicationDirPath();

    QList<BenchLine> lines = benchLines();
    if (parser.isSet(only)) {
        // The match is case-sensitive, and a text found in no line leaves the list empty.
        lines.removeIf([&](const BenchLine &line) { return !line.what.contains(parser.value(only)); });
    }
    // Any nonzero result becomes 1, because an exit status keeps only its low eight bits and 256
    // would read as success.
    return printBenchTable(lines, context, out) == 0 ? 0 : 1;
}
