#ifndef QUORVANE_PATCH_H
#define QUORVANE_PATCH_H

#include "model/codeorder.h"
#include "model/recordlayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// `quorvane-font patch FONT`: records of a raw font replaced by glyphs
// from elsewhere, every other byte of the file (a header, the other
// records, a last record cut short) kept as it was. The glyphs come from
// a font build reads (each record gets its character's glyph), one .hex
// line, or a PNG drawn at the cell's size. The font is written whole to
// a new file (--output) or replaced in place, through the same safe
// replacement as build's; a manifest beside the font is written again
// with it, so that it never describes the old bytes.

struct PatchOptions
{
    QString fontPath;
    CodeOrder order = CodeOrder::byRecordNumber();
    QByteArray charset;       // the codes' characters; empty: the encoding's own
    RecordLayout layout;
    qint64 headerBytes = 0;   // before the first record, kept as it is
    QList<quint16> codes;     // the records replaced, by code
    QList<qint32> records;    // and by record number
    // The glyphs, from one of:
    QString from;             // a source as build's --font names it (sourceargument.h)
    int faceIndex = 0;        // of a font collection
    QString hexLine;          // "554A:<32 or 64 hex digits>"
    QString pngPath;          // a picture of one glyph at the cell's size
    bool clip = false;        // cut what does not fit the cell rather than refuse it
    QString outputPath;       // empty: the font is replaced in place
};

// A record replaced.
struct PatchedRecord
{
    qint32 record = 0;
    std::optional<quint16> code;
    std::optional<char32_t> character;
    int clippedDots = 0;  // inked dots the cell had no room for
};

struct PatchReport
{
    QList<PatchedRecord> patched;  // in the order of the file
    QString sourceName;            // the file the glyphs came from, or "the --hex line"
    QString sourceRecord;          // the same for the manifest, in no language: the file, or "--hex LINE"
    QString manifestPath;          // the manifest written with the font; empty: none
};

// What the options need of each other: one source of glyphs, records
// named (a .hex line may name its own by its code point), one record for
// the one glyph of a PNG or a .hex line, an encoding for codes. A usage
// ToolError otherwise.
void checkPatchOptions(const PatchOptions &options);

// Replaces the records and writes the font; a ToolError, and nothing
// written, when a record is not in the font, a glyph cannot be had or
// does not fit the cell (without --clip), or the output cannot be written.
PatchReport runPatch(const PatchOptions &options);

// "gb.bin: 2 records of 32 bytes replaced from a.png: B0A1 啊, B0A2 埃"
QString patchSummary(const PatchOptions &options, const PatchReport &report);

// A line for each glyph that lost dots to --clip.
QStringList patchNotes(const PatchOptions &options, const PatchReport &report);

#endif
