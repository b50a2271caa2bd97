#ifndef QUORVANE_BENCH_DRAWINGLINES_H
#define QUORVANE_BENCH_DRAWINGLINES_H

#include "benchlines.h"

#include <QImage>
#include <QSize>

// Reading and drawing one side x side glyph at `zoom` as the viewer does
// (FontFile + displayGlyph), against its floor: pread() of the record and
// a picture of the same size allocated and filled.
Measurement measureDrawing(const BenchContext &context, int side, int zoom);

// The floor's work for one glyph: the record read with pread() from `fd`
// and a picture of `size` allocated and filled white.
QImage readAndFillFloor(int fd, qint64 offset, qint32 recordBytes, const QSize &size);

#endif
