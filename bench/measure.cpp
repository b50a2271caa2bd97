#include "measure.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

namespace {

double microsecondsPerCall(const TimedCall &call, int count)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        call(i);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / count;
}

double seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

} // namespace

Measurement compareTimes(const BenchOptions &options, const TimedCall &figure, const TimedCall &floor)
{
    // One untimed round first: the first calls pay for page faults and
    // caches that every later call finds warm.
    microsecondsPerCall(figure, std::min(options.count, 16));
    microsecondsPerCall(floor, std::min(options.count, 16));

    QList<double> figures;
    QList<double> floors;
    for (int run = 0; run < options.runs; ++run) {
        figures.append(microsecondsPerCall(figure, options.count));
        floors.append(microsecondsPerCall(floor, options.count));
    }
    return {median(figures), median(floors)};
}

ProcessUsage runProcess(const QString &program, const QStringList &arguments)
{
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : storage)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program.toStdString());

    // wait4 gives this one child's usage, untouched by any other child.
    int status = 0;
    rusage usage = {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program.toStdString() + " did not exit normally");
    return {(seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1000, usage.ru_maxrss / 1024.0};
}

Measurement compareProcesses(const BenchOptions &options, const QStringList &figureCommand,
                             const QStringList &floorCommand,
                             const std::function<double(const ProcessUsage &)> &pick)
{
    QList<double> figures;
    QList<double> floors;
    for (int run = 0; run < options.processRuns; ++run) {
        figures.append(pick(runProcess(figureCommand.first(), figureCommand.mid(1))));
        floors.append(pick(runProcess(floorCommand.first(), floorCommand.mid(1))));
    }
    return {median(figures), median(floors)};
}
