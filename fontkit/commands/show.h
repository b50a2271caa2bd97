#ifndef QUORVANE_SHOWGLYPHS_H
#define QUORVANE_SHOWGLYPHS_H

#include "model/codeorder.h"
#include "model/recordlayout.h"

#include <QByteArray>
#include <QList>
#include <QString>

// `quorvane-font show`: glyphs of a raw font as text for a terminal.

struct ShowOptions
{
    QString fontPath;
    CodeOrder order = CodeOrder::byRecordNumber();
    QByteArray charset;    // gives --char its codes; empty: the encoding's own
    RecordLayout layout;
    QList<quint16> codes;  // picked by code,
    QList<qint32> records; // by record number,
    QString characters;    // by character
    bool ascii = false;    // '#' and '.' in place of '█' and '·'
};

// The glyphs, each under a header line; a ToolError when a pick cannot be
// shown.
QString showGlyphs(const ShowOptions &options);

#endif
