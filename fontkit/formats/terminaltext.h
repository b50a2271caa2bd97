#ifndef QUORVANE_TERMINALTEXT_H
#define QUORVANE_TERMINALTEXT_H

#include "model/glyphbitmap.h"

#include <QString>

// A glyph as text for a terminal, the output of `quorvane-font show`.

// The rows of a glyph, one line each: inked dots as a full block and blank
// ones as a middle dot, or '#' and '.' when `ascii`.
QString glyphText(const GlyphBitmap &glyph, bool ascii);

#endif
