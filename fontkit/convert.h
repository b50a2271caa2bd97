#ifndef QUORVANE_CONVERT_H
#define QUORVANE_CONVERT_H

#include "codeorder.h"
#include "outputformat.h"
#include "rawfont.h"
#include "recordlayout.h"
#include "subsetchoice.h"

#include <QByteArray>
#include <QString>

#include <optional>

// `quorvane-font convert`: a raw font rewritten in another record layout,
// cell size, record order or range.
//
// Record i of the input (from `first`, `count` of them) is unpacked in
// the source layout, padded or cropped at the right and bottom to the
// target cell, and packed in the target layout. Where it goes:
//  - when both orders have codes and their characters differ (another
//    encoding or character set), to the record of its character's code in
//    the target order, through iconv; glyphs whose code has no character,
//    or whose character has no code there, are dropped and counted;
//  - otherwise to record i - first + the record of `firstCode`: a file
//    that starts at B0A1 gets the blank records before it, so that it
//    lines up with one that starts at A1A1.

struct ConvertOptions
{
    QString inputPath;
    QString outputPath;
    RecordLayout from;
    RecordLayout to;
    CodeOrder fromOrder = CodeOrder::byRecordNumber();
    CodeOrder toOrder = CodeOrder::byRecordNumber();
    QByteArray fromCharset;  // empty: the encodings' own
    QByteArray toCharset;
    std::optional<quint16> firstCode;  // the code of the input's first record
    qint64 skipBytes = 0;              // a header before the input's first record
    qint32 first = 0;                  // first input record converted
    std::optional<qint32> count;       // how many; all to the end when not given
    OutputFormat format = OutputFormat::Binary;
    bool bdfNative = false;  // BDF glyphs under the encoding's own codes
    SubsetOptions subset;    // only these characters' glyphs, in the output order's codes
};

struct ConvertedFont
{
    QString error;
    QByteArray data;
    qint32 records = 0;
    int placed = 0;   // glyphs with dots written to the output
    int dropped = 0;  // glyphs with dots that had no place in the output
    int clipped = 0;  // glyphs that lost dots to a smaller cell
    QList<quint16> subsetCodes;  // the codes of a subset's records
    QString missingCharacters;   // characters of a subset with no code, in one line
    QStringList notes;           // what the output format could not carry as asked
    QString written;             // "8178 records of 32 bytes (16x16 rows msb ink-1, GB2312 order)"
};

// The conversion itself, on a font already read.
ConvertedFont convertFont(const RawFont &input, const ConvertOptions &options);

// A subset: for each code of `codes` (in the output order), the input
// record of its character; a code whose character the input has no record
// for gets a blank record and counts as dropped.
ConvertedFont subsetFont(const RawFont &input, const ConvertOptions &options, const QList<quint16> &codes);

// Reads, converts and writes; a one-line error when something fails.
ConvertedFont runConvert(const ConvertOptions &options);

// "out.bin: 8178 records of 72 bytes (24x24 ...), 7445 glyphs placed, ..."
QString convertSummary(const ConvertOptions &options, const ConvertedFont &font);

#endif
