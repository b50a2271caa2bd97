#include "probe/alignment.h"

#include "probe/bytesource.h"
#include "probe/dotmap.h"
#include "encodings.h"
#include "model/glyphbitmap.h"
#include "glyphposition.h"
#include "probe/probe.h"
#include "probe/probescore.h"
#include "probe/readings.h"
#include "probe/references.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

// Where single-byte fonts usually start: at code 0, or at the space.
constexpr qint64 kSingleByteStarts[] = {0x00, 0x20};

namespace {

// Records scanned for matches: a longer file is scanned at a stride, as
// a few matches are enough to propose an offset, which is then checked at
// every reference.
constexpr qint64 kScanBudget = 8192;
// A glyph comparison costs about this many scans of a record against a
// reference (a dot product of kFeatureGroups numbers against a comparison
// of two bitmaps at every small shift).
constexpr qint64 kScansPerComparison = 32;
// Ink counts grouped into at most this many numbers per record.
constexpr int kFeatureGroups = 16;
// Records whose ink counts look most like a reference's, per reference.
constexpr int kNearest = 4;
// How much nearer its own character than others a record must be to
// count as a match (glyph similarity runs from 0 to 1).
constexpr double kMatchMargin = 0.12;
// Offsets checked per packing and order, besides the usual ones.
constexpr size_t kProposedOffsets = 4;
// Matches by this margin are clear: a size read with many of them is
// decided.
constexpr double kZoneMargin = 0.3;
// A zone left out must be shown by at least this many references.
constexpr int kMinZoneMatches = 2;

// Whether a file could be read so: a header no longer than headers are,
// and no more codes than a single-byte font has.
bool admissible(const Alignment &alignment, qint64 records)
{
    const qint64 headerRecords = qMax<qint64>(0, -alignment.offset);
    if (alignment.packing.phase + headerRecords * alignment.packing.layout.recordSize() > kMaxHeaderBytes)
        return false;
    return alignment.order.hasCodes() || alignment.offset + records <= kSingleByteCodes;
}


// Whole records from the packing's phase on: counted in 64 bits, as a
// file of tens of GiB holds more than 2^31 of them.
qint64 recordsAfter(const RecordReader &reader, const Packing &packing)
{
    return qMax<qint64>(0, (reader.fileSize() - packing.phase) / packing.layout.recordSize());
}

QByteArrayView recordBytes(const RecordReader &reader, const Packing &packing, qint64 record)
{
    const qsizetype size = packing.layout.recordSize();
    return reader.bytes(packing.phase + record * size, size);
}

int groupsOf(qsizetype recordSize)
{
    return int(qMin<qsizetype>(kFeatureGroups, recordSize));
}

// Ink counts of a record's bytes in groups, centred and scaled to length
// 1; false when the record has too little ink to say anything.
bool featuresOf(QByteArrayView bytes, bool inkIsOne, int groups, float *out)
{
    const qsizetype size = bytes.size();
    std::fill(out, out + groups, 0.0f);
    const quint8 paper = inkIsOne ? 0 : 0xFF;
    for (qsizetype i = 0; i < size; ++i)
        out[i * groups / size] += float(std::popcount(quint8(quint8(bytes[i]) ^ paper)));
    float mean = 0;
    for (int g = 0; g < groups; ++g)
        mean += out[g];
    if (mean < 3)
        return false;
    mean /= float(groups);
    float norm = 0;
    for (int g = 0; g < groups; ++g) {
        out[g] -= mean;
        norm += out[g] * out[g];
    }
    if (norm <= 0)
        return false;
    const float scale = 1.0f / std::sqrt(norm);
    for (int g = 0; g < groups; ++g)
        out[g] *= scale;
    return true;
}

// A reference's features in a layout: its glyph packed as it is and moved
// a dot each way, so that a font drawn a dot off still looks alike.
bool referenceFeatures(const DotRows &dots, const RecordLayout &layout, int groups, float *out)
{
    std::vector<float> sum(size_t(groups), 0);
    std::vector<float> one(size_t(groups), 0);
    const int moves[][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    bool any = false;
    for (const auto &move : moves) {
        GlyphBitmap moved(dots.width(), dots.height());
        for (int y = 0; y < dots.height(); ++y) {
            for (int x = 0; x < dots.width(); ++x) {
                if (dots.dot(x, y))
                    moved.setDot(x + move[0], y + move[1], true);
            }
        }
        RecordLayout packed = layout;
        packed.inkIsOne = true;
        if (featuresOf(packGlyph(moved, packed), true, groups, one.data())) {
            any = true;
            for (int g = 0; g < groups; ++g)
                sum[size_t(g)] += one[size_t(g)];
        }
    }
    if (!any)
        return false;
    std::copy(sum.begin(), sum.end(), out);
    float norm = 0;
    for (int g = 0; g < groups; ++g)
        norm += out[g] * out[g];
    const float scale = norm > 0 ? 1.0f / std::sqrt(norm) : 0;
    for (int g = 0; g < groups; ++g)
        out[g] *= scale;
    return norm > 0;
}

// A value for each pair of a record and a reference character, worked
// out when first asked for. A file of few records keeps them in one table
// (most are asked for); a longer one, of which few are, in a hash.
class PairValues
{
public:
    PairValues(qint64 records, int references) : m_references(references)
    {
        if (records * references <= kDensePairs)
            m_dense.assign(size_t(records) * size_t(references), kUnknown);
    }

    template<typename Work>
    double get(qint64 record, int index, Work work)
    {
        if (!m_dense.empty()) {
            double &value = m_dense[size_t(record) * size_t(m_references) + size_t(index)];
            if (value == kUnknown)
                value = work();
            return value;
        }
        const quint64 key = quint64(record) << 16 | quint64(index);
        const auto found = m_sparse.find(key);
        if (found != m_sparse.end())
            return found->second;
        const double value = work();
        m_sparse.emplace(key, value);
        return value;
    }

private:
    static constexpr qint64 kDensePairs = 1 << 16;
    static constexpr double kUnknown = HUGE_VAL;  // no value is infinite
    int m_references;
    std::vector<double> m_dense;
    std::unordered_map<quint64, double> m_sparse;
};

// The lead of records over others as a reference character's glyph: the
// record's similarity to its own, less its mean similarity to two others.
// Worked out once per record and character of a packing, whatever order
// or offset asks.
class PackingJudge
{
public:
    PackingJudge(const RecordReader &reader, const Packing &packing, ReferenceGlyphs &reference, qint64 &work)
        : m_reader(reader), m_packing(packing), m_reference(reference), m_work(work), m_map(dotMapFor(packing.layout)),
          m_margins(recordsAfter(reader, packing), int(referenceCharacters().size())),
          m_similarities(recordsAfter(reader, packing), int(referenceCharacters().size()))
    {
    }

    qint64 fileSize() const { return m_reader.fileSize(); }

    const Packing &packing() const { return m_packing; }

    const ComparableGlyph &glyphOf(int index)
    {
        const RecordLayout &layout = m_packing.layout;
        return m_reference.glyph(referenceCharacters()[size_t(index)].character, layout.width, layout.height);
    }

    // The record's dots; the last one asked for is kept, as callers ask
    // about one record many times in a row.
    const ComparableGlyph &record(qint64 record)
    {
        if (record != m_lastRecord) {
            m_lastGlyph = ComparableGlyph(m_map.unpack(recordBytes(m_reader, m_packing, record)));
            m_lastRecord = record;
        }
        return m_lastGlyph;
    }

    // NaN when nothing can be said (a blank record or reference).
    double margin(qint64 record, int index)
    {
        return m_margins.get(record, index, [&] { return workOut(record, index); });
    }

    // Whether the record is nearer the character than every other of the
    // order's references: what a match must be to tell zones apart. The
    // same record is asked about for many characters, as each offset tried
    // puts another there: each similarity is worked out once.
    bool recognisedStrictly(qint64 at, int index, const CodeOrder &order)
    {
        const double own = similarity(at, index);
        for (int other : charactersOfOrder(order)) {
            if (other != index && similarity(at, other) >= own)
                return false;
        }
        return true;
    }

    // The record's similarity to any character's glyph; NaN when either is
    // blank or the order has no character there.
    double likeness(qint64 at, std::optional<char32_t> character)
    {
        if (!character)
            return std::nan("");
        const RecordLayout &layout = m_packing.layout;
        const ComparableGlyph &glyph = m_reference.glyph(*character, layout.width, layout.height);
        if (glyph.isBlankOrFull() || record(at).isBlankOrFull())
            return std::nan("");
        ++m_work;
        return glyphSimilarity(record(at), glyph);
    }

private:
    double similarity(qint64 at, int index)
    {
        return m_similarities.get(at, index, [&] {
            ++m_work;
            return glyphSimilarity(record(at), glyphOf(index));
        });
    }

    double workOut(qint64 at, int index)
    {
        if (glyphOf(index).isBlankOrFull() || record(at).isBlankOrFull())
            return std::nan("");
        const int n = int(referenceCharacters().size());
        const double others = (similarity(at, (index + 1) % n) + similarity(at, (index + n / 2) % n)) / 2;
        return similarity(at, index) - others;
    }

    const RecordReader &m_reader;
    Packing m_packing;
    ReferenceGlyphs &m_reference;
    qint64 &m_work;  // glyph comparisons made, for the aligner's budget
    const DotMap &m_map;
    qint64 m_lastRecord = -1;
    ComparableGlyph m_lastGlyph;
    PairValues m_margins;
    PairValues m_similarities;
};

// The record a reference's ordinal falls on, or -1 when the file does not
// hold it (out of the file, or in the zone left out).
qint64 recordOfOrdinal(const Alignment &alignment, qint64 ordinal, qint64 records)
{
    qint64 record = ordinal - alignment.offset;
    if (alignment.split >= 0 && record >= alignment.split) {
        record = ordinal - alignment.laterOffset;
        if (record < alignment.split)
            return -1;
    }
    return record >= 0 && record < records ? record : -1;
}

// Checks every reference of the order at the record the alignment puts
// it; `matchedRecords`, when given, gets the records clearly recognised.
void verify(Alignment &alignment, PackingJudge &judge, qint64 records, std::vector<Recognition> *matchedRecords = nullptr,
            double matchMargin = kMatchMargin)
{
    const std::vector<int> &list = charactersOfOrder(alignment.order);
    double total = 0;
    alignment.compared = 0;
    alignment.matched = 0;
    alignment.clear = 0;
    for (int index : list) {
        const qint64 ordinal = referenceCharacters()[size_t(index)].ordinalIn(alignment.order);
        const qint64 record = recordOfOrdinal(alignment, ordinal, records);
        if (record < 0)
            continue;
        const double margin = judge.margin(record, index);
        if (std::isnan(margin))
            continue;
        ++alignment.compared;
        total += margin;
        if (margin >= kMatchMargin)
            ++alignment.matched;
        if (margin >= kZoneMargin)
            ++alignment.clear;
        if (matchedRecords && margin >= matchMargin && judge.recognisedStrictly(record, index, alignment.order))
            matchedRecords->push_back({record, isIdeograph(referenceCharacters()[size_t(index)].character), true});
    }
    alignment.score = total / (alignment.compared + kPriorComparisons);
}

// Packings that differ only in bit order share ink counts per byte.
bool sameInkCounts(const RecordLayout &a, const RecordLayout &b)
{
    return a.width == b.width && a.height == b.height && a.scan == b.scan && a.inkIsOne == b.inkIsOne;
}

using Votes = std::map<std::pair<size_t, qint64>, std::set<int>>;  // (order's place, offset) -> references

} // namespace

// The ink counts of every reference character packed in one layout: the
// same at every phase the layout is tried at.
struct Aligner::Features
{
    std::vector<float> table;  // groups per character
    std::vector<bool> usable;
};

Aligner::Aligner(const RecordReader &reader, ReferenceGlyphs &reference) : m_reader(reader), m_reference(reference)
{
}

Aligner::~Aligner() = default;

const Aligner::Features &Aligner::featuresIn(const RecordLayout &readAs)
{
    // A byte holds the same dots whatever its bit order, and a reference
    // is packed with ink 1 whatever the file's: the four readings share
    // one table.
    RecordLayout layout = readAs;
    layout.bitOrder = BitOrder::MsbFirst;
    layout.inkIsOne = true;
    for (const auto &[known, features] : m_features) {
        if (known == layout)
            return *features;
    }
    const int groups = groupsOf(layout.recordSize());
    const std::vector<ReferenceCharacter> &characters = referenceCharacters();
    auto features = std::make_unique<Features>();
    features->table.assign(characters.size() * size_t(groups), 0);
    features->usable.assign(characters.size(), false);
    for (size_t i = 0; i < characters.size(); ++i) {
        const ComparableGlyph &glyph = m_reference.glyph(characters[i].character, layout.width, layout.height);
        features->usable[i] = !glyph.isBlankOrFull()
            && referenceFeatures(glyph.dots, layout, groups, features->table.data() + i * size_t(groups));
    }
    m_features.emplace_back(layout, std::move(features));
    return *m_features.back().second;
}

// The ink counts of the records a scan looks at, at one phase of one
// record size: the same for every layout of that size read with the same
// ink, so the layouts tried there scan the file once.
struct Aligner::ScannedRecords
{
    qsizetype recordSize = 0;
    qsizetype phase = -1;
    bool inkIsOne = true;
    qint64 scanned = 0;            // records looked at
    std::vector<qint64> records;   // of them, those with ink enough to say anything
    std::vector<float> features;   // their ink counts, groups per record
};

const Aligner::ScannedRecords &Aligner::scannedAt(const Packing &packing)
{
    const RecordLayout &layout = packing.layout;
    const qsizetype size = layout.recordSize();
    if (m_scanned && m_scanned->recordSize == size && m_scanned->phase == packing.phase
        && m_scanned->inkIsOne == layout.inkIsOne)
        return *m_scanned;
    m_scanned = std::make_unique<ScannedRecords>();
    ScannedRecords &scan = *m_scanned;
    scan.recordSize = size;
    scan.phase = packing.phase;
    scan.inkIsOne = layout.inkIsOne;
    const int groups = groupsOf(size);
    // At most the budget's records, evenly spread: the stride is worked
    // out in 64 bits so that no file size makes it overflow.
    const qint64 records = recordsAfter(m_reader, packing);
    const qint64 stride = qMax<qint64>(1, (records + kScanBudget - 1) / kScanBudget);
    std::vector<float> features(static_cast<size_t>(groups), 0.0f);
    for (qint64 record = 0; record < records; record += stride) {
        ++scan.scanned;
        if (!featuresOf(recordBytes(m_reader, packing, record), layout.inkIsOne, groups, features.data()))
            continue;
        scan.records.push_back(record);
        scan.features.insert(scan.features.end(), features.begin(), features.end());
    }
    return scan;
}

namespace {

// The records nearest each reference by ink counts, for packings of one
// layout up to bit order, all at one phase.
using Nearest = std::vector<std::vector<std::pair<float, qint64>>>;

// Eight references' dot products at once. The processor's wider vectors
// are used where it has them; each product is still added in the order
// of the groups, without fused multiply-adds, so it is the same number.
using EightFloats = float __attribute__((vector_size(8 * sizeof(float))));
constexpr size_t kSideBySide = 8;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void dotProducts(const float *byGroup, const float *features, int groups, size_t blocks, float *dots)
{
    const size_t references = blocks * kSideBySide;
    for (size_t block = 0; block < blocks; ++block) {
        EightFloats sum = {};
        for (int g = 0; g < groups; ++g) {
            EightFloats column;
            std::memcpy(&column, byGroup + size_t(g) * references + block * kSideBySide, sizeof column);
            sum += column * features[g];
        }
        std::memcpy(dots + block * kSideBySide, &sum, sizeof sum);
    }
}

Nearest nearestRecords(const Aligner::ScannedRecords &scan, const std::vector<float> &referenceTable,
                       const std::vector<bool> &usable, qint64 &work)
{
    const int groups = groupsOf(scan.recordSize);
    const std::vector<ReferenceCharacter> &characters = referenceCharacters();
    Nearest nearest(characters.size());
    // The usable references' features group by group, so that one record's
    // dot products with all of them are worked out side by side (padded to
    // whole blocks with references of no ink); each sum still adds its
    // groups in order, as one reference at a time would.
    std::vector<size_t> indices;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (usable[i])
            indices.push_back(i);
    }
    const size_t references = indices.size();
    const size_t blocks = (references + kSideBySide - 1) / kSideBySide;
    std::vector<float> byGroup(size_t(groups) * blocks * kSideBySide, 0.0f);
    for (size_t r = 0; r < references; ++r) {
        for (int g = 0; g < groups; ++g)
            byGroup[size_t(g) * blocks * kSideBySide + r] = referenceTable[indices[r] * size_t(groups) + size_t(g)];
    }
    // Scanning a record against a reference costs a small share of a glyph
    // comparison: a dot product of a few numbers.
    work += scan.scanned * qint64(references) / kScansPerComparison;
    std::vector<float> dots(blocks * kSideBySide);
    // The least of each reference's nearest so far, once it has them all:
    // most records come nowhere near it.
    std::vector<float> least(references, -HUGE_VALF);
    for (size_t i = 0; i < scan.records.size(); ++i) {
        const qint64 record = scan.records[i];
        dotProducts(byGroup.data(), scan.features.data() + i * size_t(groups), groups, blocks, dots.data());
        for (size_t r = 0; r < references; ++r) {
            const float dot = dots[r];
            if (!(dot > least[r]))
                continue;
            std::vector<std::pair<float, qint64>> &best = nearest[indices[r]];
            if (best.size() == size_t(kNearest))
                best.pop_back();
            best.insert(std::upper_bound(best.begin(), best.end(), std::pair<float, qint64>{dot, record},
                                         [](const auto &a, const auto &b) { return a.first > b.first; }),
                        {dot, record});
            if (best.size() == size_t(kNearest))
                least[r] = best.back().first;
        }
    }
    return nearest;
}

// Offsets that good matches propose in one packing, by order.
Votes proposeOffsets(PackingJudge &judge, const Nearest &nearest)
{
    Votes votes;
    const std::vector<ReferenceCharacter> &characters = referenceCharacters();
    for (size_t index = 0; index < characters.size(); ++index) {
        for (const auto &[likeness, record] : nearest[index]) {
            const double margin = judge.margin(record, int(index));
            if (std::isnan(margin) || margin < kMatchMargin)
                continue;
            for (size_t place = 0; place < kProbedOrders; ++place) {
                if (characters[index].ordinals[place] >= 0)
                    votes[{place, qint64(characters[index].ordinals[place]) - record}].insert(int(index));
            }
        }
    }
    return votes;
}

// The row start between records `from` and `to` that splits the records
// best: those before it look more like the characters the earlier offset
// gives them, those from it on like the later offset's.
qint64 zoneStart(PackingJudge &judge, const Alignment &alignment, qint64 from, qint64 to, qint64 skipped,
                 qint64 perLead)
{
    std::vector<double> lead;  // how much more like the earlier offset's character each record looks
    for (qint64 record = from; record < to; ++record) {
        const qint64 ordinal = alignment.ordinalOf(record);
        const double early = judge.likeness(record, characterOfOrdinal(alignment.order, ordinal));
        const double late = judge.likeness(record, characterOfOrdinal(alignment.order, ordinal + skipped));
        lead.push_back(std::isnan(early) || std::isnan(late) ? 0 : early - late);
    }
    qint64 best = -1;
    double bestSplit = -HUGE_VAL;
    const qint64 firstStart = from + (perLead - (from + alignment.offset) % perLead) % perLead;
    for (qint64 start = firstStart; start <= to; start += perLead) {
        double split = 0;
        for (qint64 record = from; record < to; ++record)
            split += record < start ? lead[size_t(record - from)] : -lead[size_t(record - from)];
        if (split > bestSplit) {
            bestSplit = split;
            best = start;
        }
    }
    return best;
}

// Records between the last match of the earlier zone and the first of the
// later one that are compared one by one to place the split; a wider
// stretch is split at a lead byte's start near its middle.
constexpr qint64 kDenseSplitRecords = 16384;

// Where the later zone starts when a file leaves one out: at the order's
// known zone when the gap is its size and it explains the matches about
// as well; else at the row start between the last record the earlier
// offset matched and the first the later one did where the records change
// from looking like the earlier offset's characters to the later one's.
qint64 splitRecord(PackingJudge &judge, const Alignment &earlier, qint64 laterOffset, const std::vector<qint64> &early,
                   const std::vector<qint64> &late, qint64 lastEarly, qint64 firstLate, int explained)
{
    const Encoding *encoding = earlier.order.encoding();
    if (encoding && encoding->leftOutZone.last > 0) {
        const CodeRange &zone = encoding->leftOutZone;
        const qint64 first = glyphIndex(*encoding, zone.first >> 8, zone.first & 0xFF);
        const qint64 last = glyphIndex(*encoding, zone.last >> 8, zone.last & 0xFF);
        const qint64 split = first - earlier.offset;
        const auto before = std::count_if(early.begin(), early.end(), [&](qint64 r) { return r < split; });
        const auto after = std::count_if(late.begin(), late.end(), [&](qint64 r) { return r >= split; });
        if (laterOffset - earlier.offset == last - first + 1 && int(before + after) + 1 >= explained)
            return split;
    }
    const qint64 perLead = encoding ? encoding->recordsPerLead() : 256;
    if (encoding && encoding->charset && firstLate - lastEarly <= kDenseSplitRecords) {
        const qint64 start = zoneStart(judge, earlier, lastEarly + 1, firstLate + 1, laterOffset - earlier.offset, perLead);
        if (start >= 0)
            return start;
    }
    const qint64 middle = lastEarly + (firstLate - lastEarly + 1) / 2;
    // The lead byte's starts on either side of the middle, worked out
    // rather than walked to: matches can lie millions of records apart.
    const qint64 intoLead = ((middle + earlier.offset) % perLead + perLead) % perLead;
    qint64 best = -1;
    for (qint64 start : {middle - intoLead, middle - intoLead + perLead}) {
        if (start > lastEarly && start <= firstLate && (best < 0 || qAbs(start - middle) < qAbs(best - middle)))
            best = start;
    }
    return best < 0 ? middle : best;
}

// The split between two zones that explains the most clear matches: the
// earlier offset's matches before it, the later one's from it on; a stray
// match or two on the wrong side costs only itself.
struct ZoneSplit
{
    int explained = 0;
    qint64 lastEarly = -1;  // last record matched by the earlier offset
    qint64 firstLate = -1;  // first record matched by the later offset
};

ZoneSplit bestSplit(const std::vector<qint64> &early, const std::vector<qint64> &late)
{
    std::vector<std::pair<qint64, bool>> matches;  // record, matched by the later offset
    for (qint64 record : early)
        matches.push_back({record, false});
    for (qint64 record : late)
        matches.push_back({record, true});
    std::sort(matches.begin(), matches.end());
    ZoneSplit best;
    int earlyBefore = 0;
    int lateFrom = int(late.size());
    for (size_t i = 0; i <= matches.size(); ++i) {
        // The split falls just before matches[i].
        if (i > 0 && i < matches.size() && matches[i].first == matches[i - 1].first) {
            earlyBefore += matches[i].second ? 0 : 1;
            lateFrom -= matches[i].second ? 1 : 0;
            continue;
        }
        if (i > 0 && i < matches.size() && earlyBefore + lateFrom > best.explained) {
            best.explained = earlyBefore + lateFrom;
            best.lastEarly = matches[i - 1].first;
            best.firstLate = matches[i].first;
        }
        if (i < matches.size()) {
            earlyBefore += matches[i].second ? 0 : 1;
            lateFrom -= matches[i].second ? 1 : 0;
        }
    }
    return best;
}

std::vector<qint64> recordsOf(const std::vector<Recognition> &matches)
{
    std::vector<qint64> records;
    for (const Recognition &match : matches)
        records.push_back(match.record);
    return records;
}

// Ideographs recognised on one side of a split: before it, or from it on.
int ideographsOn(const std::vector<Recognition> &matches, qint64 split, bool before)
{
    return int(std::count_if(matches.begin(), matches.end(), [&](const Recognition &match) {
        return match.ideograph && (match.record < split) == before;
    }));
}

std::vector<qint64> usualOffsets(const CodeOrder &order);

// Whether the zones of a split alignment can be a font's. Zones run
// forward: the later one holds later codes (a zone left out), never codes
// the earlier one holds already. And each zone's offset is confirmed by
// hanzi: symbols, kana and Latin letters are drawn so differently by
// different fonts that a match among them is weak, and an offset only they
// support is a zone invented from chance likenesses. An earlier zone that
// starts the file at a code files start at is confirmed by that (a file
// of the symbol rows, then the hanzi past rows left out); a single-byte font
// has no hanzi.
bool zonesHold(const Alignment &split, const std::vector<Recognition> &early, const std::vector<Recognition> &late)
{
    if (split.laterOffset <= split.offset)
        return false;
    if (!split.order.hasCodes())
        return true;
    const std::vector<qint64> usual = usualOffsets(split.order);
    const bool startsUsually = std::find(usual.begin(), usual.end(), split.offset) != usual.end();
    return (startsUsually || ideographsOn(early, split.split, true) >= kMinZoneMatches)
        && ideographsOn(late, split.split, false) >= kMinZoneMatches;
}

// Whether two offsets of one packing and order explain two zones: the
// references matched clearly by one lie before those matched by the
// other. The split alignment, when it explains more than either alone.
std::optional<Alignment> twoZones(const Alignment &first, const Alignment &second, PackingJudge &judge,
                                  qint64 records)
{
    // Each zone needs matches of its own (the clear ones are among the
    // matched): without them the records are not looked at one by one.
    if (first.matched < kMinZoneMatches || second.matched < kMinZoneMatches)
        return std::nullopt;
    std::vector<Recognition> firstMatches;
    std::vector<Recognition> secondMatches;
    Alignment a = first;
    Alignment b = second;
    verify(a, judge, records, &firstMatches);
    verify(b, judge, records, &secondMatches);
    const std::vector<qint64> firstRecords = recordsOf(firstMatches);
    const std::vector<qint64> secondRecords = recordsOf(secondMatches);
    const int alone = int(qMax(firstRecords.size(), secondRecords.size()));
    const ZoneSplit firstEarly = bestSplit(firstRecords, secondRecords);
    const ZoneSplit secondEarly = bestSplit(secondRecords, firstRecords);
    const bool firstEarlier = firstEarly.explained >= secondEarly.explained;
    const ZoneSplit &zones = firstEarlier ? firstEarly : secondEarly;
    if (zones.explained < alone + kMinZoneMatches)
        return std::nullopt;
    const Alignment &early = firstEarlier ? first : second;
    const Alignment &late = firstEarlier ? second : first;
    Alignment split = early;
    split.laterOffset = late.offset;
    split.split = splitRecord(judge, early, late.offset, firstEarlier ? firstRecords : secondRecords,
                              firstEarlier ? secondRecords : firstRecords, zones.lastEarly, zones.firstLate,
                              zones.explained);
    if (!zonesHold(split, firstEarlier ? firstMatches : secondMatches, firstEarlier ? secondMatches : firstMatches))
        return std::nullopt;
    verify(split, judge, records);
    if (split.score <= first.score)
        return std::nullopt;
    return split;
}

// The offsets files usually have: the table from its first code or from
// its usual first code, past its usual zone left out; single-byte fonts
// from 0 or the space.
std::vector<qint64> usualOffsets(const CodeOrder &order)
{
    std::vector<qint64> offsets = usualFirstOrdinals(order);
    const Encoding *encoding = order.encoding();
    // After a zone left out, records hold codes that many further on.
    if (encoding && encoding->leftOutZone.last > 0) {
        const CodeRange &zone = encoding->leftOutZone;
        offsets.push_back(glyphIndex(*encoding, zone.last >> 8, zone.last & 0xFF) + 1
                          - glyphIndex(*encoding, zone.first >> 8, zone.first & 0xFF));
    }
    return offsets;
}

std::vector<Alignment> alignPacking(PackingJudge &judge, qint64 records, const Votes &votes)
{
    const Packing &packing = judge.packing();
    std::vector<Alignment> alignments;
    for (const CodeOrder &order : probedOrders()) {
        std::vector<std::pair<size_t, qint64>> proposed;
        for (const auto &[key, characters] : votes) {
            if (key.first == placeOf(order))
                proposed.push_back({characters.size(), key.second});
        }
        std::stable_sort(proposed.begin(), proposed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        std::vector<qint64> offsets = usualOffsets(order);
        for (size_t i = 0; i < proposed.size() && i < kProposedOffsets; ++i) {
            if (std::find(offsets.begin(), offsets.end(), proposed[i].second) == offsets.end())
                offsets.push_back(proposed[i].second);
        }
        std::vector<Alignment> ofOrder;
        for (qint64 offset : offsets) {
            Alignment alignment{packing, order, offset};
            if (!admissible(alignment, records))
                continue;
            verify(alignment, judge, records);
            if (alignment.compared > 0)
                ofOrder.push_back(alignment);
        }
        rankAlignments(ofOrder, judge.fileSize());
        if (ofOrder.empty())
            continue;
        for (size_t i = 1; i < ofOrder.size(); ++i) {
            if (std::optional<Alignment> split = twoZones(ofOrder.front(), ofOrder[i], judge, records)) {
                ofOrder.insert(ofOrder.begin(), *split);
                break;
            }
        }
        alignments.push_back(ofOrder.front());
        if (ofOrder.size() > 1)
            alignments.push_back(ofOrder[1]);
    }
    return alignments;
}

} // namespace

std::vector<Alignment> Aligner::align(qsizetype recordSize, const std::vector<Packing> &packings)
{
    if (m_sizesAligned < kSizesWithAllowance)
        m_allowance = m_work + (m_sizesAligned == 0 ? kUnpromisingBudget : kLaterSizeBudget);
    ++m_sizesAligned;
    // What another size's readings promised says nothing of this one's: a
    // program's bytes read as 8 x 8 cells match a few references clearly
    // by chance.
    m_promising = false;
    std::vector<Alignment> alignments;
    // Phase by phase, most likely first (no header): once one reads the
    // file decisively, later phases show the same glyphs shifted or torn.
    std::vector<qsizetype> phases;
    for (const Packing &packing : packings) {
        if (std::find(phases.begin(), phases.end(), packing.phase) == phases.end())
            phases.push_back(packing.phase);
    }
    std::vector<bool> done(packings.size(), false);
    for (qsizetype phase : phases) {
        if (exhausted() || std::any_of(alignments.begin(), alignments.end(), [](const Alignment &a) { return a.decisive(); }))
            break;
        for (size_t i = 0; i < packings.size(); ++i) {
            if (done[i] || packings[i].phase != phase || packings[i].layout.recordSize() != recordSize)
                continue;
            const Features &features = featuresIn(packings[i].layout);
            if (exhausted())
                break;
            const auto nearest = nearestRecords(scannedAt(packings[i]), features.table, features.usable, m_work);
            for (size_t j = i; j < packings.size(); ++j) {
                if (done[j] || packings[j].phase != phase || !sameInkCounts(packings[j].layout, packings[i].layout))
                    continue;
                done[j] = true;
                PackingJudge judge(m_reader, packings[j], m_reference, m_work);
                const Votes votes = proposeOffsets(judge, nearest);
                std::vector<Alignment> ofPacking = alignPacking(judge, recordsAfter(m_reader, packings[j]), votes);
                notePromising(ofPacking);
                for (Alignment &alignment : ofPacking)
                    alignments.push_back(std::move(alignment));
            }
        }
    }
    addWholeRecordTwins(alignments, recordSize);
    rankAlignments(alignments, m_reader.fileSize());
    return alignments;
}

// Once a reading of this size matches many references clearly, the file
// may well be a font of it: the rest of the budget may go to its packings.
void Aligner::notePromising(const std::vector<Alignment> &alignments)
{
    m_promising = m_promising || std::any_of(alignments.begin(), alignments.end(), [](const Alignment &a) {
        return a.clear >= kPromisingClear;
    });
}

// A reading whose records start a few lines into the file shows the same
// glyphs as one that starts at its first byte (or, when the file ends in
// a part of a record, at that part), a few lines apart: fonts place their
// glyphs a line or two higher or lower than the reference does, so the
// shifted reading can match the references better although its stray
// bytes at both ends are what the twin reads as glyph lines. Each decisive
// reading's twin at those phases is checked too, so that the ranking can
// weigh the two (a file of whole records rarely has stray bytes at both
// ends that add up to exactly one record).
void Aligner::addWholeRecordTwins(std::vector<Alignment> &alignments, qsizetype recordSize)
{
    const qsizetype sizePhase = qsizetype(m_reader.fileSize() % recordSize);
    std::vector<Alignment> twins;
    for (const Alignment &alignment : alignments) {
        if (!alignment.decisive() || alignment.split >= 0)
            continue;
        const qint64 origin = alignment.packing.phase - alignment.offset * recordSize;
        for (qsizetype phase : {qsizetype(0), sizePhase}) {
            const qint64 offset = qRound64(double(phase - origin) / double(recordSize));
            const bool known = std::any_of(alignments.begin(), alignments.end(), [&](const Alignment &other) {
                return other.packing.layout == alignment.packing.layout && other.packing.phase == phase
                    && other.order == alignment.order && other.offset == offset;
            }) || std::any_of(twins.begin(), twins.end(), [&](const Alignment &other) {
                return other.packing.layout == alignment.packing.layout && other.packing.phase == phase
                    && other.order == alignment.order && other.offset == offset;
            });
            if (known || phase == alignment.packing.phase)
                continue;
            Alignment twin{Packing{alignment.packing.layout, phase, alignment.packing.smoothness}, alignment.order, offset};
            PackingJudge judge(m_reader, twin.packing, m_reference, m_work);
            const qint64 records = recordsAfter(m_reader, twin.packing);
            if (!admissible(twin, records))
                continue;
            verify(twin, judge, records);
            if (twin.compared > 0)
                twins.push_back(twin);
        }
    }
    for (Alignment &twin : twins)
        alignments.push_back(std::move(twin));
}

std::vector<Recognition> Aligner::recognitions(const Alignment &alignment)
{
    PackingJudge judge(m_reader, alignment.packing, m_reference, m_work);
    const qint64 records = recordsAfter(m_reader, alignment.packing);
    std::vector<Recognition> outcomes;
    for (int index : charactersOfOrder(alignment.order)) {
        const ReferenceCharacter &character = referenceCharacters()[size_t(index)];
        const qint64 record = recordOfOrdinal(alignment, character.ordinalIn(alignment.order), records);
        if (record < 0)
            continue;
        if (judge.record(record).isBlankOrFull() || judge.glyphOf(index).isBlankOrFull())
            continue;
        outcomes.push_back({record, isIdeograph(character.character), judge.recognisedStrictly(record, index, alignment.order)});
    }
    return outcomes;
}

namespace {

// Records looked at past a lost reference to tell how many rows are left
// out before it, and how much nearer their characters under one count of
// rows than under none they must be, on average.
constexpr qint64 kRowCountRecords = 96;
constexpr double kRowCountLead = 0.02;
constexpr double kRowCountRatio = 1.5;

// Where a reading loses its references: the record from which it does,
// the last one recognised before it, and the records of those lost from it
// on, in order (the first few may be lost by chance, before any gap).
struct Drop
{
    qint64 at = -1;
    qint64 lastRecognised = -1;
    std::vector<qint64> lost;
};

Drop dropOf(const std::vector<Recognition> &outcomes)
{
    Drop drop;
    drop.at = recognitionDropsAt(outcomes);
    if (drop.at < 0)
        return drop;
    for (const Recognition &outcome : outcomes) {
        if (outcome.recognised && outcome.record < drop.at)
            drop.lastRecognised = qMax(drop.lastRecognised, outcome.record);
        if (outcome.record >= drop.at)
            drop.lost.push_back(outcome.record);
    }
    std::sort(drop.lost.begin(), drop.lost.end());
    return drop;
}

// How many rows are left out before record `from`: the count
// under which the records there look most like their characters; nothing
// when no count leads clearly (0 may: none left out). Glyphs
// of one script all look somewhat alike, so each record's likeness to the
// character each count puts there is taken less its mean over all counts;
// the best count must lead every other, none left out included, by a clear
// margin per record.
std::optional<qint64> rowsLeftOut(PackingJudge &judge, const Alignment &alignment, const Encoding &encoding,
                                  qint64 from, qint64 records)
{
    const qint64 perLead = encoding.recordsPerLead();
    qint64 counts = 0;
    while (alignment.ordinalOf(from) + counts * perLead < encoding.recordCount())
        ++counts;
    std::vector<double> lead(size_t(counts), 0);
    int looked = 0;
    for (qint64 record = from; record < qMin(records, from + kRowCountRecords); ++record) {
        std::vector<double> likeness(size_t(counts), std::nan(""));
        double sum = 0;
        int known = 0;
        for (qint64 rows = 0; rows < counts; ++rows) {
            const double value = judge.likeness(record, characterOfOrdinal(alignment.order, alignment.ordinalOf(record) + rows * perLead));
            likeness[size_t(rows)] = value;
            if (!std::isnan(value)) {
                sum += value;
                ++known;
            }
        }
        if (known < 2)
            continue;
        ++looked;
        for (qint64 rows = 0; rows < counts; ++rows)
            lead[size_t(rows)] += std::isnan(likeness[size_t(rows)]) ? 0 : likeness[size_t(rows)] - sum / known;
    }
    if (counts < 2 || looked == 0)
        return std::nullopt;
    const auto best = std::max_element(lead.begin(), lead.end());
    double second = -HUGE_VAL;
    for (auto it = lead.begin(); it != lead.end(); ++it) {
        if (it != best)
            second = qMax(second, *it);
    }
    if (*best < kRowCountLead * looked || *best < kRowCountRatio * second)
        return std::nullopt;
    return qint64(best - lead.begin());
}

// The lost references either side of the gap: `before` the last with no
// rows left out before it (-1: none is known), `after` the first with
// `rows` left out.
struct GapBounds
{
    qint64 before = -1;
    qint64 after = -1;
    qint64 rows = 0;
};

// Rows are counted at lost references: none are left out before the gap,
// the same count past it, and weak glyphs may leave a count undecided.
// The first lost reference with a count is found by steps that double,
// then by halving between the last two while the counts decide.
std::optional<GapBounds> gapBounds(PackingJudge &judge, const Alignment &alignment, const Encoding &encoding,
                                   const std::vector<qint64> &lost, qint64 records)
{
    GapBounds gap;
    const qint64 count = qint64(lost.size());
    for (qint64 step = 1; gap.after < 0; step *= 2) {
        const qint64 at = qMin(step, count) - 1;
        const std::optional<qint64> found = rowsLeftOut(judge, alignment, encoding, lost[size_t(at)], records);
        if (found && *found > 0) {
            gap.after = at;
            gap.rows = *found;
        } else if (at == count - 1) {
            return std::nullopt;
        } else if (found) {
            gap.before = at;
        }
    }
    while (gap.after - gap.before > 1) {
        const qint64 middle = (gap.before + gap.after) / 2;
        const std::optional<qint64> found = rowsLeftOut(judge, alignment, encoding, lost[size_t(middle)], records);
        if (!found)
            break;
        if (*found == 0) {
            gap.before = middle;
        } else {
            gap.after = middle;
            gap.rows = *found;
        }
    }
    return gap;
}

} // namespace

// A reading whose references are recognised up to some record and hardly
// ever after it has missed a zone left out there, if any. Where recognition
// is weak, the few references cannot say how many rows are left out nor
// where; every record near the drop can: each is compared with the
// characters each count of rows left out would put there, and those
// between the last reference recognised and the lost ones with the two
// characters either side of the gap would give them.
std::optional<Alignment> Aligner::bridgeDrop(const Alignment &alignment)
{
    const Encoding *encoding = alignment.order.encoding();
    if (alignment.split >= 0 || !encoding || !encoding->charset)
        return std::nullopt;
    const Drop drop = dropOf(recognitions(alignment));
    if (drop.at < 0 || drop.lost.empty())
        return std::nullopt;
    PackingJudge judge(m_reader, alignment.packing, m_reference, m_work);
    const qint64 records = recordsAfter(m_reader, alignment.packing);
    const std::optional<GapBounds> gap = gapBounds(judge, alignment, *encoding, drop.lost, records);
    if (!gap)
        return std::nullopt;
    // The split is looked for between the two.
    const qint64 perLead = encoding->recordsPerLead();
    const qint64 skipped = gap->rows * perLead;
    const qint64 from = gap->before < 0 ? drop.lastRecognised + 1 : drop.lost[size_t(gap->before)];
    Alignment split = alignment;
    // The records counted from the first lost reference with a count may
    // start before the gap.
    const qint64 to = qMin(records, drop.lost[size_t(gap->after)] + kRowCountRecords);
    split.split = zoneStart(judge, alignment, from, to, skipped, perLead);
    split.laterOffset = alignment.offset + skipped;
    if (split.split < 0)
        return std::nullopt;
    verify(split, judge, records);
    const std::vector<Recognition> bridged = recognitions(split);
    const auto lateHanzi = std::count_if(bridged.begin(), bridged.end(), [&](const Recognition &r) {
        return r.recognised && r.ideograph && r.record >= split.split;
    });
    // Recognition may drop again further on (another gap, or characters the
    // reference draws too unlike the font's): the reading then keeps that
    // doubt, but not this one.
    const qint64 again = recognitionDropsAt(bridged);
    if (split.score <= alignment.score || lateHanzi < kMinZoneMatches || (again >= 0 && again <= split.split))
        return std::nullopt;
    return split;
}

int Aligner::recognised(const Alignment &alignment, int *compared)
{
    const std::vector<Recognition> outcomes = recognitions(alignment);
    *compared = int(outcomes.size());
    return int(std::count_if(outcomes.begin(), outcomes.end(), [](const Recognition &r) { return r.recognised; }));
}

std::vector<qint64> usualFirstOrdinals(const CodeOrder &order)
{
    const Encoding *encoding = order.encoding();
    if (!encoding)
        return {std::begin(kSingleByteStarts), std::end(kSingleByteStarts)};
    std::vector<qint64> firsts{0};
    if (encoding->usualFirstCode)
        firsts.push_back(glyphIndex(*encoding, encoding->usualFirstCode >> 8, encoding->usualFirstCode & 0xFF));
    return firsts;
}
