#ifndef QUORVANE_FUZZ_BARS_H
#define QUORVANE_FUZZ_BARS_H

// The probe's stand-in reference font in the fuzz targets, and the glyphs
// of their seeds: one bar across and one down per character.

#include "model/glyphbitmap.h"

#include <optional>

// Like a font that lacks most of the probe's characters (all but ASCII
// and one in 32): references it cannot draw are passed over, so a run
// compares a few dozen, not two hundred, and stays short.
inline std::optional<GlyphBitmap> drawBars(char32_t character, int width, int height)
{
    if (character >= 0x80 && character % 32 != 0)
        return std::nullopt;
    GlyphBitmap glyph(width, height);
    const int row = int(character % quint32(height));
    const int column = int((character / 7) % quint32(width));
    for (int x = 0; x < width; ++x)
        glyph.setDot(x, row, true);
    for (int y = 0; y < height; ++y)
        glyph.setDot(column, y, true);
    return glyph;
}

#endif
