#ifndef QUORVANE_SHEETPICTURE_H
#define QUORVANE_SHEETPICTURE_H

#include "model/codeorder.h"
#include "model/recordlayout.h"
#include "sources/rawfont.h"

#include <QImage>

// Many glyphs of a raw font in one enlarged picture, the PNG of
// `quorvane-font sheet`. Sixteen glyphs a row under a header of their last
// hex digit (0-F). In a code order a row holds the codes XXX0-XXXF of one
// lead byte, labelled by the first of them, and each lead byte starts a
// new block; codes that are not valid stay grey. In record order a row
// holds 16 record numbers, labelled by the first.

// The largest sheet drawn: 2^30 pixels (a gigabyte of grey, far more than
// anyone reads, well under what memory and the PNG writer take), and no
// higher than the PNG library writes (a million rows).
constexpr qint64 kLargestSheetPixels = qint64(1) << 30;
constexpr qint64 kHighestSheet = 1000000;

// The size in pixels of the sheet of records first .. first + count - 1 of
// a font of `recordCount` records (those that exist), in 64 bits: it may be
// far too large to draw. Worked out without going through the records one
// by one where they have no codes.
struct SheetSize
{
    qint64 width = 0;
    qint64 height = 0;
    bool fits() const { return width * height <= kLargestSheetPixels && height <= kHighestSheet; }
};
SheetSize sheetSize(const RecordLayout &layout, qint32 recordCount, const CodeOrder &order,
                    qint32 first, qint32 count, int scale);

// The sheet of records first .. first + count - 1 of `font` (those that
// exist); a null picture when it does not fit.
QImage drawSheet(const RawFont &font, const CodeOrder &order, qint32 first, qint32 count, int scale);

// Pixel colours of a sheet (8-bit grey): only inked dots are black.
constexpr uchar kSheetInk = 0;
constexpr uchar kSheetLabel = 64;
constexpr uchar kSheetPaper = 255;
constexpr uchar kSheetGrid = 192;
constexpr uchar kSheetNoCode = 224;

#endif
