#ifndef QUORVANE_BENCH_PATCHLINES_H
#define QUORVANE_BENCH_PATCHLINES_H

#include "benchlines.h"

// `quorvane-font patch`'s work (runPatch()) on an 8 MiB UNICODE font of
// 32 x 32 random dots: one record in 1024 replaced from another raw font
// and the whole font written to a new file, against reading the font
// whole and writing it to a file, in milliseconds.
Measurement measurePatch(const BenchContext &context);

#endif
