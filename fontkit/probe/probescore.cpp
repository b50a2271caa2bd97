#include "probe/probescore.h"

#include <bit>

// GCC only: clang 14 does not give the cloned function its plain name.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUORVANE_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define QUORVANE_POPCOUNT_CLONES
#endif

ComparableGlyph::ComparableGlyph(const DotRows &glyph)
    : dots(glyph), grownDots(glyph.grown()), ink(glyph.inkCount())
{
}

bool ComparableGlyph::isBlankOrFull() const
{
    return ink == 0 || ink == dots.width() * dots.height();
}

namespace {

// Ink of `glyph` (moved by dx, dy) near ink of `reference`, and the other
// way round.
struct Overlap
{
    int glyphNear = 0;
    int referenceNear = 0;
};

inline Overlap overlapAt(const ComparableGlyph &glyph, const ComparableGlyph &reference, int dx, int dy)
{
    Overlap overlap;
    for (int y = 0; y < reference.dots.height(); ++y) {
        overlap.glyphNear += std::popcount(glyph.dots.shiftedRow(y, dx, dy) & reference.grownDots.row(y));
        overlap.referenceNear += std::popcount(glyph.grownDots.shiftedRow(y, dx, dy) & reference.dots.row(y));
    }
    return overlap;
}

} // namespace

int maxShift(int side)
{
    return qBound(1, side / 8, 3);
}

// Most of the probe's time is this function's bit counts: where the
// processor counts bits in one instruction, a copy built for it is used.
QUORVANE_POPCOUNT_CLONES
double glyphSimilarity(const ComparableGlyph &glyph, const ComparableGlyph &reference)
{
    if (glyph.ink == 0 || reference.ink == 0)
        return 0;
    const int acrossShift = maxShift(reference.dots.width());
    const int downShift = maxShift(reference.dots.height());
    double best = 0;
    for (int dy = -downShift; dy <= downShift; ++dy) {
        for (int dx = -acrossShift; dx <= acrossShift; ++dx) {
            const Overlap overlap = overlapAt(glyph, reference, dx, dy);
            const double precision = double(overlap.glyphNear) / glyph.ink;
            const double recall = double(overlap.referenceNear) / reference.ink;
            if (precision + recall > 0)
                best = qMax(best, 2 * precision * recall / (precision + recall));
        }
    }
    return best;
}

QUORVANE_POPCOUNT_CLONES
double smoothness(const DotRows &glyph)
{
    const int width = glyph.width();
    const int height = glyph.height();
    const int cells = width * height;
    const int pairs = (width - 1) * height + width * (height - 1);
    if (cells == 0 || pairs <= 0)
        return 0;
    const quint64 rowMask = width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
    const quint64 pairMask = rowMask >> 1;
    int agreeing = 0;
    for (int y = 0; y < height; ++y) {
        const quint64 row = glyph.row(y);
        agreeing += std::popcount(~(row ^ (row >> 1)) & pairMask);
        if (y + 1 < height)
            agreeing += std::popcount(~(row ^ glyph.row(y + 1)) & rowMask);
    }
    const double density = double(glyph.inkCount()) / cells;
    const double chance = density * density + (1 - density) * (1 - density);
    if (chance >= 1)
        return 0;
    return (double(agreeing) / pairs - chance) / (1 - chance);
}
