#ifndef QUORVANE_LVGLINKBOX_H
#define QUORVANE_LVGLINKBOX_H

#include <QtGlobal>

// The inked box of a cell: its left column and top row, its width and
// height in dots; 0 x 0 for a blank cell.
struct LvglBox
{
    qint16 left = 0;
    qint16 top = 0;
    qint16 width = 0;
    qint16 height = 0;
};

// The inked box of a `width` x `height` cell (rows msb first, ink 1,
// ⌈w/8⌉ bytes a row); the bits of a row's last byte past the cell's width
// are no ink.
//
// Rows of 1, 2 or 4 bytes in cells of 16 bytes or more are looked at 16
// bytes at a time where the processor has SSE2 (every x86-64 one); the
// plain way, a word at a time, is there for the tests to compare.
LvglBox lvglInkBox(const char *rows, int width, int height);
LvglBox lvglInkBoxPlain(const char *rows, int width, int height);
// The same of `count` cells lying `stride` bytes from one another, into
// `boxes`: a whole font's cells in one call.
void lvglInkBoxes(const char *cells, qsizetype count, qsizetype stride, int width, int height, LvglBox *boxes);

#endif
