#ifndef QUORVANE_PROBE_H
#define QUORVANE_PROBE_H

#include "probecandidates.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

class ReferenceGlyphs;

// Guessing what an unknown raw font file is: its cell, record size, code
// order, first code, header and layout, ranked by how well records read
// that way match reference glyphs of the same characters, or, with no
// reference font, by how much they look like strokes at all.

struct ProbeGuess
{
    Placement placement;
    RecordLayout layout;
    double score = 0;       // what the ranking is by; about 0 for noise
    double confidence = 0;  // 0 to 1
    int compared = 0;       // sample records compared with a reference glyph
    int recognised = 0;     // of them, those nearer their own character than any other
    bool byReference = false;  // false: judged by smoothness alone
};

struct ProbeResult
{
    qsizetype fileSize = 0;
    std::vector<ProbeGuess> guesses;  // best first
    bool confident = false;           // the first guess can be trusted
    QString referenceName;            // the font compared with; empty: none
};

// How many guesses a result lists at most.
constexpr int kMaxGuesses = 5;

// Probes the bytes of a font file. `reference` may be nullptr: then only
// smoothness judges, and the code order is a guess from the size alone.
ProbeResult probeFont(QByteArrayView data, ReferenceGlyphs *reference);

#endif
