#include "probe/recordsizes.h"

#include "probe/bytesource.h"
#include "probe/packings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

// Longest record: a 64 x 64 cell.
constexpr qsizetype kMaxRecord = 512;
// Below this share of variance explained, nothing repeats: random bytes
// give a tenth of it, the fonts tried at least six times as much.
constexpr double kMinExplained = 0.005;
// What a period explains of random bytes varies by chance, the more so
// the more phases it has and the fewer bytes there are: a period counts
// only when it explains this many standard deviations of that chance
// more, and the file repeats at all when one explains twice as many.
// Random bytes come to about 4 at most over all the periods tried; fonts,
// even of a few dozen records, to 20 and more.
constexpr double kMinSignificance = 5;
constexpr double kRepeatsSignificance = 10;
// A period is only tried when the sample holds this many records of it.
constexpr qsizetype kMinRecordsSeen = 16;
// Periods within this share of the best are as good; the smallest of them
// is the record (a period's multiples explain as much).
constexpr double kAsGood = 0.85;
// A multiple of a candidate must explain this much more to be tried.
constexpr double kWholeGain = 1.1;
// Divisors of a candidate that explain at least this share of the best
// are tried too.
constexpr double kDivisorShare = 0.5;
// Other periods are tried when they explain this share of the best.
constexpr double kOthersShare = 0.3;
constexpr size_t kMaxCandidates = 5;
// Glyphs leave lines and parts of lines blank, so a font has many bytes
// that are all paper (0x00, or 0xFF where ink is 0): the fonts tried have
// at least 7 % of them, and random bytes 0.8 %. Text, hexadecimal dumps
// and numbers have none at all, yet repeat at their line lengths; below
// this share a file is no font, whatever repeats in it.
constexpr double kMinBlankShare = 0.005;
// A font's records differ from one another: where a file repeats at a
// period with this share of its inked bytes the same as a period later,
// it is one record (or one run of bytes) over and over, no font.
constexpr double kExactRepeatShare = 0.99;

// Whether records of a size can be read in any layout at all, worked out
// once for every size a period may have: each window of a file looked at
// for sections asks it of every period.
bool hasLayouts(qsizetype size)
{
    static const std::array<bool, kMaxRecord + 1> bySize = [] {
        std::array<bool, kMaxRecord + 1> table{};
        for (qsizetype each = 0; each <= kMaxRecord; ++each)
            table[size_t(each)] = !layoutsForRecordSize(each).empty();
        return table;
    }();
    return size >= 0 && size <= kMaxRecord ? bySize[size_t(size)] : !layoutsForRecordSize(size).empty();
}

struct Sample
{
    std::vector<quint8> ink;  // set bits of each byte looked at
    struct Chunk
    {
        qint64 start;  // in the file
        size_t first;  // in `ink`
        size_t length;
    };
    std::vector<Chunk> chunks;
};

void addChunk(Sample &sample, const RecordReader &reader, qint64 start, qint64 length)
{
    const QByteArrayView bytes = reader.bytes(start, length);
    sample.chunks.push_back({start, sample.ink.size(), size_t(bytes.size())});
    for (qsizetype i = 0; i < bytes.size(); ++i)
        sample.ink.push_back(quint8(std::popcount(quint8(bytes[i]))));
}

Sample takeSample(const RecordReader &reader)
{
    Sample sample;
    for (const SampleChunk &chunk : sampleChunks(reader.fileSize()))
        addChunk(sample, reader, chunk.start, chunk.length);
    return sample;
}

bool hasBlankBytes(const Sample &sample)
{
    const auto blank = std::count_if(sample.ink.begin(), sample.ink.end(), [](quint8 ink) { return ink == 0 || ink == 8; });
    return double(blank) >= kMinBlankShare * double(sample.ink.size());
}

// Whether the sample repeats at `period` all but exactly. Bytes that are
// paper on both sides say nothing (a sparse font is mostly blank records).
bool repeatsExactly(const Sample &sample, qsizetype period)
{
    qint64 compared = 0;
    qint64 same = 0;
    for (const Sample::Chunk &chunk : sample.chunks) {
        for (size_t i = chunk.first; i + size_t(period) < chunk.first + chunk.length; ++i) {
            const quint8 ink = sample.ink[i];
            const quint8 later = sample.ink[i + size_t(period)];
            if (ink == later && (ink == 0 || ink == 8))
                continue;
            ++compared;
            same += ink == later ? 1 : 0;
        }
    }
    return compared > 0 && double(same) >= kExactRepeatShare * double(compared);
}

struct Explained
{
    double share = 0;
    double significance = 0;  // standard deviations of chance beyond it
};

// The share of the variance that the mean of each phase explains, less
// what it explains of noise: (P - 1) / (N - 1) on average, with a
// standard deviation of sqrt(2 (P - 1)) / (N - 1).
Explained explainedShare(const Sample &sample, qsizetype period, double mean, double total)
{
    // Whole records' bytes are added to the phases' sums side by side:
    // integers, so the sums are exact and the same in any order.
    std::vector<qint32> sums(size_t(period), 0);
    std::vector<qint32> counts(size_t(period), 0);
    for (const Sample::Chunk &chunk : sample.chunks) {
        const quint8 *ink = sample.ink.data() + chunk.first;
        const size_t length = chunk.length;
        size_t phase = size_t(chunk.start % period);
        size_t at = 0;
        while (at < length) {
            const size_t run = qMin(length - at, size_t(period) - phase);
            for (size_t i = 0; i < run; ++i) {
                sums[phase + i] += ink[at + i];
                ++counts[phase + i];
            }
            at += run;
            phase = 0;
        }
    }
    double between = 0;
    for (size_t phase = 0; phase < size_t(period); ++phase) {
        if (counts[phase] > 0) {
            const double deviation = double(sums[phase]) / counts[phase] - mean;
            between += counts[phase] * deviation * deviation;
        }
    }
    const double bytes = double(sample.ink.size() - 1);
    const double chance = double(period - 1) / bytes;
    const double beyond = between / total - chance;
    return {beyond / (1 - chance), beyond / (std::sqrt(2.0 * double(period - 1)) / bytes)};
}

// What each period explains of the sample's ink, 0 where it is no more
// than chance; `best` is the most any explains, `repeats` whether the
// file repeats at all.
struct Periods
{
    std::vector<double> explained;  // by period, from 0
    double best = 0;
    bool repeats = false;
};

Periods explainedByPeriod(const Sample &sample)
{
    Periods periods;
    const qsizetype n = qsizetype(sample.ink.size());
    double sum = 0;
    for (quint8 ink : sample.ink)
        sum += ink;
    const double mean = sum / n;
    double total = 0;
    for (quint8 ink : sample.ink)
        total += (ink - mean) * (ink - mean);
    if (total <= 0)
        return periods;
    const qsizetype longest = qMin(kMaxRecord, n / kMinRecordsSeen);
    periods.explained.assign(size_t(longest + 1), 0);
    double mostSignificant = 0;
    for (qsizetype period = 2; period <= longest; ++period) {
        if (!hasLayouts(period))
            continue;
        const Explained share = explainedShare(sample, period, mean, total);
        mostSignificant = qMax(mostSignificant, share.significance);
        if (share.significance < kMinSignificance)
            continue;
        periods.explained[size_t(period)] = share.share;
        periods.best = qMax(periods.best, share.share);
    }
    periods.repeats = periods.best >= kMinExplained && mostSignificant >= kRepeatsSignificance;
    return periods;
}

// The candidates in the order they are tried, at most kMaxCandidates.
class Candidates
{
public:
    explicit Candidates(const Periods &periods) : m_periods(periods) {}

    void add(qsizetype size)
    {
        const bool seen = std::any_of(m_list.begin(), m_list.end(),
                                      [&](const SizeCandidate &c) { return c.recordSize == size; });
        if (!seen && m_list.size() < kMaxCandidates)
            m_list.push_back({size, explained(size)});
    }
    bool isMultipleOfOne(qsizetype period) const
    {
        return std::any_of(m_list.begin(), m_list.end(), [&](const SizeCandidate &c) { return period % c.recordSize == 0; });
    }
    double explained(qsizetype period) const { return m_periods.explained[size_t(period)]; }
    qsizetype longest() const { return qsizetype(m_periods.explained.size()) - 1; }
    const std::vector<SizeCandidate> &list() const { return m_list; }

private:
    const Periods &m_periods;
    std::vector<SizeCandidate> m_list;
};

// A multiple of the first candidate that explains clearly more: a record
// made of alike parts (the bands of a band scan) repeats at its parts'
// size. Then the double, always: two alike halves (the two bands of a
// 16-dot cell) explain no more than one.
void addWholesOfFirst(Candidates &candidates)
{
    const qsizetype part = candidates.list().front().recordSize;
    const qsizetype longest = candidates.longest();
    double most = 0;
    for (qsizetype multiple = 2 * part; multiple <= longest; multiple += part)
        most = qMax(most, candidates.explained(multiple));
    qsizetype whole = 0;
    for (qsizetype multiple = 2 * part; multiple <= longest && whole == 0; multiple += part) {
        if (candidates.explained(multiple) >= kWholeGain * candidates.explained(part)
            && candidates.explained(multiple) >= kAsGood * most)
            whole = multiple;
    }
    if (whole > 0)
        candidates.add(whole);
    if (2 * part <= longest && hasLayouts(2 * part))
        candidates.add(2 * part);
}

std::vector<SizeCandidate> chooseCandidates(const Periods &periods)
{
    Candidates candidates(periods);
    const qsizetype longest = candidates.longest();
    std::vector<qsizetype> ranked;
    for (qsizetype period = 2; period <= longest; ++period) {
        if (candidates.explained(period) > 0)
            ranked.push_back(period);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](qsizetype a, qsizetype b) { return candidates.explained(a) > candidates.explained(b); });
    // The smallest period as good as the best.
    for (qsizetype period = 2; period <= longest; ++period) {
        if (candidates.explained(period) >= kAsGood * periods.best) {
            candidates.add(period);
            break;
        }
    }
    // The best itself: a record whose two halves look alike (two bands
    // of a band scan) makes half its size nearly as good.
    if (!ranked.empty())
        candidates.add(ranked.front());
    if (!candidates.list().empty())
        addWholesOfFirst(candidates);
    // Divisors of each candidate that explain much.
    for (size_t i = 0; i < candidates.list().size(); ++i) {
        const qsizetype size = candidates.list()[i].recordSize;
        for (qsizetype divisor = size / 2; divisor >= 2; --divisor) {
            if (size % divisor == 0 && candidates.explained(divisor) >= kDivisorShare * periods.best)
                candidates.add(divisor);
        }
    }
    // The next best periods that are no multiple of a candidate.
    for (qsizetype period : ranked) {
        if (!candidates.isMultipleOfOne(period) && candidates.explained(period) >= kOthersShare * periods.best)
            candidates.add(period);
    }
    return candidates.list();
}

} // namespace

std::vector<SizeCandidate> recordSizeCandidates(const RecordReader &reader)
{
    const Sample sample = takeSample(reader);
    if (qsizetype(sample.ink.size()) < 16 || !hasBlankBytes(sample))
        return {};
    const Periods periods = explainedByPeriod(sample);
    if (!periods.repeats)
        return {};
    std::vector<SizeCandidate> candidates = chooseCandidates(periods);
    if (std::any_of(candidates.begin(), candidates.end(),
                    [&](const SizeCandidate &c) { return repeatsExactly(sample, c.recordSize); }))
        return {};
    return candidates;
}
