#include "measure.h"

#include <QFile>

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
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

// The CPU time this thread has used, in microseconds. Not the wall clock:
// on a shared machine a run is often switched out for other processes,
// and that time is not the code's.
double threadMicroseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

double microsecondsPerCall(const TimedCall &call, int count)
{
    const double start = threadMicroseconds();
    for (int i = 0; i < count; ++i)
        call(i);
    return (threadMicroseconds() - start) / count;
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

Measurement compareSlowCalls(const BenchOptions &options, int maxRuns, const TimedCall &figure,
                             const TimedCall &floor)
{
    BenchOptions few = options;
    few.runs = std::min(few.runs, maxRuns);
    few.count = 1;
    return compareTimes(few, figure, floor);
}

namespace {

// The child's peak resident set, from the "VmHWM:" line it copies from
// its /proc/self/status to its output when it exits. ru_maxrss cannot
// tell it: a child started with posix_spawn (vfork) inherits the parent's
// peak at exec, and this parent is a Qt program larger than an empty window.
double peakMebibytes(const QByteArray &output)
{
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    throw std::runtime_error("the child did not report its peak memory (VmHWM)");
}

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            bytes.append(buffer, got);
        else if (got == 0 || errno != EINTR)
            return bytes;
    }
}

} // namespace

ProcessUsage runProcess(const QString &program, const QStringList &arguments)
{
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : storage)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for " + program.toStdString());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        throw std::runtime_error("cannot start " + program.toStdString());
    }
    const QByteArray printed = readAll(output[0]);
    ::close(output[0]);

    // wait4 gives this one child's usage, untouched by any other child.
    int status = 0;
    rusage usage = {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program.toStdString() + " did not exit normally");
    return {(seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1000, peakMebibytes(printed)};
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
