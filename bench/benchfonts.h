#ifndef QUORVANE_BENCH_BENCHFONTS_H
#define QUORVANE_BENCH_BENCHFONTS_H

#include <QString>

// The number of records in every font file the benchmark makes.
inline constexpr int benchFontRecords = 4096;

// Path of a side x side font file of random dots in `dir`, made on first
// use. The dots come from a fixed seed, so every run draws the same glyphs.
// Random dots are the dearest to draw: no run of equal cells to exploit.
QString randomDotFont(const QString &dir, int side);

#endif
