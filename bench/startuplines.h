#ifndef QUORVANE_BENCH_STARTUPLINES_H
#define QUORVANE_BENCH_STARTUPLINES_H

#include "benchlines.h"

// The viewer's window started in its own process, shown until its first
// paint, then closed (quorvane-startup), against an empty window of the
// same size with the same three caption fonts (quorvane-startup --floor).
// Each program is started context.options.processRuns times.
Measurement measureStartupCpu(const BenchContext &context);
Measurement measureStartupMemory(const BenchContext &context);

#endif
