#ifndef QUORVANE_DIFF_H
#define QUORVANE_DIFF_H

#include "model/codeorder.h"
#include "model/recordlayout.h"

#include <QList>
#include <QString>

#include <optional>

// `quorvane-font diff A B`: two raw fonts compared glyph by glyph, by code
// (or by record number), each read in its own layout, so that a font and
// the same font in columns, or in another cell size, compare as what they
// draw rather than as bytes.

// One font compared: its file, order, layout and header.
struct DiffSide
{
    QString path;
    CodeOrder order = CodeOrder::byRecordNumber();
    RecordLayout layout;
    qint64 headerBytes = 0;
};

struct DiffOptions
{
    DiffSide a;
    DiffSide b;
    QByteArray charset;       // names the codes' characters in the report; empty: A's encoding's
    bool bDescribed = false;  // B's layout was given with its own options
    QString sheetPath;        // a PNG of the differing pairs; empty: none
    int scale = 4;            // the sheet's pixels per dot
};

// What the options need of each other: both sides by code or both by
// record number, the sheet not one of the fonts. A usage ToolError
// otherwise.
void checkDiffOptions(const DiffOptions &options);

// What is compared is named by a key: a code (up to FFFF) in a code
// order; a record number past the order's last code (user rows some
// files carry) is kPastCodes + the record number, and so is every record
// number in record order.
constexpr qint32 kPastCodes = 0x10000;

// A code (or record number) whose glyphs differ, and by how many dots.
struct GlyphDifference
{
    qint32 key;
    qint32 recordA;
    qint32 recordB;
    qint64 dots;
};

struct DiffResult
{
    QList<GlyphDifference> differing;
    QList<qint32> onlyInA;  // codes or record numbers
    QList<qint32> onlyInB;
    qint64 compared = 0;    // held by both
    qint64 differingDots = 0;
    bool same() const { return differing.isEmpty() && onlyInA.isEmpty() && onlyInB.isEmpty(); }
};

// Compares the fonts (and draws the sheet); a ToolError when a font cannot
// be read, when fonts of one set of options do not read as one cell size
// (the file sizes give it away), or when the sheet cannot be written.
DiffResult runDiff(const DiffOptions &options);

// Each difference a line, then the summary.
QString diffText(const DiffOptions &options, const DiffResult &result);

#endif
