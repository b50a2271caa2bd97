#include "probe/probescore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#endif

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

// The share of ink near ink at one shift, as counts: the glyph's dots near
// the reference's and the reference's near the glyph's.
struct NearCounts
{
    qint64 glyph = 0;
    qint64 reference = 0;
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

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// Where the processor counts the bits of eight words in one instruction,
// long glyphs (many words a shift) are counted eight words at a time.
constexpr int kWideFromWords = 4;

bool countsWide()
{
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
    }();
    return wide;
}

// The sum of eight words: halves added to halves.
__attribute__((target("avx512f")))
quint64 sumOfWords(__m512i words)
{
    const __m256i half = _mm256_add_epi64(_mm512_maskz_extracti64x4_epi64(0xF, words, 0),
                                          _mm512_maskz_extracti64x4_epi64(0xF, words, 1));
    const __m128i quarter = _mm_add_epi64(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1));
    return quint64(_mm_cvtsi128_si64(quarter)) + quint64(_mm_extract_epi64(quarter, 1));
}

// The counts of every down shift at one across shift: the glyph's words
// `moved` lanes on against the reference's, eight at a time. Both counts
// of a shift are summed at once, the glyph's in the low half of each word
// and the reference's in the high half (neither reaches 2^32: a glyph has
// 4,096 dots at most).
__attribute__((target("avx512f,avx512vpopcntdq")))
void countDownShiftsWide(const char *dots, const char *grown, const char *referenceDots, const char *referenceGrown,
                         int words, int laneBytes, int downShift, NearCounts *counts)
{
    for (int dy = -downShift; dy <= downShift; ++dy) {
        const int moved = (downShift - dy) * laneBytes;
        __m512i both = _mm512_setzero_si512();
        for (int w = 0; w < words; w += 8) {
            const __mmask8 mask = words - w >= 8 ? __mmask8(0xFF) : __mmask8((1u << (words - w)) - 1);
            const int at = w * int(sizeof(quint64));
            const __m512i glyphDots = _mm512_maskz_loadu_epi64(mask, dots + moved + at);
            const __m512i glyphGrown = _mm512_maskz_loadu_epi64(mask, grown + moved + at);
            const __m512i onGrown = _mm512_and_si512(glyphDots, _mm512_maskz_loadu_epi64(mask, referenceGrown + at));
            const __m512i onDots = _mm512_and_si512(glyphGrown, _mm512_maskz_loadu_epi64(mask, referenceDots + at));
            both = _mm512_add_epi64(both, _mm512_popcnt_epi64(onGrown));
            both = _mm512_add_epi64(both, _mm512_maskz_slli_epi64(0xFF, _mm512_popcnt_epi64(onDots), 32));
        }
        const quint64 sum = sumOfWords(both);
        counts[dy + downShift] = {qint64(sum & 0xFFFFFFFFu), qint64(sum >> 32)};
    }
}
#else
constexpr int kWideFromWords = 0;
bool countsWide() { return false; }
void countDownShiftsWide(const char *, const char *, const char *, const char *, int, int, int, NearCounts *) {}
#endif

// The counts of every down shift at one across shift, a word at a time.
template<typename Lane>
Q_ALWAYS_INLINE void countDownShifts(const LaneRows<Lane> &dots, const LaneRows<Lane> &grown,
                                     const LaneRows<Lane> &referenceDots, const LaneRows<Lane> &referenceGrown,
                                     int words, int downShift, NearCounts *counts)
{
    constexpr int kPerWord = int(sizeof(quint64) / sizeof(Lane));
    if (words >= kWideFromWords && countsWide()) {
        countDownShiftsWide(reinterpret_cast<const char *>(dots.data()), reinterpret_cast<const char *>(grown.data()),
                            reinterpret_cast<const char *>(referenceDots.data()),
                            reinterpret_cast<const char *>(referenceGrown.data()), words, int(sizeof(Lane)), downShift,
                            counts);
        return;
    }
    for (int dy = -downShift; dy <= downShift; ++dy) {
        const int moved = downShift - dy;
        NearCounts near;
        for (int w = 0; w < words; ++w) {
            const int at = w * kPerWord;
            near.glyph += std::popcount(wordAt(dots, moved + at) & wordAt(referenceGrown, at));
            near.reference += std::popcount(wordAt(grown, moved + at) & wordAt(referenceDots, at));
        }
        counts[dy + downShift] = near;
    }
}

// The bit counts of glyphSimilarity, several rows to a word where the cell
// is narrow: a row moved down by dy is the same lanes read from dy rows
// further on, and the lanes past the reference's inked rows are blank on
// its side, so they count nothing.
template<typename Lane>
Q_ALWAYS_INLINE double bestHarmonicMean(const ComparableGlyph &glyph, const ComparableGlyph &reference, int acrossShift,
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
    LaneRows<Lane> glyphDots;
    LaneRows<Lane> glyphGrown;
    for (int i = 0; i < count; ++i) {
        glyphDots[size_t(i)] = Lane(glyph.dots.row(from - downShift + i) & widthMask);
        glyphGrown[size_t(i)] = Lane(glyph.grownDots.row(from - downShift + i) & widthMask);
    }
    LaneRows<Lane> dots;
    LaneRows<Lane> grown;
    std::fill(dots.begin() + count, dots.end(), Lane(0));
    std::fill(grown.begin() + count, grown.end(), Lane(0));
    NearCounts best;
    double bestMean = 0;
    std::array<NearCounts, 2 * kLargestShift + 1> shifts;
    const Lane mask = Lane(widthMask);
    for (int dx = -acrossShift; dx <= acrossShift; ++dx) {
        // Dots moved past the cell's right edge are masked away.
        if (dx >= 0) {
            for (int i = 0; i < count; ++i) {
                dots[size_t(i)] = Lane(glyphDots[size_t(i)] << dx) & mask;
                grown[size_t(i)] = Lane(glyphGrown[size_t(i)] << dx) & mask;
            }
        } else {
            for (int i = 0; i < count; ++i) {
                dots[size_t(i)] = Lane(glyphDots[size_t(i)] >> -dx);
                grown[size_t(i)] = Lane(glyphGrown[size_t(i)] >> -dx);
            }
        }
        countDownShifts(dots, grown, referenceDots, referenceGrown, words, downShift, shifts.data());
        // Ties are worked out too, so that the best is the same value
        // whichever of equal shifts comes first.
        for (int i = 0; i <= 2 * downShift; ++i) {
            if (!matchesBetter(best, shifts[size_t(i)], glyph.ink, reference.ink)) {
                best = shifts[size_t(i)];
                bestMean = qMax(bestMean, harmonicMean(best, glyph.ink, reference.ink));
            }
        }
    }
    return bestMean;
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
        return bestHarmonicMean<quint8>(glyph, reference, acrossShift, downShift);
    if (width <= 16)
        return bestHarmonicMean<quint16>(glyph, reference, acrossShift, downShift);
    if (width <= 32)
        return bestHarmonicMean<quint32>(glyph, reference, acrossShift, downShift);
    return bestHarmonicMean<quint64>(glyph, reference, acrossShift, downShift);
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
