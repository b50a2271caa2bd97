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

// Picks from the command line: "B0A1,B0A2" as codes ("U+4E00" too when
// the order's codes are code points), "3,4" as record numbers. A usage
// ToolError, under the name of the `command` that was given them, names
// the first that is neither.
QList<quint16> codesOfText(const QString &command, const QStringList &values, const CodeOrder &order);
QList<qint32> recordsOfText(const QString &command, const QStringList &values);

// What the picks need: at least one, and an encoding for codes and
// characters. A usage ToolError otherwise.
void checkShowOptions(const ShowOptions &options);

// The glyphs, each under a header line; a ToolError when a pick cannot be
// shown.
QString showGlyphs(const ShowOptions &options);

#endif
