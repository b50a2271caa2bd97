#include "probe/probescore.h"

#include <algorithm>
#include <array>
#include <bit>

ComparableGlyph::ComparableGlyph(const DotRows &glyph)
    : dots(glyph), grownDots(glyph.grown()), ink(glyph.inkCount())
{
    for (int y = 0; y < grownDots.height(); ++y) {
        if (grownDots.row(y) != 0) {
            inkedFrom = inkedTo < inkedFrom ? y : inkedFrom;
            inkedTo = y;
        }
    }
}

bool ComparableGlyph::isBlankOrFull() const
{
    return ink == 0 || ink == dots.width() * dots.height();
}

namespace {

constexpr int kLargestShift = 3;

// A glyph's rows with blank ones above and below, so that a row moved
// down or up by any shift is one read, with no test of the edges.
struct PaddedRows
{
    std::array<quint64, DotRows::kMaxSide + 2 * kLargestShift> rows{};

    explicit PaddedRows(const DotRows &dots)
    {
        std::copy(dots.rows(), dots.rows() + dots.height(), rows.begin() + kLargestShift);
    }
    // The rows of the glyph moved down by dy, from row 0.
    const quint64 *movedDown(int dy) const { return rows.data() + kLargestShift - dy; }
};

inline quint64 movedAcross(quint64 row, int dx, quint64 widthMask)
{
    return (dx >= 0 ? row << dx : row >> -dx) & widthMask;
}

} // namespace

int maxShift(int side)
{
    return qBound(1, side / 8, kLargestShift);
}

// Most of the probe's time is this function's bit counts. Only the rows
// where the reference's grown dots have ink can add to either count; the
// glyph's rows are moved across once per shift, not once per row compared.
QUORVANE_POPCOUNT_CLONES
double glyphSimilarity(const ComparableGlyph &glyph, const ComparableGlyph &reference)
{
    if (glyph.ink == 0 || reference.ink == 0)
        return 0;
    const int acrossShift = maxShift(reference.dots.width());
    const int downShift = maxShift(reference.dots.height());
    const int width = glyph.dots.width();
    const quint64 widthMask = width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
    const PaddedRows glyphRows(glyph.dots);
    const PaddedRows grownRows(glyph.grownDots);
    const quint64 *referenceDots = reference.dots.rows();
    const quint64 *referenceGrown = reference.grownDots.rows();
    const int from = reference.inkedFrom;
    const int to = reference.inkedTo;
    double best = 0;
    for (int dx = -acrossShift; dx <= acrossShift; ++dx) {
        PaddedRows dots = glyphRows;
        PaddedRows grown = grownRows;
        // The padded rows any down shift reads for the reference's inked rows.
        for (int y = from + kLargestShift - downShift; y <= to + kLargestShift + downShift; ++y) {
            dots.rows[y] = movedAcross(dots.rows[y], dx, widthMask);
            grown.rows[y] = movedAcross(grown.rows[y], dx, widthMask);
        }
        for (int dy = -downShift; dy <= downShift; ++dy) {
            const quint64 *movedDots = dots.movedDown(dy);
            const quint64 *movedGrown = grown.movedDown(dy);
            int glyphNear = 0;
            int referenceNear = 0;
            for (int y = from; y <= to; ++y) {
                glyphNear += std::popcount(movedDots[y] & referenceGrown[y]);
                referenceNear += std::popcount(movedGrown[y] & referenceDots[y]);
            }
            const double precision = double(glyphNear) / glyph.ink;
            const double recall = double(referenceNear) / reference.ink;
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
