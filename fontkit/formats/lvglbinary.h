#ifndef QUORVANE_LVGLBINARY_H
#define QUORVANE_LVGLBINARY_H

#include "formats/lvglfont.h"

#include <QByteArray>
#include <QList>

// LVGL's binary font, the file LVGL loads at run time (lv_binfont_create
// in LVGL 9, lv_font_load in 8), as LVGL's converter lv_font_conv writes
// it: the tables head, cmap, loca and glyf, each its size, its label and
// its body, little-endian, padded to 4 bytes; 1 bit a dot, uncompressed,
// no kerning. A glyph is a stream of bits, msb first: its box's left and
// bottom edges, its width and height, then its dots, row after row.

// How far the glyphs' boxes reach, 0 included: their left and bottom
// edges (from the cell's left edge and the baseline), their widest or
// tallest side, their bottom and top edges; and the bytes their dots take.
struct LvglBoxReach
{
    int minXY = 0;
    int maxXY = 0;
    int maxSide = 0;
    int minY = 0;
    int maxY = 0;
    qint64 dotBytes = 0;
};

// One pass over the glyphs, for the checks of what LVGL can hold and for
// the head.
LvglBoxReach lvglBoxReach(const LvglCroppedGlyphs &glyphs);

struct LvglBinaryFont
{
    int size = 0;     // the line's height in dots
    int advance = 0;  // every glyph's, in dots: the font is monospaced
    const LvglCroppedGlyphs &glyphs;  // its ascent the font's
    const LvglBoxReach &reach;        // of its glyphs
};

QByteArray lvglBinaryFont(const LvglBinaryFont &font);

#endif
