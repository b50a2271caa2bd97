#ifndef QUORVANE_BENCH_BUILDLINES_H
#define QUORVANE_BENCH_BUILDLINES_H

#include "benchlines.h"

// `quorvane-font build`'s runBuild() of GBK at 24 x 24 from WenQuanYi Zen
// Hei into a scratch file, against a bare FreeType loop that renders the
// same codes' glyphs (iconv to a code point, FT_Load_Char with
// FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), in milliseconds. With small
// counts both build only the first lead bytes.
Measurement measureGbkBuild(const BenchContext &context);

#endif
