#ifndef QUORVANE_BENCH_MEASURE_H
#define QUORVANE_BENCH_MEASURE_H

#include <QString>
#include <QStringList>

#include <functional>

// How much work one benchmark run does. Small counts keep the ctest run
// quick; scripts/bench.sh asks for larger ones.
struct BenchOptions
{
    int runs = 21;         // medians are taken over this many runs
    int count = 500;       // repetitions timed within one run
    int processRuns = 7;   // processes started per program, for start-up lines
};

// One line's result: the project's figure and its floor, in the line's
// unit, each the median of its runs.
struct Measurement
{
    double figure = 0;
    double floor = 0;
};

double median(QList<double> values);

// Times `count` calls of `figure` and of `floor` in each of `runs` runs,
// the two taking turns so that a noisy moment hits both; each run gives
// the mean CPU time of this thread per call. Returns the medians in
// microseconds. The argument is the call's number within its run.
using TimedCall = std::function<void(int)>;
Measurement compareTimes(const BenchOptions &options, const TimedCall &figure, const TimedCall &floor);

// The same for calls of tenths of a second: one call per run and at most
// `maxRuns` runs, whatever the options ask for.
Measurement compareSlowCalls(const BenchOptions &options, int maxRuns, const TimedCall &figure,
                             const TimedCall &floor);

// What one finished child process used.
struct ProcessUsage
{
    double cpuMilliseconds = 0;  // user + system
    double peakMebibytes = 0;    // maximum resident set
};

// Starts `program` with `arguments`, waits for it and returns what it
// used. Throws std::runtime_error when it cannot be started or does not
// exit with status 0.
ProcessUsage runProcess(const QString &program, const QStringList &arguments);

// Starts both programs `options.processRuns` times each, taking turns, and
// returns the medians of `pick` over the runs.
Measurement compareProcesses(const BenchOptions &options, const QStringList &figureCommand,
                             const QStringList &floorCommand,
                             const std::function<double(const ProcessUsage &)> &pick);

#endif
