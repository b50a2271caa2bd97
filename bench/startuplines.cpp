/*
 * Measures the viewer's start-up as a separate process, with one shared helper that sets up the
 * comparison and two entry points that differ only in which figure they pick from a run's usage.
 */
#include "startuplines.h"

#include <QDir>

namespace {

Measurement compareStartups(const BenchContext &context,
                            const std::function<double(const ProcessUsage &)> &pick)
{
    const QString program = QDir(context.programDir).filePath(QStringLiteral("quorvane-startup"));
    // Both sides run the same executable, so they differ only in the --floor argument.
    return compareProcesses(context.options, {program}, {program, QStringLiteral("--floor")}, pick);
}

} // namespace

Measurement measureStartupCpu(const BenchContext &context)
{
    return compareStartups(context, [](const ProcessUsage &usage) { return usage.cpuMilliseconds; });
}

Measurement measureStartupMemory(const BenchContext &context)
{
    return compareStartups(context, [](const ProcessUsage &usage) { return usage.peakMebibytes; });
}
