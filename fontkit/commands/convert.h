#ifndef QUORVANE_CONVERT_H
#define QUORVANE_CONVERT_H

#include "model/codeorder.h"
#include "formats/outputformat.h"
#include "sources/rawfont.h"
#include "model/recordlayout.h"
#include "commands/fontoutput.h"
#include "commands/subsetchoice.h"

#include <QByteArray>
#include <QString>

#include <functional>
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
//    lines up with one that starts at A1A1. In a code order, glyphs that
//    would land past the order's last code are dropped and counted.
// Records are made in output order, one at a time, so that the output is
// written as it is made.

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
    const OutputFormat *format = &binaryFormat();
    FormatValues formatValues;  // the format's own options as given
    SubsetOptions subset;              // only these characters' glyphs, in the output order's codes
};

struct ConvertedFont
{
    QByteArray data;  // the records, from convertFont() only
    qint32 records = 0;
    int placed = 0;   // glyphs with dots written to the output
    int dropped = 0;  // glyphs with dots that had no place in the output
    int clipped = 0;  // glyphs that lost dots to a smaller cell
    QString missingCharacters;  // a subset's characters with no code, in one line
    QStringList notes;          // what the output format could not carry as asked
    QString written;            // "8178 records of 32 bytes (16x16 rows msb ink-1, GB2312 order)"
};

// The conversion itself, on a font already open: where each output record
// comes from is worked out first (so that a writer knows the count before
// the records), then each output record in turn goes to a sink.
using ConvertedRecordSink = RecordSink;
class RecordMaker;

class Conversion
{
public:
    // With `subsetCodes`, output record i gets the glyph of code i (in the
    // output order) from the input record of its character; the dropped
    // are then the codes whose character the input has no record for. A
    // ToolError when it cannot be done (an unknown character set, a
    // --first-code not of the order).
    Conversion(const RawFont &input, const ConvertOptions &options, const QList<quint16> *subsetCodes = nullptr);
    qint32 records() const { return m_records; }
    // The records to `sink`, and the counts.
    ConvertedFont run(const ConvertedRecordSink &sink) const;

    // The input record placed at output record `target`; -1: none, blank.
    qint32 sourceOf(qint32 target) const;

private:
    void handOnRecords(RecordMaker &maker, const ConvertedRecordSink &sink) const;
    bool isPlaced(qint32 record) const;

    const RawFont &m_input;
    const ConvertOptions &m_options;
    qint32 m_first = 0;     // the input records converted
    qint32 m_end = 0;
    qint32 m_offset = 0;    // the output record of the first, by position
    qint32 m_records = 0;   // in the output
    bool m_byPosition = false;
    bool m_subset = false;
    QList<qint32> m_sources;  // by character: per output record, its input record or -1
    QList<qint32> m_placed;   // by character: the input records placed, ascending
};

// The same, the records gathered in the result's data.
ConvertedFont convertFont(const RawFont &input, const ConvertOptions &options);

// --first-code: the code of the input's first record, such as B0A1, in
// the input's code order. A usage ToolError when it is no code or the
// order has none.
void setFirstCode(ConvertOptions &options, const QString &text);

// Fills in what the options leave to others: between the same encodings,
// the output's character set is the input's unless given.
void completeConvertOptions(ConvertOptions &options);

// What the user is told besides the summary: the format's notes and a
// subset's missing characters.
QStringList convertWarnings(const ConvertedFont &font);

// Reads, converts and writes; a ToolError, and nothing written, when
// something fails.
ConvertedFont runConvert(const ConvertOptions &options);

// "out.bin: 8178 records of 72 bytes (24x24 ...), 7445 glyphs placed, ..."
QString convertSummary(const ConvertOptions &options, const ConvertedFont &font);

#endif
