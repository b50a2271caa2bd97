#ifndef QUORVANE_BENCH_DIFFLINES_H
#define QUORVANE_BENCH_DIFFLINES_H

#include "benchlines.h"

// `quorvane-font diff`'s work (runDiff() and its report) on two 8 MiB
// UNICODE fonts of 32 x 32 random dots, the second with one record in 64
// changed, against reading both files whole, in milliseconds.
Measurement measureDiff(const BenchContext &context);

#endif
