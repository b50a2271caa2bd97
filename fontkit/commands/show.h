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

struct ShowResult
{
    QString text;   // the glyphs, each under a header line
    QString error;  // one line, when a pick cannot be shown
};

ShowResult showGlyphs(const ShowOptions &options);

#endif
