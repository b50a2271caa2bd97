#ifndef QUORVANE_DIFFSHEET_H
#define QUORVANE_DIFFSHEET_H

#include "model/glyphbitmap.h"
#include "model/recordlayout.h"

#include <QImage>
#include <QString>

#include <functional>

// The picture of `quorvane-font diff --sheet`: each pair of glyphs that
// differ, A's left of B's under their code, four pairs a row. Dots both
// glyphs share are black; a dot inked in one glyph and blank in the other
// is red in the glyph that has it and pale red in the one that lacks it,
// so that the eye goes straight to the difference.

struct DiffPair
{
    QString label;  // the code or record number
    GlyphBitmap a;
    GlyphBitmap b;
};

// Where everything goes on a sheet of `pairs` pairs of cells of A's and
// B's sizes, and whether it can be drawn at all.
class DiffSheetLayout
{
public:
    DiffSheetLayout(const RecordLayout &a, const RecordLayout &b, int scale, qsizetype pairs);

    qint64 width() const;
    qint64 height() const;
    bool fits() const;  // no larger than the largest sheet `sheet` draws

    int scale;
    qsizetype pairs;
    int widthA, heightA, widthB, heightB;  // cells, in dots
    int pairWidth;                         // in pixels, with its margin
    int pairHeight;
};

// The sheet, or a null picture when memory is short. `pairOf(i)` gives
// pair i, 0 <= i < layout.pairs, when it is drawn.
QImage drawDiffSheet(const DiffSheetLayout &layout, const std::function<DiffPair(qsizetype)> &pairOf);

// Palette indices of the sheet (an indexed picture).
constexpr uchar kDiffInk = 0;         // inked in both
constexpr uchar kDiffOnlyHere = 1;    // inked here, blank in the other glyph
constexpr uchar kDiffOnlyThere = 2;   // blank here, inked in the other glyph
constexpr uchar kDiffLabel = 64;
constexpr uchar kDiffBackground = 224;
constexpr uchar kDiffPaper = 255;

#endif
