#ifndef QUORVANE_OUTPUTFORMAT_H
#define QUORVANE_OUTPUTFORMAT_H

#include "codeorder.h"
#include "recordlayout.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

class CodeConverter;

// How a raw font is written: its bytes as they are, or a C array of them
// for a firmware's source tree.
enum class OutputFormat { Binary, CArray };

std::optional<OutputFormat> outputFormatFromName(QStringView name);  // "binary", "c"
QString outputFormatName(OutputFormat format);

// The font `data` as C source: one array of records, each on its own line
// with a comment giving its code, its character and its record number
// (for record-number orders, the number only). The array's name comes
// from `outputPath`'s file name.
QByteArray fontAsCArray(const QByteArray &data, const RecordLayout &layout,
                        const CodeOrder &order, CodeConverter &converter,
                        const QString &outputPath, const QString &description);

// A C identifier made from a file name: "gb2312-16x16.c" gives
// "gb2312_16x16".
QByteArray cIdentifier(const QString &fileName);

#endif
