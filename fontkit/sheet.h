#ifndef QUORVANE_SHEET_H
#define QUORVANE_SHEET_H

#include "codeorder.h"
#include "rawfont.h"
#include "recordlayout.h"

#include <QImage>
#include <QString>

#include <optional>

// `quorvane-font sheet`: many glyphs of a raw font in one enlarged picture.
// Sixteen glyphs a row under a header of their last hex digit (0-F). In a
// code order a row holds the codes XXX0-XXXF of one lead byte, labelled by
// the first of them, and each lead byte starts a new block; codes that are
// not valid stay grey. In record order a row holds 16 record numbers,
// labelled by the first.

struct SheetOptions
{
    QString fontPath;
    CodeOrder order = CodeOrder::byRecordNumber();
    RecordLayout layout;
    int scale = 2;                 // pixels per dot
    qint32 first = 0;              // first record drawn
    std::optional<qint32> count;   // records drawn; all to the end when not given
    QString outputPath;            // a PNG
};

struct SheetResult
{
    QString error;
    qint32 glyphs = 0;
    QSize size;
};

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

// Reads the font, draws and writes the PNG.
SheetResult runSheet(const SheetOptions &options);

// Pixel colours of a sheet (8-bit grey): only inked dots are black.
constexpr uchar kSheetInk = 0;
constexpr uchar kSheetLabel = 64;
constexpr uchar kSheetPaper = 255;
constexpr uchar kSheetGrid = 192;
constexpr uchar kSheetNoCode = 224;

#endif
