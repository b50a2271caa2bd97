#ifndef QUORVANE_PROBESCORE_H
#define QUORVANE_PROBESCORE_H

#include "probe/dotrows.h"

// How much an unpacked record looks like a glyph: against a reference
// glyph of the same character, or, with no reference, by itself.

// A glyph ready to be compared: its dots, the same grown by one dot, and
// its ink count, computed once.
struct ComparableGlyph
{
    DotRows dots;
    DotRows grownDots;
    int ink = 0;
    // The rows the grown dots ink, first and last (none: last < first).
    int inkedFrom = 0;
    int inkedTo = -1;

    ComparableGlyph() = default;
    explicit ComparableGlyph(const DotRows &glyph);

    // Nothing to compare: no ink, or ink everywhere.
    bool isBlankOrFull() const;
};

// How far apart the same character may sit in two fonts whose cells are
// `side` dots across: an eighth of it, at least 1 and at most 3 dots.
int maxShift(int side);

// 0 to 1: how well `glyph` matches `reference` (same cell size), allowing
// each dot to be one dot off and the whole glyph to sit up to maxShift()
// dots away across and down. It is the harmonic mean of the share of the glyph's ink near
// the reference's and the share of the reference's ink near the glyph's,
// at the best shift. Two blank glyphs, or any blank one, give 0: a
// missing glyph says nothing.
double glyphSimilarity(const ComparableGlyph &glyph, const ComparableGlyph &reference);

// How much more neighbouring dots agree than dots of the same ink density
// at random would: 0 for noise, near 1 for the broad strokes of writing,
// negative for a checkerboard. Records read with the wrong size or scan
// come out as noise. A blank or full glyph gives 0.
double smoothness(const DotRows &glyph);

#endif
