#ifndef QUORVANE_WHERE_H
#define QUORVANE_WHERE_H

#include "model/charactercodes.h"
#include "model/codeorder.h"
#include "model/recordlayout.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

struct Encoding;

// `quorvane-font where`: where a character is, in every encoding and in a
// font's layout, and the other way round, what a record or byte of a font
// holds. A code in the wrong table or a zone off by one shows the wrong
// glyph; this gives the numbers to check against.

struct WhereOptions
{
    // Forward: characters, codes of the font's encoding, code points.
    QString characters;
    QList<quint16> codes;
    QList<char32_t> codePoints;
    // Reverse: a record number, or a byte offset in the file.
    std::optional<qint32> record;
    std::optional<qint64> offset;
    // The font: its file (optional), order, table, layout and header.
    QString fontPath;
    CodeOrder order = CodeOrder::byRecordNumber();
    QByteArray charset;  // the table the font's codes follow; empty: its encoding's own
    RecordLayout layout;
    qint64 headerBytes = 0;
    bool json = false;
};

// --unicode 554A,U+6674: code points in hex. A usage ToolError names the
// first that is none.
QList<char32_t> codePointsOfText(const QStringList &values);

// What the options need of each other: something to look up, forward or
// reverse but not both, an encoding for --code and for finding characters
// in a font file. A usage ToolError otherwise.
void checkWhereOptions(const WhereOptions &options);

// A character's (or a code's) code in each table of one encoding.
struct EncodingCodes
{
    const Encoding *encoding;
    QList<TableCode> codes;
};

// Where a code of the font's encoding lies in the font.
struct FontPlace
{
    quint16 code;
    QList<QByteArray> tables;  // the tables that give the character this code
    qint32 record;
    qint64 offset;
};

// One character looked up, or a code that stands for none.
struct WhereEntry
{
    std::optional<char32_t> character;
    std::optional<quint16> askedCode;  // when asked by code
    QList<QByteArray> askedTables;     // the tables that read the asked code as this character
    bool askedTablesDisagree = false;  // others read it otherwise
    QList<EncodingCodes> codes;        // every encoding, in the encodings table's order
    QList<FontPlace> places;           // in the font, when its order has codes
};

// What a record or byte offset of the font holds.
struct ReversePlace
{
    qint32 record;
    qint64 recordOffset;
    std::optional<qint64> offset;  // the byte asked for
    qsizetype byteInRecord = 0;
    QList<QPoint> dots;            // the dots that byte holds
    std::optional<quint16> code;   // the record's code in the font's order
};

struct WhereReport
{
    std::optional<qint64> fileSize;  // with a font file
    std::optional<ReversePlace> reverse;
    QList<WhereEntry> entries;
};

// Looks everything up; a ToolError when a code is not of the encoding, a
// character is not one, or a record or offset is past the end of the file.
WhereReport runWhere(const WhereOptions &options);

// The report as text for a terminal, and as JSON for scripts.
QString whereText(const WhereOptions &options, const WhereReport &report);
QString whereJson(const WhereOptions &options, const WhereReport &report);

#endif
