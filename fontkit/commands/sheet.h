#ifndef QUORVANE_SHEET_H
#define QUORVANE_SHEET_H

#include "model/codeorder.h"
#include "sources/rawfont.h"
#include "model/recordlayout.h"

#include <QImage>
#include <QString>

#include <optional>

// `quorvane-font sheet`: glyphs of a raw font drawn into a PNG
// (formats/sheetpicture.h draws it).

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

// Reads the font, draws and writes the PNG.
SheetResult runSheet(const SheetOptions &options);

#endif
