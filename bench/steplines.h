#ifndef QUORVANE_BENCH_STEPLINES_H
#define QUORVANE_BENCH_STEPLINES_H

#include "benchlines.h"

// One press of 下一个 in the real window, 16 x 16 at zoom 5, end to end:
// the click, its handler, the events it leaves (the repaint among them).
// The floor is a window of the same size whose button's handler does only
// the drawing floor's work and sets the picture. Needs a QApplication.
Measurement measureNextStep(const BenchContext &context);

#endif
