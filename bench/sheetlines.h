#ifndef QUORVANE_BENCH_SHEETLINES_H
#define QUORVANE_BENCH_SHEETLINES_H

#include "benchlines.h"

// `quorvane-font sheet`'s runSheet() of every record of a 16 x 16 GB2312
// font (built from Unifont) to a PNG, against QImage::save() of that very
// sheet picture to a PNG, in milliseconds.
Measurement measureGb2312Sheet(const BenchContext &context);

#endif
