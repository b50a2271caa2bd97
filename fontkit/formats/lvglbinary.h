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

struct LvglBinaryFont
{
    int size = 0;     // the line's height in dots
    int advance = 0;  // every glyph's, in dots: the font is monospaced
    const LvglCroppedGlyphs &glyphs;  // its ascent the font's
};

QByteArray lvglBinaryFont(const LvglBinaryFont &font);

#endif
