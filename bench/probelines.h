#ifndef QUORVANE_BENCH_PROBELINES_H
#define QUORVANE_BENCH_PROBELINES_H

#include "benchlines.h"

// `quorvane-font probe`'s work on a 16 x 16 UNICODE font of 65,536 records
// (2 MiB, built from Unifont): the file opened for sampling, the reference
// font found, probeFont(); against reading the same file whole and
// unpacking every record once in the viewer's layout (rows, msb first), in
// seconds.
Measurement measureProbe(const BenchContext &context);

// The same on a 32 x 32 UNICODE font of 65,536 records from AR PL UMing
// (8 MiB), against unpacking its records once; with the smallest counts,
// the 2 MiB font padded to 32 x 32.
Measurement measureLargeProbe(const BenchContext &context);

// The same on what is no font: 8 MiB of a program (the benchmark's own
// executable, repeated to that size when shorter), against unpacking it
// once as 16 x 16 records.
Measurement measureProgramProbe(const BenchContext &context);

// The same on a program whose bytes read as glyphs of a few sizes match a
// few references by chance (the system's /bin/bash, 1.2 MB on Debian 12).
Measurement measureShellProbe(const BenchContext &context);

// The same on the program that now keeps the probe longest of those every
// machine that runs the tests has: the Python interpreter (/usr/bin/python3,
// 6.8 MB on Debian 12), whose bytes point to long records read as large
// cells, each comparison of which counts many rows.
Measurement measureInterpreterProbe(const BenchContext &context);

#endif
