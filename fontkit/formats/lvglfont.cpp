#include "formats/lvglfont.h"

#include "formats/lvglboxdots.h"
#include "formats/msbbits.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <tuple>
#include <vector>
#include <limits>
#include <memory>

namespace {

constexpr int kMapCost = 16;          // every map's own bytes
constexpr int kSparseEntryCost = 2;   // a SparseTiny map's bytes a code point
constexpr int kLongestSparseSpan = 65535;  // code offsets are 16 bits
constexpr int kLongestFormat0Span = 256;   // lv_font_conv's longest run of one Format0 map

// The best plan up to each code point: its cost, where its last map
// starts and of which type.
struct Step
{
    qint64 cost;
    qint32 start;
    LvglCmapType type;
};

// A start of a map and the key the cost of a plan ending in such a map
// grows with.
struct Start
{
    qint32 start;
    qint64 key;
};

// The starts of one type of map still in reach of the code point being
// planned, by key: rising keys, and rising starts among equal keys, so
// that the front is the cheapest start and, of those, the earliest.
class Starts
{
public:
    // Each start is added once: a queue that never wraps round, its
    // entries written before they are read. When no start ever leaves
    // reach (`allInReach`), the cheapest so far is all there is to keep.
    Starts(qsizetype capacity, bool allInReach)
        : m_starts(new Start[size_t(allInReach ? 1 : capacity)]), m_allInReach(allInReach) {}
    void add(qint32 start, qint64 key)
    {
        if (m_allInReach) {
            if (m_end == 0 || key < m_starts[0].key)
                m_starts[0] = {start, key};
            m_end = 1;
            return;
        }
        while (m_end > m_begin && m_starts[m_end - 1].key > key)
            --m_end;
        m_starts[m_end++] = {start, key};
    }
    // The cheapest start from `first` on; there is one when a start was
    // added at or after `first`.
    const Start &cheapestFrom(qint32 first)
    {
        while (m_starts[m_begin].start < first)
            ++m_begin;
        return m_starts[m_begin];
    }

private:
    std::unique_ptr<Start[]> m_starts;
    bool m_allInReach;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
};

// A map whose glyph ids follow the code points (they always do here:
// one glyph a code point, in order) needs no glyph-id list, so SparseFull
// is never cheaper than SparseTiny and is not weighed. The cost of a plan
// ending in a map from j to i is the plan's before j, a part that depends
// on j alone (the key) and one on i alone; the cheapest j of each type is
// kept in a queue, so that the plan takes time in proportion to the code
// points, not to them times the starts in reach. A Format0Tiny map's key
// is the plan's cost before its start, which only grows with the code
// points a plan covers: its cheapest start is the first in reach, with
// no queue. Of two plans of one cost, the one whose last map starts
// earlier wins, then the type lv_font_conv weighs first: Format0Full,
// Format0Tiny, SparseTiny, the order they are weighed in here.
std::unique_ptr<Step[]> planMaps(const char32_t *codes, qint32 count)
{
    // each written before it is read: not cleared first
    std::unique_ptr<Step[]> best = std::make_unique_for_overwrite<Step[]>(size_t(count));
    // a font's code points often lie within one sparse map's reach (all of GB2312's do)
    Starts full(count, false), sparse(count, count > 0 && codes[count - 1] - codes[0] <= kLongestSparseSpan);
    qint32 fullFirst = 0, tinyFirst = 0, sparseFirst = 0;  // the first start in reach of each type
    qint64 before = 0;  // the best plan's cost before code point i
    for (qint32 i = 0; i < count; ++i) {
        const qint64 code = codes[i];
        if (i > 0 && code != codes[i - 1] + 1)
            tinyFirst = i;  // a Format0Tiny map holds one run
        while (code - codes[fullFirst] >= kLvglLongestFormat0)
            ++fullFirst;
        while (code - codes[tinyFirst] >= kLongestFormat0Span)
            ++tinyFirst;
        while (code - codes[sparseFirst] > kLongestSparseSpan)
            ++sparseFirst;
        full.add(i, before - code);
        sparse.add(i, before - kSparseEntryCost * qint64(i));
        const Start &f = full.cheapestFrom(fullFirst);
        Step step{f.key + kMapCost + code + 1, f.start, LvglCmapType::Format0Full};
        const auto weigh = [&step](qint64 cost, qint32 start, LvglCmapType type) {
            if (cost < step.cost || (cost == step.cost && start < step.start))
                step = {cost, start, type};
        };
        weigh((tinyFirst > 0 ? best[size_t(tinyFirst - 1)].cost : 0) + kMapCost, tinyFirst, LvglCmapType::Format0Tiny);
        const Start &sp = sparse.cheapestFrom(sparseFirst);
        weigh(sp.key + kMapCost + kSparseEntryCost * (qint64(i) + 1), sp.start, LvglCmapType::SparseTiny);
        best[size_t(i)] = step;
        before = step.cost;
    }
    return best;
}

LvglCmap mapOf(const QList<char32_t> &codes, const LvglMapRange &range)
{
    const qsizetype first = range.first, last = range.last;
    LvglCmap map{range.type, codes.at(first), int(codes.at(last) - codes.at(first) + 1), int(first + 1), {}, {}};
    if (range.type == LvglCmapType::SparseTiny) {
        map.codeOffsets.reserve(last - first + 1);
        for (qsizetype k = first; k <= last; ++k)
            map.codeOffsets << quint16(codes.at(k) - codes.at(first));
    } else if (range.type == LvglCmapType::Format0Full) {
        map.glyphOffsets = QList<quint16>(map.rangeLength, 0);
        for (qsizetype k = first; k <= last; ++k)
            map.glyphOffsets[codes.at(k) - codes.at(first)] = quint16(k - first);
    }
    return map;
}

} // namespace

std::vector<LvglMapRange> lvglMapRanges(const char32_t *codePoints, qint32 count)
{
    const std::unique_ptr<Step[]> best = planMaps(codePoints, count);
    qsizetype maps = 0;
    for (qint32 last = count - 1; last >= 0; last = best[size_t(last)].start - 1)
        ++maps;
    std::vector<LvglMapRange> ranges(static_cast<size_t>(maps));
    for (qint32 last = count - 1; last >= 0; last = best[size_t(last)].start - 1)
        ranges[size_t(--maps)] = {best[size_t(last)].type, best[size_t(last)].start, last};
    return ranges;
}

QList<LvglCmap> lvglCmaps(const QList<char32_t> &codePoints, const std::vector<LvglMapRange> &ranges)
{
    QList<LvglCmap> maps;
    maps.reserve(qsizetype(ranges.size()));
    for (const LvglMapRange &range : ranges)
        maps << mapOf(codePoints, range);
    return maps;
}

QList<LvglCmap> lvglCmaps(const QList<char32_t> &codePoints)
{
    return lvglCmaps(codePoints, lvglMapRanges(codePoints.constData(), qint32(codePoints.size())));
}

bool lvglFitsOrdinaryDescription(const LvglGlyph &glyph)
{
    return lvglFitsOrdinaryDescription(glyph.boxWidth, glyph.boxHeight, glyph.offsetX, glyph.offsetY, glyph.advance);
}

namespace {

// `bytes` bytes for a glyph's bits, with room for MsbBits past them: its
// own, or lent from `store`.
char *bitsFor(LvglGlyph &glyph, qsizetype bytes, LvglBitmapStore *store)
{
    if (!store) {
        glyph.bits = QByteArray(bytes + MsbBits::kRoomPast, '\0');
        glyph.bits.truncate(bytes);
        return glyph.bits.data();
    }
    char *bits = store->take(bytes);
    glyph.bits = QByteArray::fromRawData(bits, bytes);
    return bits;
}

} // namespace

LvglGlyph lvglGlyph(char32_t codePoint, const LvglBox &box, const char *boxRows, int rowBytes, int width, int ascent,
                    LvglBitmapStore *store)
{
    LvglGlyph glyph{codePoint, box.width, box.height, 0, 0, width, {}};
    if (box.width == 0)
        return glyph;  // blank: no box, no bitmap, only its advance
    glyph.offsetX = box.left;
    glyph.offsetY = ascent - (box.top + box.height);
    MsbBits bits(bitsFor(glyph, (box.width * box.height + 7) / 8, store));
    lvglPutBoxDots(bits, boxRows, rowBytes, box);
    return glyph;
}

LvglGlyph lvglGlyph(char32_t codePoint, const char *rows, int width, int height, int ascent, LvglBitmapStore *store)
{
    const LvglBox box = lvglInkBox(rows, width, height);
    const int rowBytes = (width + 7) / 8;
    return lvglGlyph(codePoint, box, rows + box.top * rowBytes, rowBytes, width, ascent, store);
}

// Each chunk has room past its end: the bits of the last glyph taken
// from it are written, and the rows kept in it read, a word at a time.
// That room is cleared: what is read of it is dropped, but read all the
// same.
static_assert(LvglBitmapStore::kRoomPast >= MsbBits::kRoomPast && LvglBitmapStore::kRoomPast >= 8);

void LvglBitmapStore::grow(qsizetype bytes)
{
    constexpr qsizetype kChunk = 64 * 1024;
    m_size = std::max(kChunk, bytes);
    m_chunks.push_back(std::make_unique_for_overwrite<char[]>(size_t(m_size + kRoomPast)));
    std::memset(m_chunks.back().get() + m_size, 0, kRoomPast);
    m_used = 0;
}
