#include "probe/probescore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

inline quint64 movedAcross(quint64 row, int dx, quint64 widthMask)
{
    return (dx >= 0 ? row << dx : row >> -dx) & widthMask;
}

// The share of ink near ink at one shift, as counts: the glyph's dots near
// the reference's and the reference's near the glyph's.
struct NearCounts
{
    qint64 glyph = 0;
    qint64 reference = 0;
    double mean = 0;  // the harmonic mean of the best shift, once known
};

// Whether one shift's harmonic mean, 2 g r / (g R + r G) for counts g and
// r of inks G and R, is above another's: compared exactly, as integers,
// so that no division is made per shift.
bool matchesBetter(NearCounts a, NearCounts b, qint64 glyphInk, qint64 referenceInk)
{
    const qint64 aMean = 2 * a.glyph * a.reference;
    const qint64 bMean = 2 * b.glyph * b.reference;
    const qint64 aWeight = a.glyph * referenceInk + a.reference * glyphInk;
    const qint64 bWeight = b.glyph * referenceInk + b.reference * glyphInk;
    if (aWeight == 0)
        return false;
    if (bWeight == 0)
        return aMean > 0;
    return aMean * bWeight > bMean * aWeight;
}

double harmonicMean(NearCounts counts, int glyphInk, int referenceInk)
{
    const double precision = double(counts.glyph) / glyphInk;
    const double recall = double(counts.reference) / referenceInk;
    return precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
}

} // namespace

int maxShift(int side)
{
    return qBound(1, side / 8, kLargestShift);
}

namespace {

// Rows of a glyph side by side in one array, as narrow as its cell allows
// (a byte a row up to 8 dots, two bytes up to 16, ...), with room after
// them for the words the last rows are read in.
template<typename Lane>
using LaneRows = std::array<Lane, DotRows::kMaxSide + 2 * kLargestShift + sizeof(quint64)>;

// The 64 bits of rows from `at` on: 8 / sizeof(Lane) rows at once.
template<typename Lane>
Q_ALWAYS_INLINE quint64 wordAt(const LaneRows<Lane> &rows, int at)
{
    quint64 word;
    std::memcpy(&word, rows.data() + at, sizeof word);
    return word;
}

// The bit counts of glyphSimilarity, several rows to a word where the cell
// is narrow: a row moved down by dy is the same lanes read from dy rows
// further on, and the lanes past the reference's inked rows are blank on
// its side, so they count nothing.
template<typename Lane>
Q_ALWAYS_INLINE NearCounts nearestCounts(const ComparableGlyph &glyph, const ComparableGlyph &reference, int acrossShift,
                         int downShift)
{
    constexpr int kPerWord = int(sizeof(quint64) / sizeof(Lane));
    const int from = reference.inkedFrom;
    const int rows = reference.inkedTo - from + 1;
    const int words = (rows + kPerWord - 1) / kPerWord;
    LaneRows<Lane> referenceDots;
    LaneRows<Lane> referenceGrown;
    for (int y = 0; y < words * kPerWord; ++y) {
        referenceDots[size_t(y)] = y < rows ? Lane(reference.dots.row(from + y)) : 0;
        referenceGrown[size_t(y)] = y < rows ? Lane(reference.grownDots.row(from + y)) : 0;
    }
    // The glyph's rows from - downShift on, moved across: the one moved
    // down by dy onto the reference's row from + y is at y + downShift - dy.
    const int count = rows + 2 * downShift;
    const int width = glyph.dots.width();
    const quint64 widthMask = width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
    LaneRows<Lane> dots;
    LaneRows<Lane> grown;
    std::fill(dots.begin() + count, dots.end(), Lane(0));
    std::fill(grown.begin() + count, grown.end(), Lane(0));
    NearCounts best;
    const int glyphInk = glyph.ink;
    const int referenceInk = reference.ink;
    double bestMean = 0;
    for (int dx = -acrossShift; dx <= acrossShift; ++dx) {
        for (int i = 0; i < count; ++i) {
            dots[size_t(i)] = Lane(movedAcross(glyph.dots.row(from - downShift + i), dx, widthMask));
            grown[size_t(i)] = Lane(movedAcross(glyph.grownDots.row(from - downShift + i), dx, widthMask));
        }
        for (int dy = -downShift; dy <= downShift; ++dy) {
            const int moved = downShift - dy;
            NearCounts near;
            for (int w = 0; w < words; ++w) {
                const int at = w * kPerWord;
                near.glyph += std::popcount(wordAt(dots, moved + at) & wordAt(referenceGrown, at));
                near.reference += std::popcount(wordAt(grown, moved + at) & wordAt(referenceDots, at));
            }
            // Ties are worked out too, so that the best is the same value
            // whichever of equal shifts comes first.
            if (!matchesBetter(best, near, glyphInk, referenceInk)) {
                best = near;
                bestMean = qMax(bestMean, harmonicMean(near, glyphInk, referenceInk));
            }
        }
    }
    best.mean = bestMean;
    return best;
}

} // namespace

// Most of the probe's time is this function's bit counts. Only the rows
// where the reference's grown dots have ink can add to either count; the
// glyph's rows are moved across once per shift, not once per row compared,
// and rows of a narrow cell are counted several to a word.
QUORVANE_POPCOUNT_CLONES
double glyphSimilarity(const ComparableGlyph &glyph, const ComparableGlyph &reference)
{
    if (glyph.ink == 0 || reference.ink == 0)
        return 0;
    const int acrossShift = maxShift(reference.dots.width());
    const int downShift = maxShift(reference.dots.height());
    const int width = qMax(glyph.dots.width(), reference.dots.width());
    if (width <= 8)
        return nearestCounts<quint8>(glyph, reference, acrossShift, downShift).mean;
    if (width <= 16)
        return nearestCounts<quint16>(glyph, reference, acrossShift, downShift).mean;
    if (width <= 32)
        return nearestCounts<quint32>(glyph, reference, acrossShift, downShift).mean;
    return nearestCounts<quint64>(glyph, reference, acrossShift, downShift).mean;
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
