#include "probe/probe.h"

#include "probe/alignment.h"
#include "probe/bytesource.h"
#include "probe/dotmap.h"
#include "probe/inkprofile.h"
#include "probe/strayedges.h"
#include "encodings.h"
#include "probe/packings.h"
#include "probe/probescore.h"
#include "probe/readings.h"
#include "probe/recordsizes.h"
#include "probe/sections.h"
#include "probe/references.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// How sharply the confidence falls from the best guess to the next: a
// share of recognised references this much lower (or, judged by the look
// of the dots, a score) leaves the next guess e (2.7) times less likely.
constexpr double kShareTemperature = 0.035;
constexpr double kScoreTemperature = 0.01;
// Guesses whose characters are counted one by one against every other.
constexpr size_t kIdentified = 4;
// Recognising this share of the compared characters is as good as all:
// fonts differ, most at small cells (a quarter to a third of them at
// 12 x 12).
constexpr double kFullShare = 0.25;
// Fewer compared characters than this cannot make a guess certain.
constexpr int kFullEvidence = 6;
// The look of the dots alone cannot tell code orders apart, nor mirror
// images: a guess that rests on it is never trusted more than this.
constexpr double kSmoothnessOnlyCeiling = 0.6;
// Judged by the look of the dots, records start to look like writing at
// this smoothness (noise is about 0), and belief grows over this much more
// up to the ceiling.
constexpr double kGlyphLikeFrom = 0.1;
constexpr double kGlyphLikeSpan = 0.4;

// A size whose best reading recognises this many references, and this
// share of those compared, is decided.
constexpr int kSmallFileRecognised = 8;
constexpr double kSmallFileShare = 0.6;

// Where a reading puts the order's first record: readings that put it
// less than a record apart show the same glyphs, a few lines apart.
qint64 originOf(const ProbeGuess &guess)
{
    return guess.headerBytes - guess.firstOrdinal * guess.recordSize();
}

// Readings a report shows alike (the same layout, codes, records, header
// and trailer): listing both says nothing, and would split the belief in
// one reading between two rows.
bool shownAlike(const ProbeGuess &a, const ProbeGuess &b)
{
    return a.layout == b.layout && a.encoding == b.encoding && a.firstOrdinal == b.firstOrdinal
        && a.lastOrdinal() == b.lastOrdinal() && a.records == b.records && a.headerBytes == b.headerBytes
        && a.trailerBytes == b.trailerBytes;
}

bool sameReading(const ProbeGuess &a, const ProbeGuess &b)
{
    if (shownAlike(a, b))
        return true;
    if (!a.segments.empty() && !b.segments.empty()) {
        if (a.segments.size() != b.segments.size())
            return false;
        for (size_t i = 0; i < a.segments.size(); ++i) {
            if (a.segments[i].fileRecord != b.segments[i].fileRecord
                || a.segments[i].firstOrdinal != b.segments[i].firstOrdinal)
                return false;
        }
    }
    if (a.layout != b.layout || a.encoding != b.encoding)
        return false;
    // A reading of one zone is part of a reading of several that holds it.
    for (const ProbeGuess *whole : {&a, &b}) {
        const ProbeGuess &part = whole == &a ? b : a;
        for (const ProbeSegment &segment : whole->segments) {
            const qint64 origin = whole->headerBytes + (segment.fileRecord - segment.firstOrdinal) * whole->recordSize();
            if (part.segments.empty() && qAbs(originOf(part) - origin) < a.recordSize())
                return true;
        }
    }
    return qAbs(originOf(a) - originOf(b)) < a.recordSize();
}

void keepDistinct(std::vector<ProbeGuess> &guesses)
{
    std::vector<ProbeGuess> kept;
    for (ProbeGuess &guess : guesses) {
        if (std::none_of(kept.begin(), kept.end(), [&](const ProbeGuess &other) { return sameReading(other, guess); }))
            kept.push_back(std::move(guess));
    }
    guesses = std::move(kept);
}

// The evidence a guess has by itself: how far above chance the share of
// its compared characters that were recognised is, less when few could
// be compared.
double evidence(const ProbeGuess &guess)
{
    if (!guess.byReference)
        return kSmoothnessOnlyCeiling * qBound(0.0, (guess.score - kGlyphLikeFrom) / kGlyphLikeSpan, 1.0);
    if (guess.compared == 0)
        return 0;
    const double chance = 1.0 / qMax(2, guess.compared);
    const double share = double(guess.recognised) / guess.compared;
    const double above = qBound(0.0, (share - chance) / (kFullShare - chance), 1.0);
    return above * qMin(1.0, double(guess.compared) / kFullEvidence);
}

// The share of references recognised, pulled towards none when few were
// compared: three of five says less than sixty of a hundred.
double recognisedShare(const ProbeGuess &guess)
{
    return double(guess.recognised) / (guess.compared + kPriorComparisons);
}

// A reading whose references are recognised far less after some record
// than before it may have missed a zone left out there: complete or not,
// the evidence cannot tell, and the reading is not trusted beyond this.
// Nor is one whose stray bytes at both ends add up to whole records: the
// reading with none shows the same glyphs a line or two apart, and a font
// drawn higher or lower than the reference makes the shifted one match
// better.
constexpr double kDoubtedCeiling = 0.5;

void noteStrayBytesDoubt(ProbeGuess &guess)
{
    const qsizetype size = guess.recordSize();
    if (guess.doubt == ProbeGuess::Doubt::None && guess.headerBytes % size != 0
        && (guess.headerBytes + guess.trailerBytes) % size == 0)
        guess.doubt = ProbeGuess::Doubt::StrayBytesMakeARecord;
}

// A guess's share of the belief: by the share of references each reading
// recognises when references judged (how many characters come out right
// says more than how near they come), else by the ranking key.
void rateConfidence(std::vector<ProbeGuess> &guesses)
{
    const bool byReference = guesses.front().byReference;
    const auto weight = [&](const ProbeGuess &guess) {
        if (byReference)
            return std::exp((recognisedShare(guess) - recognisedShare(guesses.front())) / kShareTemperature);
        return std::exp((rankingKey(guess) - rankingKey(guesses.front())) / kScoreTemperature);
    };
    double total = 0;
    for (const ProbeGuess &guess : guesses)
        total += weight(guess);
    for (ProbeGuess &guess : guesses) {
        guess.confidence = evidence(guess) * weight(guess) / total;
        noteStrayBytesDoubt(guess);
        if (guess.doubt != ProbeGuess::Doubt::None)
            guess.confidence = qMin(guess.confidence, kDoubtedCeiling);
    }
}

// Whether an alignment recognises most of the references it compared,
// each nearer its own character than every other: a small file holds
// too few references for many wide margins, but a reading that is wrong
// recognises hardly any.
// How many of the bytes before and after a reading's records (its header
// and trailer) fall at `place` of the record size: they are in the sample,
// and their bits say nothing of the glyphs.
qint64 strayBytesAt(const ProbeGuess &guess, qsizetype place)
{
    const qsizetype size = guess.recordSize();
    const auto hits = [&](qint64 from, qint64 count) {
        qint64 n = 0;
        for (qint64 at = from; at < from + count; ++at)
            n += at % size == place ? 1 : 0;
        return n;
    };
    return hits(0, guess.headerBytes) + hits(guess.headerBytes + guess.records * size, guess.trailerBytes);
}

// A cell narrower than its bytes (15 dots in rows of two bytes) leaves bits
// as padding; where records ink any of them, the cell is the padded one:
// a 16-dot font whose glyphs seldom use the last column is not 15 wide.
// Bits inked in nearly every record are padding written as 0 under ink 0.
constexpr double kPaddingWrittenShare = 0.9;

void holdEveryInkedDot(const InkProfile &profile, ProbeGuess &guess)
{
    const RecordLayout &layout = guess.layout;
    const qsizetype size = layout.recordSize();
    if (profile.recordSize() != size)
        return;
    const DotMap &map = dotMapFor(layout);
    for (qsizetype i = 0; i < size; ++i) {
        const qsizetype place = (guess.headerBytes + i) % size;
        const qint64 stray = strayBytesAt(guess, place);
        for (int bit = 0; bit < 8; ++bit) {
            const qint64 ink = profile.ink(size_t(place), bit, layout.inkIsOne);
            if (map.dotOf(i, bit).first >= 0 || ink <= stray || ink >= kPaddingWrittenShare * profile.seen[size_t(place)])
                continue;
            RecordLayout padded = layout;
            if (bytesAlongRows(layout.scan))
                padded.width = (layout.width + 7) / 8 * 8;
            else
                padded.height = (layout.height + 7) / 8 * 8;
            if (padded.recordSize() == size)
                guess.layout = padded;
            return;
        }
    }
}

// How many references the guess's records recognise, and whether that
// holds all through the file.
void judgeRecognition(Aligner &aligner, const Alignment &alignment, ProbeGuess &guess)
{
    const std::vector<Recognition> outcomes = aligner.recognitions(alignment);
    guess.compared = int(outcomes.size());
    guess.recognised = int(std::count_if(outcomes.begin(), outcomes.end(), [](const Recognition &r) { return r.recognised; }));
    const qint64 drop = recognitionDropsAt(outcomes);
    if (drop >= 0) {
        guess.doubt = ProbeGuess::Doubt::RecognitionDrops;
        guess.doubtFrom = alignment.ordinalOf(drop);
    }
}

// The best readings again with a zone left out where their recognition
// drops to nothing: the two compete in the ranking like any readings.
void addBridgedZones(Aligner &aligner, std::vector<Alignment> &alignments, qint64 fileSize)
{
    std::vector<Alignment> best = alignments;
    rankAlignments(best, fileSize);
    best.resize(qMin(best.size(), kIdentified));
    for (const Alignment &alignment : best) {
        if (std::optional<Alignment> bridged = aligner.bridgeDrop(alignment))
            alignments.push_back(*bridged);
    }
}

bool recognisesMost(Aligner &aligner, const Alignment &alignment)
{
    int compared = 0;
    const int recognised = aligner.recognised(alignment, &compared);
    return recognised >= kSmallFileRecognised && recognised >= kSmallFileShare * compared;
}

// The readings of the alignments made, ranked, the best ones' references
// each recognised counted.
std::vector<ProbeGuess> rankedReadings(const RecordReader &reader, Aligner &aligner, std::vector<Alignment> alignments)
{
    addBridgedZones(aligner, alignments, reader.fileSize());
    std::vector<ProbeGuess> guesses;
    std::vector<Alignment> sources;
    std::map<qsizetype, InkProfile> profiles;
    for (const Alignment &alignment : alignments) {
        guesses.push_back(readingOf(alignment, reader.fileSize()));
        const qsizetype size = guesses.back().recordSize();
        if (!profiles.count(size))
            profiles.emplace(size, inkProfile(reader, size));
        settleStrayBytes(reader, profiles.at(size), guesses.back());
        holdEveryInkedDot(profiles.at(size), guesses.back());
        sources.push_back(alignment);
    }
    std::vector<size_t> order(guesses.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rankingKey(guesses[a]) > rankingKey(guesses[b]); });
    std::vector<ProbeGuess> ranked;
    for (size_t i : order) {
        ranked.push_back(guesses[i]);
        if (ranked.size() <= kIdentified)
            judgeRecognition(aligner, sources[i], ranked.back());
    }
    keepDistinct(ranked);
    return ranked;
}

constexpr double kLaterSizeCost = 0.2;

// With no reference: the most glyph-like packings, numbered from 0.
std::vector<ProbeGuess> guessesBySmoothness(const std::vector<std::vector<Packing>> &packingsBySize, qint64 fileSize)
{
    std::vector<ProbeGuess> guesses;
    // Larger cells of several records look as smooth: the sizes keep the
    // order byte statistics give them.
    double sizeRank = 0;
    for (const std::vector<Packing> &packings : packingsBySize) {
        for (const Packing &packing : packings) {
            Alignment alignment{packing, CodeOrder::byRecordNumber(), 0};
            ProbeGuess guess = readingOf(alignment, fileSize);
            guess.byReference = false;
            guess.score = packing.smoothness - kLaterSizeCost * sizeRank;
            guess.compared = 0;
            guesses.push_back(guess);
        }
        sizeRank += packings.empty() ? 0 : 1;
    }
    rankReadings(guesses);
    keepDistinct(guesses);
    return guesses;
}

int lastLeadByte(const Encoding &encoding)
{
    const std::span<const CodeBand> bands = encoding.lead.bands();
    return bands.back().last;
}

// The last code point there is.
constexpr qint64 kLastCodePoint = 0x10FFFF;

// The record number of the last code an order can write: the last trail
// byte of lead byte FF (the user-defined lead bytes run on past the
// table's last), or U+10FFFF.
qint64 lastCodedOrdinal(const Encoding *encoding)
{
    if (!encoding || !encoding->charset)
        return kLastCodePoint;
    const qint64 leads = encoding->lead.size() + (0xFF - lastLeadByte(*encoding));
    return leads * encoding->recordsPerLead() - 1;
}

} // namespace

qint64 ProbeGuess::lastOrdinal() const
{
    if (!segments.empty())
        return segments.back().firstOrdinal + segments.back().records - 1;
    return firstOrdinal + records - 1;
}

qint64 ProbeGuess::pastStandardEnd() const
{
    if (!encoding)
        return 0;
    return qMax<qint64>(0, lastOrdinal() + 1 - encoding->recordCount());
}

QString codeOfOrdinal(const Encoding *encoding, qint64 ordinal)
{
    if (ordinal < 0)
        return QStringLiteral("?");
    // Past the last code the order has, the records are counted on from it.
    const qint64 last = lastCodedOrdinal(encoding);
    if (ordinal > last)
        return QStringLiteral("%1+%2").arg(codeOfOrdinal(encoding, last)).arg(ordinal - last);
    if (!encoding || !encoding->charset)
        return QStringLiteral("U+%1").arg(ordinal, 4, 16, QLatin1Char('0')).toUpper();
    const qint64 perLead = encoding->recordsPerLead();
    const qint64 leadOrdinal = ordinal / perLead;
    int lead = encoding->lead.byteAt(qint32(leadOrdinal));
    // Past the table: the user-defined lead bytes that follow its last.
    if (lead < 0)
        lead = lastLeadByte(*encoding) + int(leadOrdinal - encoding->lead.size() + 1);
    const int trail = encoding->trail.byteAt(qint32(ordinal % perLead));
    return QStringLiteral("%1").arg(lead * 256 + trail, 4, 16, QLatin1Char('0')).toUpper();
}

ProbeResult probeFont(const ProbeInput &input, ReferenceGlyphs *reference)
{
    ProbeResult result = probeOneFont(input, reference);
    // A file read with confidence as one font is one, unless its reading
    // puts glyphs on codes without characters; others may be several
    // fonts back to back, but not one in which nothing repeats like
    // records at all (text, most programs): fonts back to back repeat.
    if (reference && !result.guesses.empty()
        && (!result.confident || inksCodesWithoutCharacters(input, result.guesses.front())))
        result.sections = findSections(input, *reference);
    if (!result.sections.empty())
        result.confident = false;
    return result;
}

// The sizes aligned so far, the packings of each, the alignments made, and
// how far the work had gone after the last.
struct OneFontProbe::Aligned
{
    Aligned(const RecordReader &reader, ReferenceGlyphs &reference) : aligner(reader, reference) {}

    Aligner aligner;
    std::vector<qsizetype> sizes;
    std::vector<std::vector<Packing>> packingsBySize;
    std::vector<Alignment> alignments;
    bool decided = false;  // a size was read decisively
    bool stopped = false;  // no further size is aligned
    Aligner::Progress progress;

    // Sizes in the order their byte statistics rank them; once one is read
    // decisively, the others are not compared.
    void alignFrom(size_t first)
    {
        aligner.resume(progress);
        for (size_t i = first; i < packingsBySize.size() && !stopped; ++i) {
            const std::vector<Packing> &packings = packingsBySize[i];
            if (packings.empty())
                continue;
            if (decided || !aligner.mayAlignAnotherSize()) {
                stopped = true;
                break;
            }
            std::vector<Alignment> ofSize = aligner.align(packings.front().layout.recordSize(), packings);
            decided = std::any_of(ofSize.begin(), ofSize.end(), [](const Alignment &a) { return a.decisive(); })
                || (!ofSize.empty() && recognisesMost(aligner, ofSize.front()));
            for (Alignment &alignment : ofSize)
                alignments.push_back(std::move(alignment));
        }
        progress = aligner.progress();
    }
};

OneFontProbe::OneFontProbe(const ProbeInput &input, ReferenceGlyphs *reference)
    : m_input(input), m_reference(reference), m_reader(std::make_unique<RecordReader>(input))
{
}

OneFontProbe::~OneFontProbe() = default;

ProbeResult probeOneFont(const ProbeInput &input, ReferenceGlyphs *reference, const std::vector<qsizetype> &sizes)
{
    return OneFontProbe(input, reference).probe(sizes);
}

namespace {

// The content's record sizes, most likely first.
std::vector<qsizetype> sizesOfContent(const RecordReader &reader)
{
    std::vector<qsizetype> sizes;
    for (const SizeCandidate &size : recordSizeCandidates(reader))
        sizes.push_back(size.recordSize);
    return sizes;
}

// The result of ranked guesses: each given its share of the belief, the
// best few kept.
ProbeResult resultOf(ProbeResult result, std::vector<ProbeGuess> guesses)
{
    if (guesses.empty())
        return result;
    if (guesses.size() > size_t(kMaxGuesses) * 4)
        guesses.resize(size_t(kMaxGuesses) * 4);
    rateConfidence(guesses);
    if (guesses.size() > size_t(kMaxGuesses))
        guesses.resize(size_t(kMaxGuesses));
    result.guesses = std::move(guesses);
    result.confident = result.guesses.front().confidence >= kConfidentAt;
    return result;
}

} // namespace

ProbeResult OneFontProbe::probe(const std::vector<qsizetype> &sizes)
{
    ProbeResult result;
    result.fileSize = m_input.size();
    const std::vector<qsizetype> ordered = sizes.empty() ? sizesOfContent(*m_reader) : sizes;
    if (!m_reference) {
        std::vector<std::vector<Packing>> packingsBySize;
        for (qsizetype size : ordered)
            packingsBySize.push_back(plausiblePackings(*m_reader, size));
        return resultOf(result, guessesBySmoothness(packingsBySize, result.fileSize));
    }
    result.referenceName = m_reference->name();
    // The sizes aligned before are aligned again only when this question
    // does not start with them.
    const bool resumes = m_aligned && m_aligned->sizes.size() <= ordered.size()
        && std::equal(m_aligned->sizes.begin(), m_aligned->sizes.end(), ordered.begin());
    if (!resumes)
        m_aligned = std::make_unique<Aligned>(*m_reader, *m_reference);
    const size_t first = m_aligned->sizes.size();
    for (size_t i = first; i < ordered.size(); ++i)
        m_aligned->packingsBySize.push_back(plausiblePackings(*m_reader, ordered[i]));
    m_aligned->sizes = ordered;
    m_aligned->alignFrom(first);
    return resultOf(result, rankedReadings(*m_reader, m_aligned->aligner, m_aligned->alignments));
}

Aligner::Progress OneFontProbe::progress() const
{
    return m_aligned ? m_aligned->progress : Aligner::Progress{};
}

ProbeResult probeFont(QByteArrayView data, ReferenceGlyphs *reference)
{
    return probeFont(*memoryInput(data), reference);
}
