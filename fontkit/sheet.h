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

// The sheet of records first .. first + count - 1 of `font` (those that
// exist).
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
