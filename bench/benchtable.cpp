/*
 * Runs the benchmark's lines one after another and writes one Markdown row for each. A
 * measurement's figure and floor give a ratio, and the line's goal is checked against the ratio or
 * the figure; a std::exception from a measuring function becomes a failed row, and the remaining
 * lines still run.
 */
#include "benchtable.h"

#include <exception>

#include <unistd.h>

namespace {

QString figureText(double value, const QString &unit)
{
    // Three significant digits say all that noisy machines can tell.
    return QStringLiteral("%1 %2").arg(QString::number(value, 'g', 3), unit);
}

QString ratioText(double ratio)
{
    return QStringLiteral("%1×").arg(ratio, 0, 'f', 2);
}

QString goalText(const BenchLine &line)
{
    return line.goalIsFigure ? QStringLiteral("< %1").arg(figureText(line.goal, line.unit))
                             : QStringLiteral("≤ %1").arg(ratioText(line.goal));
}

bool goalMet(const BenchLine &line, const Measurement &result, double ratio)
{
    // A figure of 0 does not meet the goal, just as a ratio of 0 does not below.
    if (line.goalIsFigure)
        return result.figure > 0 && result.figure < line.goal;
    return ratio > 0 && ratio <= line.goal;
}

} // namespace

int printBenchTable(const QList<BenchLine> &lines, const BenchContext &context, QTextStream &out)
{
    out << "| what | figure | floor | ratio | goal | met |\n"
        << "|---|---|---|---|---|---|\n";
    out.flush();
    int failed = 0;
    for (const BenchLine &line : lines) {
        out << "| " << line.what << " | ";
        try {
            const Measurement result = line.measure(context);
            // A floor of 0 gives a ratio of 0, which avoids the division and fails a ratio goal.
            const double ratio = result.floor > 0 ? result.figure / result.floor : 0;
            out << figureText(result.figure, line.unit) << " | " << figureText(result.floor, line.unit)
                << " | " << ratioText(ratio) << " | " << goalText(line) << " | "
                << (goalMet(line, result, ratio) ? "yes" : "no") << " |\n";
        } catch (const std::exception &error) {
            // measure() runs before the try block writes a cell, so this completes the row begun
            // above with its five remaining cells.
            out << "failed: " << error.what() << " | | | | |\n";
            ++failed;
        }
        out.flush();
    }
    out << "\ncores: " << sysconf(_SC_NPROCESSORS_ONLN) << "; medians of " << context.options.runs
        << " runs of " << context.options.count << " calls, " << context.options.processRuns
        << " processes per start-up figure; the font toolkit's lines one call a run, a few runs\n";
    out.flush();
    return failed;
}
