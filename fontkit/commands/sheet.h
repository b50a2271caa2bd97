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
    qint32 glyphs = 0;
    QSize size;
};

// The records of the codes of one lead byte (--lead B0) in a code order;
// nothing when no code has that lead byte.
struct RecordRange
{
    qint32 first;
    qint32 count;
};
std::optional<RecordRange> recordsOfLead(const CodeOrder &order, quint8 lead);

// --lead B0: the records of the codes of that lead byte in the order (all
// of them unless a count is given). A usage ToolError when the order has no
// codes or no such lead byte, or `text` is no byte.
void pickLead(SheetOptions &options, const QString &text);

// --from B0A1 in a code order: the record of that code. A usage ToolError
// when it is no code of the order.
void pickFromCode(SheetOptions &options, const QString &text);

// Reads the font, draws and writes the PNG; a ToolError when it cannot.
SheetResult runSheet(const SheetOptions &options);

#endif
