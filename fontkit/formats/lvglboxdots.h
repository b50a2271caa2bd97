#ifndef QUORVANE_LVGLBOXDOTS_H
#define QUORVANE_LVGLBOXDOTS_H

#include "formats/lvglfont.h"

class MsbBits;

// A glyph's box of dots written into its bitmap, as LVGL keeps it: row
// after row with no padding. `rows` are the box's rows (its first at
// `rows`), `rowBytes` bytes each, as the cell holds them; no byte past
// them is read.
//
// Cells of at most 8 bytes a row are written several rows a word: the
// plain way moves each row's box into place with a shift and a mask;
// where the processor extracts bits by a mask in one instruction (BMI2's
// pext), a word of rows goes in one. lvglPutBoxDots() takes the second
// where the processor has it; both are here for the tests to compare.
void lvglPutBoxDots(MsbBits &bits, const char *rows, int rowBytes, const LvglBox &box);

// Whether 8 bytes past a box's last row may be read (LvglBitmapStore
// keeps rows so): the last rows are then read a word at a time too.
enum class LvglRowsRoom { None, WordPast };

// The way lvglPutBoxDots() takes for rows of `rowBytes` bytes, chosen once
// for a whole font's glyphs; it is not to be given a blank box.
using LvglPutBoxDots = void (*)(MsbBits &bits, const char *rows, int rowBytes, const LvglBox &box);
LvglPutBoxDots lvglBoxDotsWay(int rowBytes, LvglRowsRoom room);
void lvglPutBoxDotsPlain(MsbBits &bits, const char *rows, int rowBytes, const LvglBox &box);
// Whether this processor extracts bits by a mask; without it the
// extracting way is not to be called.
bool lvglExtractsBits();
void lvglPutBoxDotsExtracting(MsbBits &bits, const char *rows, int rowBytes, const LvglBox &box, LvglRowsRoom room);

#endif
