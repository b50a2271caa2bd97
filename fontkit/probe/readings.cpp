#include "probe/readings.h"

#include "probe/references.h"

#include <algorithm>

namespace {

// How unusual a reading is, in steps: a layout other than the viewer's,
// a header, part of a code table, zones, a cell that is not square.
// Equally good readings are told apart by it.
int unusualness(const ProbeGuess &guess)
{
    const RecordLayout &layout = guess.layout;
    int steps = 0;
    steps += layout.scan == Scan::Rows ? 0 : 1;
    steps += layout.bitOrder == BitOrder::MsbFirst ? 0 : 1;
    steps += layout.inkIsOne ? 0 : 1;
    steps += guess.headerBytes == 0 ? 0 : 2;
    steps += guess.firstOrdinal == 0 ? 0 : 1;
    steps += layout.width == layout.height || !guess.encoding ? 0 : 2;
    return steps;
}

// What one step of unusualness costs: enough to tell readings of equal
// score apart, far less than what one reference more recognised adds.
constexpr double kUnusualStepCost = 0.001;

// Stray bytes are the exception: of two readings that show the same
// glyphs a line apart, the one with none, or with a trailer rather than
// a header, is the file.
constexpr double kHeaderPrior = 0.02;
constexpr double kTrailerPrior = 0.01;

} // namespace

ProbeGuess readingOf(const Alignment &alignment, qint64 fileSize)
{
    ProbeGuess guess;
    guess.layout = alignment.packing.layout;
    const qsizetype size = guess.recordSize();
    qint64 headerRecords = qMax<qint64>(0, -alignment.offset);
    // A few records before a code where files usually start are a header
    // of whole records, not codes the file begins with; a file that
    // starts at such a code has none, and a header leaves records after it.
    const std::vector<qint64> firsts = usualFirstOrdinals(alignment.order);
    const bool startsUsually = std::find(firsts.begin(), firsts.end(), alignment.offset) != firsts.end();
    for (qint64 first : firsts) {
        const qint64 header = alignment.packing.phase + (first - alignment.offset) * size;
        if (!startsUsually && first > alignment.offset && header <= kMaxHeaderBytes && header + size <= fileSize
            && headerRecords == 0)
            headerRecords = first - alignment.offset;
    }
    guess.headerBytes = alignment.packing.phase + headerRecords * size;
    guess.records = qMax<qint64>(0, (fileSize - guess.headerBytes) / size);
    guess.trailerBytes = fileSize - guess.headerBytes - guess.records * size;
    guess.firstOrdinal = alignment.offset + headerRecords;
    guess.encoding = alignment.order.encoding();
    const qint64 split = alignment.split - headerRecords;
    if (alignment.split >= 0 && split > 0 && split < guess.records) {
        guess.segments.push_back({0, split, guess.firstOrdinal});
        guess.segments.push_back({split, guess.records - split, alignment.split + alignment.laterOffset});
    }
    // UNICODE's first 256 codes are a single-byte font's.
    if (guess.encoding && !guess.encoding->charset && guess.segments.empty()
        && guess.firstOrdinal + guess.records <= kSingleByteCodes)
        guess.encoding = nullptr;
    guess.score = alignment.score;
    guess.compared = alignment.compared;
    guess.byReference = true;
    return guess;
}


double rankingKey(const ProbeGuess &reading)
{
    return reading.score - kUnusualStepCost * unusualness(reading) - (reading.headerBytes > 0 ? kHeaderPrior : 0)
        - (reading.trailerBytes > 0 ? kTrailerPrior : 0);
}

void rankReadings(std::vector<ProbeGuess> &readings)
{
    std::stable_sort(readings.begin(), readings.end(),
                     [](const ProbeGuess &a, const ProbeGuess &b) { return rankingKey(a) > rankingKey(b); });
}

void rankAlignments(std::vector<Alignment> &alignments, qint64 fileSize)
{
    std::vector<std::pair<double, size_t>> keys;
    keys.reserve(alignments.size());
    for (size_t i = 0; i < alignments.size(); ++i)
        keys.push_back({rankingKey(readingOf(alignments[i], fileSize)), i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<Alignment> ranked;
    ranked.reserve(alignments.size());
    for (const auto &[key, i] : keys)
        ranked.push_back(std::move(alignments[i]));
    alignments = std::move(ranked);
}
