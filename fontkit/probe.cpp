#include "probe.h"

#include "model/glyphbitmap.h"
#include "probereference.h"
#include "probescore.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Fewer compared characters than this say nothing either way.
constexpr int kMinCompared = 4;
// Records read for smoothness, spread evenly over the file.
constexpr int kSmoothnessRecords = 24;
// How sharply the confidence falls from the best score to the next: a
// score this much lower leaves the next guess e (2.7) times less likely.
constexpr double kScoreTemperature = 0.015;
// A reference score this far above what mismatched characters give is
// clearly more than chance.
constexpr double kClearScore = 0.08;
// Smoothness alone cannot tell code orders apart, nor mirror images:
// a guess that rests on it alone is never trusted more than this.
constexpr double kSmoothnessOnlyCeiling = 0.6;
// Readings kept after ranking.
constexpr int kKeptReadings = 64;
// Guesses whose characters are counted (the whole table of comparisons).
constexpr int kIdentified = 8;

// How unusual a reading is, in steps: a layout other than the viewer's,
// a header, part of a code table, a cell that is not square. Equally good
// readings are told apart by it.
int unusualness(const Placement &placement, const RecordLayout &layout)
{
    int steps = 0;
    steps += layout.scan == Scan::Rows ? 0 : 1;
    steps += layout.bitOrder == BitOrder::MsbFirst ? 0 : 1;
    steps += layout.inkIsOne ? 0 : 1;
    steps += placement.headerBytes == 0 ? 0 : 2;
    steps += placement.run.firstRecord() == 0 ? 0 : 1;
    steps += layout.width == layout.height || !placement.run.encoding ? 0 : 2;
    return steps;
}

class FileReader
{
public:
    FileReader(QByteArrayView data, const Placement &placement)
        : m_data(data), m_placement(placement)
    {
    }

    QByteArrayView record(qint32 index) const
    {
        return m_data.sliced(m_placement.headerBytes + index * m_placement.recordSize,
                             m_placement.recordSize);
    }

    DotRows glyph(qint32 index, const RecordLayout &layout) const
    {
        return DotRows::fromBitmap(unpackGlyph(record(index), layout));
    }

    // Every record's bytes or-ed together (`inkIsOne`) or and-ed: a
    // record holding each dot that any record inks. Worked out once.
    const QByteArray &inkUnion(bool inkIsOne) const
    {
        std::optional<QByteArray> &combined = m_unions[inkIsOne ? 1 : 0];
        if (!combined) {
            combined = QByteArray(m_placement.recordSize, inkIsOne ? '\0' : '\xff');
            char *bytes = combined->data();
            for (qint32 index = 0; index < m_placement.run.count; ++index) {
                const char *next = record(index).data();
                for (qsizetype i = 0; i < m_placement.recordSize; ++i)
                    bytes[i] = inkIsOne ? char(bytes[i] | next[i]) : char(bytes[i] & next[i]);
            }
        }
        return *combined;
    }

private:
    QByteArrayView m_data;
    Placement m_placement;
    mutable std::optional<QByteArray> m_unions[2];
};

// The same layout with its padded side at whole bytes.
RecordLayout paddedLayout(RecordLayout layout)
{
    int &across = bytesAlongRows(layout.scan) ? layout.width : layout.height;
    across = (across + 7) / 8 * 8;
    return layout;
}

// A square cell and its padded twin store the same bytes: keep the square
// one when no record inks the padding, the padded one when some does.
bool fitsInk(const RecordLayout &layout, const FileReader &reader)
{
    const RecordLayout padded = paddedLayout(layout);
    const bool rowWise = bytesAlongRows(layout.scan);
    const int exact = rowWise ? layout.height : layout.width;
    const int paddedSide = rowWise ? padded.width : padded.height;
    const bool hasSquareTwin = exact > paddedSide - 8 && exact < paddedSide;
    if (!hasSquareTwin)
        return true;
    const DotRows inked = DotRows::fromBitmap(unpackGlyph(reader.inkUnion(layout.inkIsOne), padded));
    bool paddingInked = false;
    for (int y = 0; y < padded.height; ++y) {
        for (int x = 0; x < padded.width; ++x) {
            const int across = rowWise ? x : y;
            paddingInked = paddingInked || (across >= exact && inked.dot(x, y));
        }
    }
    const bool isSquare = (rowWise ? layout.width : layout.height) == exact;
    return isSquare != paddingInked;
}

struct Reading
{
    ProbeGuess guess;
    double density = 0;                   // share of inked dots in the records read
    std::vector<ComparableGlyph> glyphs;  // the compared records
    std::vector<char32_t> characters;     // what each should be
    double key = 0;                       // ranking key
};

// Judges a reading by its records alone: their mean smoothness, and how
// much of them is ink.
void judgeBySmoothness(Reading &reading, const FileReader &reader)
{
    const RecordLayout &layout = reading.guess.layout;
    const qint32 count = reading.guess.placement.run.count;
    const qint32 step = qMax<qint32>(1, count / kSmoothnessRecords);
    double smooth = 0;
    double density = 0;
    int read = 0;
    for (qint32 index = step / 2; index < count; index += step) {
        const DotRows glyph = reader.glyph(index, layout);
        const int ink = glyph.inkCount();
        if (ink == 0 || ink == glyph.width() * glyph.height())
            continue;
        smooth += smoothness(glyph);
        density += double(ink) / (glyph.width() * glyph.height());
        ++read;
    }
    reading.guess.score = read > 0 ? smooth / read : 0;
    reading.density = read > 0 ? density / read : 0;
}

// How much nearer each record is to its own character than to two others.
double referenceScore(const std::vector<ComparableGlyph> &glyphs,
                      const std::vector<const ComparableGlyph *> &references)
{
    const size_t n = glyphs.size();
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        const double own = glyphSimilarity(glyphs[i], *references[i]);
        const double other = (glyphSimilarity(glyphs[i], *references[(i + 1) % n])
                              + glyphSimilarity(glyphs[i], *references[(i + n / 2) % n])) / 2;
        total += own - other;
    }
    return total / double(n);
}

void compareWithReference(Reading &reading, const FileReader &reader,
                          const std::vector<ReferenceSample> &samples, ReferenceGlyphs &reference)
{
    const RecordLayout &layout = reading.guess.layout;
    std::vector<const ComparableGlyph *> references;
    for (const ReferenceSample &sample : samples) {
        const ComparableGlyph &drawn = reference.glyph(sample.character, layout.width, layout.height);
        if (drawn.isBlankOrFull())
            continue;
        ComparableGlyph glyph(reader.glyph(sample.record, layout));
        if (glyph.isBlankOrFull())
            continue;
        reading.glyphs.push_back(std::move(glyph));
        reading.characters.push_back(sample.character);
        references.push_back(&drawn);
    }
    reading.guess.compared = int(reading.glyphs.size());
    if (reading.guess.compared < qMax<int>(kMinCompared, int(samples.size()) / 3))
        return;
    reading.guess.byReference = true;
    reading.guess.score = referenceScore(reading.glyphs, references);
}

std::vector<Reading> readPlacement(QByteArrayView data, const Placement &placement,
                                   ReferenceGlyphs *reference)
{
    const FileReader reader(data, placement);
    const std::vector<ReferenceSample> samples = reference ? referenceSamples(placement.run)
                                                           : std::vector<ReferenceSample>{};
    std::vector<Reading> readings;
    for (const RecordLayout &layout : layoutsForRecordSize(placement.recordSize)) {
        if (!fitsInk(layout, reader))
            continue;
        Reading reading;
        reading.guess.placement = placement;
        reading.guess.layout = layout;
        if (reference && !samples.empty())
            compareWithReference(reading, reader, samples, *reference);
        if (!reading.guess.byReference)
            judgeBySmoothness(reading, reader);
        readings.push_back(std::move(reading));
    }
    return readings;
}

// Reference scores rank above smoothness, which is worth less and leaves
// more to what is usual: smoothness cannot see ink from paper (the ink is
// taken to be the lesser part), nor mirror images, nor code orders.
double rankingKey(const Reading &reading)
{
    const ProbeGuess &guess = reading.guess;
    const int steps = unusualness(guess.placement, guess.layout);
    if (guess.byReference)
        return guess.score - 0.0005 * steps;
    return guess.score * 0.5 - 0.01 * steps - (reading.density > 0.5 ? 0.1 : 0);
}

int countRecognised(const Reading &reading, ReferenceGlyphs &reference)
{
    const RecordLayout &layout = reading.guess.layout;
    int recognised = 0;
    for (size_t i = 0; i < reading.glyphs.size(); ++i) {
        const double own = glyphSimilarity(reading.glyphs[i],
                                           reference.glyph(reading.characters[i], layout.width, layout.height));
        bool best = true;
        for (size_t j = 0; j < reading.characters.size() && best; ++j) {
            if (j != i && reading.characters[j] != reading.characters[i]) {
                best = glyphSimilarity(reading.glyphs[i],
                                       reference.glyph(reading.characters[j], layout.width, layout.height)) < own;
            }
        }
        recognised += best ? 1 : 0;
    }
    return recognised;
}

// The evidence a guess has by itself: how far above chance the share of
// its records that were recognised is (half of them is ten times chance
// for twenty characters, and as good as all: fonts differ), or, by
// smoothness, how far above noise its records are.
double evidence(const ProbeGuess &guess)
{
    if (guess.byReference) {
        if (guess.compared == 0)
            return 0;
        const double chance = 1.0 / guess.compared;
        const double share = double(guess.recognised) / guess.compared;
        return qBound(0.0, (share - chance) / (0.5 - chance), 1.0);
    }
    return kSmoothnessOnlyCeiling * qBound(0.0, (guess.score - 0.1) / 0.4, 1.0);
}

void rateConfidence(std::vector<Reading> &readings)
{
    double total = 0;
    for (const Reading &reading : readings)
        total += std::exp((reading.key - readings.front().key) / kScoreTemperature);
    for (Reading &reading : readings) {
        const double share = std::exp((reading.key - readings.front().key) / kScoreTemperature) / total;
        reading.guess.confidence = evidence(reading.guess) * share;
    }
}

// Where a reading puts record 0 of its code order (or character 0): two
// readings that put it at the same byte, with the same records, read the
// file the same, whatever they call its first record and header.
qsizetype originOf(const Placement &placement)
{
    const qint32 first = placement.run.encoding ? placement.run.firstRecord() : placement.run.firstCode;
    return placement.headerBytes - qsizetype(first) * placement.recordSize;
}

bool sameReading(const Reading &a, const Reading &b)
{
    const Placement &x = a.guess.placement;
    const Placement &y = b.guess.placement;
    return a.guess.layout == b.guess.layout && x.recordSize == y.recordSize
        && x.run.encoding == y.run.encoding && originOf(x) == originOf(y);
}

// Keeps the first (best) of readings that are the same.
void dropSameReadings(std::vector<Reading> &readings)
{
    std::vector<Reading> kept;
    for (Reading &reading : readings) {
        const bool seen = std::any_of(kept.begin(), kept.end(),
                                      [&](const Reading &other) { return sameReading(other, reading); });
        if (!seen)
            kept.push_back(std::move(reading));
    }
    readings = std::move(kept);
}

bool trustworthy(const ProbeGuess &best)
{
    if (best.byReference)
        return best.score >= kClearScore && best.confidence >= 0.5;
    return best.confidence >= 0.5;
}

} // namespace

ProbeResult probeFont(QByteArrayView data, ReferenceGlyphs *reference)
{
    ProbeResult result;
    result.fileSize = data.size();
    if (reference)
        result.referenceName = reference->name();
    std::vector<Reading> readings;
    for (const Placement &placement : placementsForSize(data.size())) {
        for (Reading &reading : readPlacement(data, placement, reference))
            readings.push_back(std::move(reading));
    }
    if (readings.empty())
        return result;
    for (Reading &reading : readings)
        reading.key = rankingKey(reading);
    std::stable_sort(readings.begin(), readings.end(),
                     [](const Reading &a, const Reading &b) { return a.key > b.key; });
    // Far below the best, readings change no guess and no confidence.
    if (readings.size() > size_t(kKeptReadings))
        readings.resize(size_t(kKeptReadings));
    dropSameReadings(readings);
    for (size_t i = 0; i < readings.size() && i < size_t(kIdentified); ++i) {
        if (reference && readings[i].guess.byReference)
            readings[i].guess.recognised = countRecognised(readings[i], *reference);
    }
    rateConfidence(readings);
    for (size_t i = 0; i < readings.size() && i < size_t(kMaxGuesses); ++i)
        result.guesses.push_back(readings[i].guess);
    result.confident = trustworthy(result.guesses.front());
    return result;
}
