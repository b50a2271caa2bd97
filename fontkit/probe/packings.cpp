#include "probe/packings.h"

#include "probe/bytesource.h"
#include "probe/dotmap.h"
#include "probe/inkprofile.h"
#include "probe/probescore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>

namespace {

// Records sampled, spread over the file; blank ones are passed over.
constexpr int kSampleWindows = 96;
constexpr int kSampleRecords = 16;
// Families of layouts this far below the best are not glyphs.
constexpr double kFamilyShare = 0.7;
constexpr double kMinSmoothness = 0.1;
// Phases whose smoothness is this share of the best are glyph-like enough
// to try (smoothness varies with how much ink a reading gathers, not only
// with whether it tears glyphs).
constexpr double kPhaseShare = 0.5;
constexpr size_t kPhasesKept = 3;
// Phases of a record looked at, at most.
constexpr qsizetype kPhasesLooked = 48;

bool plausibleCell(int width, int height)
{
    return width >= kMinCellSide && height >= kMinCellSide && width <= kMaxCellSide && height <= kMaxCellSide
        && width <= 2 * height && height <= 2 * width;
}

// With one byte per line a band scan stores what the plain scan does.
bool duplicatesPlainScan(Scan scan, int bytesPerLine)
{
    return bytesPerLine == 1 && (scan == Scan::RowBands || scan == Scan::ColumnBands);
}

// Rows and columns are each other's transpose, and so are the two band
// scans: a family is told apart from the other by strokes alone.
int familyOf(const RecordLayout &layout)
{
    const bool bands = layout.scan == Scan::ColumnBands || layout.scan == Scan::RowBands;
    const int cell = qMin(layout.width, layout.height) * 100 + qMax(layout.width, layout.height);
    return cell * 4 + (bands ? 2 : 0) + (layout.inkIsOne ? 1 : 0);
}

// Stretches of the file, two records long, to cut sample records from at
// any phase: the ones with ink, spread evenly.
std::vector<QByteArray> sampleWindows(const RecordReader &reader, qsizetype recordSize, bool inkIsOne)
{
    std::vector<QByteArray> windows;
    const qint64 records = reader.fileSize() / recordSize;
    if (records < 2)
        return windows;
    const char paper = inkIsOne ? '\0' : '\xff';
    for (int i = 0; i < kSampleWindows && int(windows.size()) < kSampleRecords; ++i) {
        const qint64 record = qMin(records - 2, records * i / kSampleWindows);
        QByteArray window = reader.bytes(record * recordSize, 2 * recordSize).toByteArray();
        if (window.size() < 2 * recordSize)
            continue;
        // Both halves inked, so that every phase reads glyphs, not paper.
        const auto blank = [&](qsizetype from) {
            return std::all_of(window.begin() + from, window.begin() + from + recordSize, [&](char c) { return c == paper; });
        };
        if (!blank(0) && !blank(recordSize))
            windows.push_back(std::move(window));
    }
    return windows;
}

double meanSmoothness(const std::vector<QByteArray> &windows, const DotMap &map, qsizetype phase,
                      qsizetype recordSize)
{
    double total = 0;
    int read = 0;
    for (const QByteArray &window : windows) {
        const DotRows dots = map.unpack(QByteArrayView(window).sliced(phase, recordSize));
        const int ink = dots.inkCount();
        if (ink == 0 || ink == dots.width() * dots.height())
            continue;
        total += smoothness(dots);
        ++read;
    }
    return read > 0 ? total / read : 0;
}

// How far the average record's ink lies from the cell's middle when
// records start at `phase`: the phase that puts whole glyphs in the cell
// gathers their ink there. Over the whole sample, not a few records, it
// tells apart readings a line or a byte apart.
double spread(const InkProfile &profile, const DotMap &map, qsizetype phase)
{
    const RecordLayout &layout = map.layout();
    const qsizetype recordSize = profile.recordSize();
    double weighted = 0;
    double ink = 0;
    for (qsizetype i = 0; i < recordSize; ++i) {
        const size_t place = size_t((phase + i) % recordSize);
        for (int bit = 0; bit < 8; ++bit) {
            const qint64 count = profile.ink(place, bit, layout.inkIsOne);
            const auto [x, y] = map.dotOf(i, bit);
            if (x < 0 || count == 0)
                continue;
            const double dx = (x + 0.5) / layout.width - 0.5;
            const double dy = (y + 0.5) / layout.height - 0.5;
            weighted += double(count) * (dx * dx + dy * dy);
            ink += double(count);
        }
    }
    return ink > 0 ? weighted / ink : 1;
}

// The ink of most glyphs is the lesser part; where the share of set bits is
// nearer half than this, both readings are tried.
constexpr double kUndecidedInkShare = 0.08;

std::vector<bool> inkReadings(const std::vector<QByteArray> &windows)
{
    qint64 bits = 0;
    qint64 set = 0;
    for (const QByteArray &window : windows) {
        for (char byte : window)
            set += std::popcount(quint8(byte));
        bits += window.size() * 8;
    }
    const double density = bits > 0 ? double(set) / bits : 0.5;
    if (density < 0.5 - kUndecidedInkShare)
        return {true};
    if (density > 0.5 + kUndecidedInkShare)
        return {false};
    return {true, false};
}

// A square cell and its padded twin store the same bytes: keep the square
// one when no sampled record inks the padding, the padded one when some does.
bool fitsInk(const RecordLayout &layout, const std::vector<QByteArray> &windows, qsizetype phase)
{
    const bool rowWise = bytesAlongRows(layout.scan);
    const int exact = rowWise ? layout.height : layout.width;
    const int across = rowWise ? layout.width : layout.height;
    const int padded = (across + 7) / 8 * 8;
    const int otherPadded = (exact + 7) / 8 * 8;
    (void)otherPadded;
    if (!(exact > padded - 8 && exact < padded))
        return true;  // no square twin
    RecordLayout wide = layout;
    (rowWise ? wide.width : wide.height) = padded;
    const DotMap &map = dotMapFor(wide);
    bool paddingInked = false;
    for (const QByteArray &window : windows) {
        const DotRows dots = map.unpack(QByteArrayView(window).sliced(phase, wide.recordSize()));
        for (int y = 0; y < dots.height() && !paddingInked; ++y) {
            for (int x = 0; x < dots.width() && !paddingInked; ++x)
                paddingInked = (rowWise ? x : y) >= exact && dots.dot(x, y);
        }
    }
    const bool isSquare = across == exact;
    return isSquare != paddingInked;
}

struct Judged
{
    RecordLayout layout;
    std::vector<double> byPhase;  // smoothness at each phase
    double best = 0;
};

const Judged *judgedAlike(const std::vector<Judged> &judged, const RecordLayout &layout)
{
    RecordLayout otherInk = layout;
    otherInk.inkIsOne = !layout.inkIsOne;
    for (const Judged &one : judged) {
        for (const RecordLayout &alike : {otherInk, transposed(layout), transposed(otherInk)}) {
            if (one.layout == alike)
                return &one;
        }
    }
    return nullptr;
}

// The phases worth comparing with references, most likely first: no
// header (the usual file), all stray bytes a header, then the phase whose
// average record gathers its ink in the cell's middle, among those whose
// strokes look glyph-like. (Strokes barely change when records are read
// a line or a byte off, so they cannot pick the phase; where the ink
// lies can.)
std::vector<qsizetype> phasesWorthTrying(const std::vector<double> &byPhase, const RecordLayout &layout,
                                         const InkProfile &profile, qint64 fileSize)
{
    const qsizetype recordSize = qsizetype(byPhase.size());
    const double best = *std::max_element(byPhase.begin(), byPhase.end());
    const auto near = [&](qsizetype phase) { return byPhase[size_t(phase)] >= kPhaseShare * best; };
    std::vector<qsizetype> phases;
    const auto add = [&](qsizetype phase) {
        if (phases.size() < kPhasesKept && std::find(phases.begin(), phases.end(), phase) == phases.end())
            phases.push_back(phase);
    };
    if (near(0))
        add(0);
    if (near(qsizetype(fileSize % recordSize)))
        add(qsizetype(fileSize % recordSize));
    const DotMap &map = dotMapFor(layout);
    std::vector<std::pair<double, qsizetype>> bySpread;
    for (qsizetype phase = 0; phase < recordSize; ++phase) {
        if (near(phase))
            bySpread.push_back({spread(profile, map, phase), phase});
    }
    std::stable_sort(bySpread.begin(), bySpread.end());
    for (const auto &[value, phase] : bySpread)
        add(phase);
    return phases;
}

} // namespace

bool bytesAlongRows(Scan scan)
{
    return scan == Scan::Rows || scan == Scan::RowBands;
}

RecordLayout transposed(const RecordLayout &layout)
{
    RecordLayout other = layout;
    other.width = layout.height;
    other.height = layout.width;
    switch (layout.scan) {
    case Scan::Rows: other.scan = Scan::Columns; break;
    case Scan::Columns: other.scan = Scan::Rows; break;
    case Scan::RowBands: other.scan = Scan::ColumnBands; break;
    case Scan::ColumnBands: other.scan = Scan::RowBands; break;
    }
    return other;
}

std::vector<RecordLayout> layoutsForRecordSize(qsizetype recordSize)
{
    std::vector<RecordLayout> layouts;
    for (Scan scan : {Scan::Rows, Scan::Columns, Scan::ColumnBands, Scan::RowBands}) {
        for (int bytesPerLine = 1; bytesPerLine * 8 <= kMaxCellSide; ++bytesPerLine) {
            if (recordSize % bytesPerLine != 0 || duplicatesPlainScan(scan, bytesPerLine))
                continue;
            const qsizetype lines = recordSize / bytesPerLine;
            if (lines > kMaxCellSide)
                continue;
            const int exact = int(lines);
            const int padded = bytesPerLine * 8;
            std::vector<int> acrossSides{padded};
            if (exact < padded && exact > padded - 8)
                acrossSides.push_back(exact);  // a square cell, padded to whole bytes
            for (int across : acrossSides) {
                const int width = bytesAlongRows(scan) ? across : exact;
                const int height = bytesAlongRows(scan) ? exact : across;
                if (!plausibleCell(width, height))
                    continue;
                for (BitOrder order : {BitOrder::MsbFirst, BitOrder::LsbFirst}) {
                    for (bool inkIsOne : {true, false})
                        layouts.push_back(RecordLayout{width, height, scan, order, inkIsOne});
                }
            }
        }
    }
    return layouts;
}

namespace {

// A layout's smoothness at each phase looked at. Long records are looked
// at every few phases, and at the one the file's size points to.
Judged judgeLayout(const RecordLayout &layout, const std::vector<QByteArray> &windows, qsizetype recordSize,
                   qint64 fileSize)
{
    Judged one{layout, {}, 0};
    const DotMap &map = dotMapFor(layout);
    const qsizetype step = qMax<qsizetype>(1, recordSize / kPhasesLooked);
    one.byPhase.assign(size_t(recordSize), 0);
    const qsizetype sizePhase = qsizetype(fileSize % recordSize);
    for (qsizetype phase = 0; phase < recordSize; ++phase) {
        if (phase % step != 0 && phase != sizePhase)
            continue;
        one.byPhase[size_t(phase)] = meanSmoothness(windows, map, phase, recordSize);
        one.best = qMax(one.best, one.byPhase[size_t(phase)]);
    }
    return one;
}

std::vector<Judged> judgeLayouts(const std::vector<QByteArray> &windows, const std::vector<bool> &inks,
                                 qsizetype recordSize, qint64 fileSize)
{
    std::vector<Judged> judged;
    for (const RecordLayout &layout : layoutsForRecordSize(recordSize)) {
        if (std::find(inks.begin(), inks.end(), layout.inkIsOne) == inks.end())
            continue;
        // Smoothness sees ink and paper alike, and across and down alike:
        // a reading with the other ink, or transposed, scores the same.
        if (const Judged *twin = judgedAlike(judged, layout))
            judged.push_back(Judged{layout, twin->byPhase, twin->best});
        else
            judged.push_back(judgeLayout(layout, windows, recordSize, fileSize));
    }
    return judged;
}

} // namespace

std::vector<Packing> plausiblePackings(const RecordReader &reader, qsizetype recordSize)
{
    std::vector<QByteArray> windows = sampleWindows(reader, recordSize, true);
    const std::vector<bool> inks = inkReadings(windows);
    if (inks.size() == 1 && !inks.front())
        windows = sampleWindows(reader, recordSize, false);
    if (windows.empty())
        return {};
    const std::vector<Judged> judged = judgeLayouts(windows, inks, recordSize, reader.fileSize());
    double overall = 0;
    std::map<int, double> familyBest;
    for (const Judged &one : judged) {
        overall = qMax(overall, one.best);
        double &family = familyBest[familyOf(one.layout)];
        family = qMax(family, one.best);
    }
    // Every member of a family is tried at the phases the family's best
    // strokes allow, so that the references judge them alike; which of
    // those its own reading centres (a bit order mirrors each byte, not
    // the cell) decides the order.
    std::map<int, std::vector<double>> familyByPhase;
    for (const Judged &one : judged) {
        std::vector<double> &byPhase = familyByPhase[familyOf(one.layout)];
        byPhase.resize(size_t(recordSize), 0);
        for (size_t phase = 0; phase < byPhase.size(); ++phase)
            byPhase[phase] = qMax(byPhase[phase], one.byPhase[phase]);
    }
    const InkProfile profile = inkProfile(reader, recordSize);
    std::vector<Packing> packings;
    for (const Judged &one : judged) {
        const double family = familyBest[familyOf(one.layout)];
        if (family < kMinSmoothness || family < kFamilyShare * overall)
            continue;
        for (qsizetype phase :
             phasesWorthTrying(familyByPhase[familyOf(one.layout)], one.layout, profile, reader.fileSize())) {
            if (fitsInk(one.layout, windows, phase))
                packings.push_back({one.layout, phase, family});
        }
    }
    std::stable_sort(packings.begin(), packings.end(),
                     [](const Packing &a, const Packing &b) { return a.smoothness > b.smoothness; });
    return packings;
}
