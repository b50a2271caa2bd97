#ifndef QUORVANE_CODERUNS_H
#define QUORVANE_CODERUNS_H

#include <QList>

// A font's characters found by code point in a table of runs: a run is
// code points that follow each other held in records that follow each
// other, so that a font in Unicode order is one run, and one in GB2312
// order a run for each stretch where its order and Unicode's agree (the
// full-width ASCII, the kana) and one for each hanzi, which GB2312 orders
// by reading. Sorted by code point, a run is found by binary search.

struct CodeRun
{
    char32_t first = 0;  // its first code point
    qint64 record = 0;   // the record of that code point
    qint64 length = 0;   // code points, >= 1
};

struct CodeRecord
{
    char32_t codePoint;
    qint64 record;
};

// The runs of `glyphs` (in any order; of a code point given twice, the
// first given is kept), none longer than `longest`.
QList<CodeRun> codeRuns(QList<CodeRecord> glyphs, qint64 longest);

#endif
