#ifndef QUORVANE_BENCH_BENCHLINES_H
#define QUORVANE_BENCH_BENCHLINES_H

#include "measure.h"

#include <QList>
#include <QString>

#include <functional>

// What every line may use: how much work to do, a scratch directory for the
// files it makes, and the directory of the companion programs.
struct BenchContext
{
    BenchOptions options;
    QString scratchDir;
    QString programDir;
};

// One line of the table. `goal` is the largest ratio of figure to floor
// that the line aims for, or, when `goalIsFigure`, the figure it must stay
// under, in `unit` (a goal users state in seconds, not against a floor).
// Adding a line is one measuring function and one entry in benchLines().
struct BenchLine
{
    QString what;
    QString unit;  // of figure and floor, as printed
    double goal = 0;
    std::function<Measurement(const BenchContext &)> measure;
    bool goalIsFigure = false;
};

QList<BenchLine> benchLines();

#endif
