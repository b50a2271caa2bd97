#ifndef QUORVANE_BENCH_INTERCHANGELINES_H
#define QUORVANE_BENCH_INTERCHANGELINES_H

#include "benchlines.h"

// `quorvane-font convert`'s runConvert() of a subset of 500 hanzi
// (--chars-from) out of a whole GBK 24 x 24 font of random dots, with its
// .index, against reading that font whole and writing the same two
// files' bytes; in milliseconds.
Measurement measureGbkSubset(const BenchContext &context);

// runConvert() of all of a GB2312 16 x 16 font built from Unifont into
// BDF, against reading the font whole and writing the BDF's bytes; in
// milliseconds.
Measurement measureGb2312Bdf(const BenchContext &context);

// runConvert() of all of a Shift-JIS 16 x 16 font built from Unifont (JIS
// X 0208) into FONTX2, against reading the font whole and writing the
// FONTX2's bytes; in milliseconds.
Measurement measureShiftJisFontx(const BenchContext &context);

// runConvert() of all of a GB2312 16 x 16 font built from Unifont into
// LVGL's binary font, against reading the font whole and writing the
// file's bytes; in milliseconds.
Measurement measureGb2312LvglBin(const BenchContext &context);

#endif
