#ifndef QUORVANE_BENCH_SETTINGSLINES_H
#define QUORVANE_BENCH_SETTINGSLINES_H

#include "benchlines.h"

// One saveSettings() of the five settings against one QSaveFile replacement of
// the same file with the same text, in milliseconds.
Measurement measureSettingsSave(const BenchContext &context);

#endif
