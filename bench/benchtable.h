#ifndef QUORVANE_BENCH_BENCHTABLE_H
#define QUORVANE_BENCH_BENCHTABLE_H

#include "benchlines.h"

#include <QTextStream>

// Measures every line and prints the table as Markdown, one row as soon as
// it is measured, then the machine's core count. A line that cannot be
// measured prints why in place of its figures. Returns the number of such
// lines.
int printBenchTable(const QList<BenchLine> &lines, const BenchContext &context, QTextStream &out);

#endif
