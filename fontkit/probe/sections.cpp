#include "probe/sections.h"

#include "probe/alignment.h"
#include "probe/bytesource.h"
#include "probe/packings.h"
#include "probe/recordsizes.h"
#include "probe/references.h"
#include "encodings.h"

#include <algorithm>
#include <optional>

namespace {

// Windows looked at for their record size: each this long (enough for
// a few hundred records of any usual font), at most this many spread
// evenly over the file, so that a file of any size costs the same. Small
// fonts come first in packs (95 glyphs of 8 x 16 are 1,520 bytes): the
// start of a file is looked at in shorter windows, one after another.
constexpr qint64 kWindow = 4096;
constexpr qint64 kMaxWindows = 48;
constexpr qint64 kStartWindow = 1024;
constexpr qint64 kStartLookedAt = 16 * 1024;
// Sections probed at most: a file of more is no pack of fonts.
constexpr size_t kMaxSections = 8;
// Erased flash and padding between sections: a run of one byte at least
// this long is no glyph.
constexpr qint64 kFillerRun = 32;
// A run probed at its own size whose best reading recognises this many
// characters is probed again at every size its content points to.
constexpr int kWorthMoreWork = 3;
// A run read at least this surely, beside one read with confidence, is a
// section of its own; one read less surely belongs to a section on either
// side (its windows pointed to another size by chance).
constexpr double kListedAt = 0.5;
// Less content than this between filler says nothing of a record size.
constexpr qint64 kLeastContent = 512;

// The first records of a reading looked at for ink on codes that have no
// character, and how many such records make it doubtful.
constexpr qint64 kRecordsLookedAtForCharacters = 512;
constexpr int kInkedWithoutCharacters = 8;

// Erased flash (0xFF) and padding (0x00) are what fills the space between
// sections: a run of one such byte kFillerRun long is no glyph.
bool isFillerByte(char byte)
{
    return byte == char(0xFF) || byte == 0;
}

// A window's record size; 0 where nothing repeats (paper, filler, noise).
struct Window
{
    qint64 offset = 0;
    qint64 length = 0;
    qsizetype recordSize = 0;
};

// The longest stretch of a window between filler runs: a window that
// holds the end of a font and the erased flash after it is judged by the
// font alone.
QByteArrayView longestContent(QByteArrayView bytes)
{
    QByteArrayView best;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i <= bytes.size()) {
        qsizetype run = 0;
        if (i < bytes.size() && isFillerByte(bytes[i])) {
            while (i + run < bytes.size() && bytes[i + run] == bytes[i])
                ++run;
        }
        if (i == bytes.size() || run >= kFillerRun) {
            if (i - start > best.size())
                best = bytes.sliced(start, i - start);
            if (i == bytes.size())
                break;
            start = i + run;
            i += run;
            continue;
        }
        i += qMax<qsizetype>(1, run);
    }
    return best;
}

qsizetype recordSizeOf(const ProbeInput &input, qint64 offset, qint64 length)
{
    const QByteArray bytes = input.read(offset, length);
    const QByteArrayView content = longestContent(bytes);
    if (content.size() < kLeastContent)
        return 0;
    const std::unique_ptr<ProbeInput> window = memoryInput(content);
    const RecordReader reader(*window);
    const std::vector<SizeCandidate> candidates = recordSizeCandidates(reader);
    return candidates.empty() ? 0 : candidates.front().recordSize;
}

std::vector<Window> windowsOf(const ProbeInput &input)
{
    std::vector<Window> windows;
    const qint64 size = input.size();
    qint64 at = 0;
    for (; at + kStartWindow <= qMin(size, kStartLookedAt); at += kStartWindow)
        windows.push_back({at, kStartWindow, recordSizeOf(input, at, kStartWindow)});
    const qint64 stride = qMax(kWindow, (size + kMaxWindows - 1) / kMaxWindows);
    for (; at + kWindow <= size; at += stride)
        windows.push_back({at, kWindow, recordSizeOf(input, at, kWindow)});
    return windows;
}

// A window whose size differs from the same size on both sides is noise
// (a zone of symbols, a few odd glyphs), not a font of its own.
void smooth(std::vector<Window> &windows)
{
    for (size_t i = 1; i + 1 < windows.size(); ++i) {
        const qsizetype before = windows[i - 1].recordSize;
        if (before != 0 && before == windows[i + 1].recordSize && windows[i].recordSize != 0)
            windows[i].recordSize = before;
    }
}

// Windows of one record size in a row, windows of none between them
// counted with either side: from the first such window to the end of the
// last.
struct Run
{
    qsizetype recordSize = 0;
    qint64 from = 0;
    qint64 to = 0;
};

std::vector<Run> runsOf(const std::vector<Window> &windows)
{
    std::vector<Run> runs;
    for (const Window &window : windows) {
        if (window.recordSize == 0)
            continue;
        if (!runs.empty() && runs.back().recordSize == window.recordSize)
            runs.back().to = window.offset + window.length;
        else
            runs.push_back({window.recordSize, window.offset, window.offset + window.length});
    }
    return runs;
}

// A section's reading, and where the order's record 0 would stand in the
// file: the origin its records are counted from.
struct Section
{
    ProbeGuess guess;
    qint64 origin = 0;
    qint64 start = 0;  // of its first record in the file
    qint64 end = 0;    // past its last byte in the file
    // Where the later section may start at the earliest: past the filler
    // that ends this one's content, or a window before its last window's
    // end where nothing but a change of record size marks the boundary.
    qint64 earliestNext = 0;
};

qint64 originOf(const ProbeGuess &guess, qint64 rangeStart)
{
    return rangeStart + guess.headerBytes - guess.firstOrdinal * guess.recordSize();
}

// The first byte from `at` on that is not part of a filler run.
qint64 pastFiller(const ProbeInput &input, qint64 at, qint64 limit)
{
    const QByteArray bytes = input.read(at, limit - at);
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i])
            ++run;
        if (run < kFillerRun || !isFillerByte(bytes[i]))
            return at + i;
        i += run;
    }
    return at + i;
}

// Whether a font would end at `end` where fonts usually end: a
// single-byte font after 0x7E, 0x7F or 0xFF, a code table at its end.
bool endsUsually(const Section &section, qint64 end)
{
    const qsizetype size = section.guess.recordSize();
    const qint64 last = (end - section.origin) / size - 1;
    const Encoding *encoding = section.guess.encoding;
    if (encoding && encoding->charset)
        return last + 1 == encoding->recordCount();
    static const qint64 usualLast[] = {0x7E, 0x7F, 0xFF, 0x9FA5, 0x9FFF, 0xFFFF};
    return std::find(std::begin(usualLast), std::end(usualLast), last) != std::end(usualLast);
}

// Where the later section starts: where its reading puts a code files
// start at (its first code, the space, B0A1 ...) between `low` and
// `high`, one that ends the earlier section where fonts end if there are
// two (a font from the space starts where one from code 0 would hold its
// control characters); else at its record that holds the first byte past
// any filler there.
qint64 startOf(const ProbeInput &input, const Section &earlier, const Section &later, qint64 low, qint64 high)
{
    const qsizetype size = later.guess.recordSize();
    std::vector<qint64> starts;
    for (qint64 first : usualFirstOrdinals(orderOf(later.guess.encoding))) {
        const qint64 at = later.origin + first * size;
        if (at >= low && at <= high)
            starts.push_back(at);
    }
    for (qint64 at : starts) {
        if (endsUsually(earlier, at))
            return at;
    }
    if (!starts.empty())
        return starts.back();
    const qint64 content = pastFiller(input, low, high);
    const qint64 intoRecord = ((content - later.origin) % size + size) % size;
    return qMax(low, content - intoRecord);
}

// Records at the end of a section that are all one filler byte (erased
// flash, 0xFF, where ink is 1) belong to the gap after it, when there are
// more of them than fonts end with (a solid block or two, ▓ at BIG5's
// F9FE).
constexpr qint64 kSolidGlyphsAtEnd = 3;

qint64 endOf(const ProbeInput &input, const Section &section, qint64 end)
{
    const qsizetype size = section.guess.recordSize();
    const qint64 records = (end - section.start) / size;
    qint64 kept = records;
    while (kept > 0 && section.guess.layout.inkIsOne) {
        const QByteArray record = input.read(section.start + (kept - 1) * size, size);
        if (record.count(char(0xFF)) != record.size())
            break;
        --kept;
    }
    return section.start + (records - kept > kSolidGlyphsAtEnd ? kept : records) * size;
}

// The section's reading, placed in the whole file.
ProbeGuess placed(const Section &section, qint64 fileSize)
{
    ProbeGuess guess = section.guess;
    const qsizetype size = guess.recordSize();
    guess.headerBytes = section.start;
    guess.records = (section.end - section.start) / size;
    guess.trailerBytes = fileSize - section.start - guess.records * size;
    guess.firstOrdinal = (section.start - section.origin) / size;
    guess.segments.clear();
    guess.doubt = ProbeGuess::Doubt::None;
    // UNICODE's first 256 codes are a single-byte font's.
    if (guess.encoding && !guess.encoding->charset && guess.firstOrdinal + guess.records <= kSingleByteCodes)
        guess.encoding = nullptr;
    return guess;
}

// Two neighbouring sections that read alike (one layout, one order, one
// origin) are one font whose windows differed.
bool sameFont(const Section &a, const Section &b)
{
    return a.guess.layout == b.guess.layout && a.guess.encoding == b.guess.encoding && a.origin == b.origin;
}

// The first filler run from `from` on, before `to`: where it starts, or
// `to`.
qint64 fillerFrom(const ProbeInput &input, qint64 from, qint64 to)
{
    constexpr qint64 kChunk = 64 * 1024;
    qint64 runStart = from;
    qint64 run = 0;
    char last = 0;
    for (qint64 at = from; at < to; at += kChunk) {
        const QByteArray bytes = input.read(at, qMin(kChunk, to - at));
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char byte = bytes[i];
            if (run > 0 && byte == last) {
                if (++run >= kFillerRun && isFillerByte(byte))
                    return runStart;
                continue;
            }
            last = byte;
            run = 1;
            runStart = at + i;
        }
        if (bytes.isEmpty())
            break;
    }
    return to;
}

// The content of a run: from its first window past any filler, to the
// first filler that reaches past its last window (erased flash after the
// font; a blank zone inside it lies before its last window), or to the
// next run.
std::pair<qint64, qint64> contentOf(const ProbeInput &input, const Run &run, qint64 reach)
{
    const qint64 from = pastFiller(input, run.from, reach);
    const qint64 lastWindow = qMax(from, run.to - kWindow);
    qint64 to = fillerFrom(input, lastWindow, reach);
    while (to < run.to && to < reach) {
        const qint64 resumes = pastFiller(input, to, reach);
        if (resumes >= run.to || resumes >= reach)
            break;
        to = fillerFrom(input, resumes, reach);
    }
    return {from, to};
}

// Whether records of a run's size (or its double: two alike halves of a
// band scan) look like strokes anywhere in its content: the tables of a
// program repeat at their rows' size too, but draw nothing.
bool looksDrawn(const ProbeInput &input, qint64 from, qint64 to, qsizetype recordSize)
{
    const std::unique_ptr<ProbeInput> part = rangeInput(input, from, to - from);
    const RecordReader reader(*part);
    return !plausiblePackings(reader, recordSize).empty() || !plausiblePackings(reader, 2 * recordSize).empty();
}

// The best reading of the bytes from `from` to `to`, probed as a file of
// their own.
std::optional<Section> sectionOf(OneFontProbe &part, qint64 from, qint64 to, const std::vector<qsizetype> &sizes = {})
{
    const ProbeResult result = part.probe(sizes);
    if (result.guesses.empty() || !result.guesses.front().byReference)
        return std::nullopt;
    const ProbeGuess &best = result.guesses.front();
    return Section{best, originOf(best, from), from + best.headerBytes, to, to};
}

std::optional<Section> sectionOf(const ProbeInput &input, ReferenceGlyphs &reference, qint64 from, qint64 to)
{
    const std::unique_ptr<ProbeInput> bytes = rangeInput(input, from, to - from);
    OneFontProbe part(*bytes, &reference);
    return sectionOf(part, from, to);
}

// A run's section, looked for first at the record size its windows point
// to and its double (two alike halves of a band scan) only: a run that is
// no font (the tables of a program repeat like records too) costs two
// sizes' work, not five; one that recognises a few characters there is
// probed again at every size its content points to (those two aligned
// again only when its content points to others first).
std::optional<Section> sectionOfRun(const ProbeInput &input, ReferenceGlyphs &reference, const Run &run, qint64 from,
                                    qint64 to)
{
    const std::unique_ptr<ProbeInput> bytes = rangeInput(input, from, to - from);
    OneFontProbe part(*bytes, &reference);
    std::optional<Section> section = sectionOf(part, from, to, {run.recordSize, 2 * run.recordSize});
    if (section && section->guess.confidence < kConfidentAt && section->guess.recognised >= kWorthMoreWork)
        section = sectionOf(part, from, to);
    return section;
}

// The sections the runs of windows point to, each read from its run's
// content. A run not read with confidence (a zone of symbols whose
// windows pointed to another size) belongs to a section on either side:
// the boundaries are looked for across it.
// A run read as a section, when it is read with at least the confidence
// asked for: its content
// reaches to the next run (its windows are spread, its font goes on
// between them).
std::optional<Section> readRun(const ProbeInput &input, ReferenceGlyphs &reference, const std::vector<Run> &runs,
                               size_t i, double leastConfidence)
{
    const Run &run = runs[i];
    const qint64 reach = i + 1 < runs.size() ? runs[i + 1].from : input.size();
    const auto [from, to] = contentOf(input, run, reach);
    if (to - from < kLeastContent || !looksDrawn(input, from, to, run.recordSize))
        return std::nullopt;
    std::optional<Section> section = sectionOfRun(input, reference, run, from, to);
    if (!section || section->guess.confidence < leastConfidence)
        return std::nullopt;
    section->earliestNext = to < reach ? to : qMax(section->start, run.to - kWindow);
    return section;
}

// The sections the runs of windows point to. The longest run is read
// first, and must be read with confidence: a file whose longest run is no
// font is no pack of fonts (the tables of a program), and each probe costs
// what the whole file's did. The others are listed from kListedAt, with
// their confidence: a console font in an order of its own before GB2312
// is a section whose codes are unsure, not GB2312's header.
// A run not read with confidence (a zone of symbols whose windows pointed
// to another size, the table after a console font) belongs to a section
// on either side: the boundaries are looked for across it.
std::vector<Section> sectionsOfRuns(const ProbeInput &input, ReferenceGlyphs &reference, const std::vector<Run> &runs)
{
    const auto longest = size_t(std::max_element(runs.begin(), runs.end(), [](const Run &a, const Run &b) {
                                    return a.to - a.from < b.to - b.from;
                                }) - runs.begin());
    const std::optional<Section> longestSection = readRun(input, reference, runs, longest, kConfidentAt);
    if (!longestSection)
        return {};
    std::vector<Section> sections;
    for (size_t i = 0; i < runs.size(); ++i) {
        std::optional<Section> section = i == longest ? longestSection : readRun(input, reference, runs, i, kListedAt);
        if (!section)
            continue;
        if (!sections.empty() && sameFont(sections.back(), *section)) {
            sections.back().end = section->end;
            sections.back().earliestNext = section->earliestNext;
            continue;
        }
        sections.push_back(*section);
    }
    return sections;
}

} // namespace

bool inksCodesWithoutCharacters(const ProbeInput &input, const ProbeGuess &guess)
{
    if (!guess.encoding || !guess.encoding->charset)
        return false;
    const qsizetype size = guess.recordSize();
    const qint64 looked = qMin<qint64>(guess.records, kRecordsLookedAtForCharacters);
    int inked = 0;
    for (qint64 record = 0; record < looked; ++record) {
        if (characterOfOrdinal(orderOf(guess.encoding), guess.firstOrdinal + record))
            continue;
        const QByteArray bytes = input.read(guess.headerBytes + record * size, size);
        const char paper = guess.layout.inkIsOne ? 0 : char(0xFF);
        inked += bytes.count(paper) == bytes.size() ? 0 : 1;
    }
    return inked >= kInkedWithoutCharacters;
}

std::vector<ProbeGuess> findSections(const ProbeInput &input, ReferenceGlyphs &reference)
{
    std::vector<Window> windows = windowsOf(input);
    smooth(windows);
    const std::vector<Run> runs = runsOf(windows);
    if (runs.size() < 2 || runs.size() > kMaxSections)
        return {};
    std::vector<Section> sections = sectionsOfRuns(input, reference, runs);
    if (sections.size() < 2)
        return {};
    // Each boundary lies between the start of the earlier run's last
    // window and the end of the later one's first.
    for (size_t i = 1; i < sections.size(); ++i) {
        const qint64 low = sections[i - 1].earliestNext;
        sections[i].start = startOf(input, sections[i - 1], sections[i], low, sections[i].start + kWindow);
        sections[i - 1].end = sections[i].start;
    }
    sections.back().end = input.size();
    // The first section starts at its order's record 0 when that is in the
    // file (blank control characters look like no font), else at its
    // first whole record.
    Section &first = sections.front();
    const qsizetype firstSize = first.guess.recordSize();
    first.start = first.origin >= 0 ? first.origin : first.origin + (-first.origin + firstSize - 1) / firstSize * firstSize;
    std::vector<ProbeGuess> placedSections;
    for (Section &section : sections) {
        section.end = endOf(input, section, section.end);
        if (section.end <= section.start)
            return {};
        // Read again from exactly its bytes: the run's windows held parts
        // of its neighbours, whose ink says nothing of its cell.
        if (std::optional<Section> exact = sectionOf(input, reference, section.start, section.end);
            exact && exact->guess.recordSize() == section.guess.recordSize() && exact->origin == section.origin)
            section.guess = exact->guess;
        placedSections.push_back(placed(section, input.size()));
    }
    return placedSections;
}
