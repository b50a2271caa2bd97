#ifndef QUORVANE_OUTPUTFORMAT_H
#define QUORVANE_OUTPUTFORMAT_H

#include "codeorder.h"
#include "recordlayout.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class CodeConverter;

// How a raw font is written: its bytes as they are, a C array of them for
// a firmware's source tree, or another program's font format; each is a
// row of the table in formats/fontoutput.h.
enum class OutputFormat { Binary, CArray, Bdf, Psf };

std::optional<OutputFormat> outputFormatFromName(QStringView name);  // "binary", "c", "bdf", "psf"
QString outputFormatName(OutputFormat format);

// The font `data` as C source: one array of records, each on its own line
// with a comment giving its code, its character and its record number
// (for record-number orders, the number only). The array's name comes
// from `outputPath`'s file name.
QByteArray fontAsCArray(const QByteArray &data, const RecordLayout &layout,
                        const CodeOrder &order, CodeConverter &converter,
                        const QString &outputPath, const QString &description);

// "/* text */" and a line end; a "*/" in the text cannot end the comment.
QByteArray cCommentLine(const QString &text);

// The array `name` of the records in `data`, one line each with a comment
// giving the code `codeOf(record)` (none: the record number only), its
// character through `converter`, and the record number.
QByteArray cGlyphArray(const QByteArray &data, qsizetype recordSize, const QByteArray &name,
                       const std::function<std::optional<quint16>(qint32)> &codeOf,
                       CodeConverter &converter);

// A C identifier made from a file name: "gb2312-16x16.c" gives
// "gb2312_16x16".
QByteArray cIdentifier(const QString &fileName);

#endif
