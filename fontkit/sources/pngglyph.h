#ifndef QUORVANE_PNGGLYPH_H
#define QUORVANE_PNGGLYPH_H

#include "model/glyphbitmap.h"

#include <QString>

// A glyph drawn as a PNG at the cell's size, one pixel a dot: black is
// inked, white is blank. Anything else (grey, a colour, a transparent
// pixel) is no dot, and the picture is refused rather than guessed at.

// The glyph of the PNG at `path`; a ToolError, one line, when it cannot be
// read, is no PNG, is not width x height pixels, or has a pixel neither
// black nor white (its position and colour said).
GlyphBitmap readPngGlyph(const QString &path, int width, int height);

#endif
