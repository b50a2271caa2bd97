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

constexpr int kWordDots = 64;

// A row's first `RowBytes` bytes as the top of a word: one load and a
// byte swap, `RowBytes` known to the compiler.
template <int RowBytes>
quint64 rowWord(const char *row)
{
    quint64 word = 0;
    std::memcpy(&word, row, RowBytes);
    return qFromBigEndian(word);
}

// The top `count` bits of a word (1 to 64).
quint64 topBits(int count)
{
    return ~quint64(0) << (kWordDots - count);
}

// The union of a cell's `height` rows, over the bytes as they lie (the
// first in the low byte). Where a word holds whole rows, the whole cell a
// word at a time from its start, its rows then folded onto the first; the
// rows past the last word, and rows of other sizes, one by one.
template <int RowBytes>
quint64 lyingUnion(const char *rows, int height)
{
    quint64 lying = 0;
    int y = 0;
    if constexpr (8 % RowBytes == 0 && RowBytes < 8) {
        constexpr int kRowsAWord = 8 / RowBytes;
        for (; y + kRowsAWord <= height; y += kRowsAWord) {
            quint64 word;
            std::memcpy(&word, rows + y * RowBytes, 8);
            lying |= word;
        }
        for (int half = 32; half >= 8 * RowBytes; half /= 2)
            lying |= lying >> half;
        lying &= (quint64(1) << 8 * RowBytes) - 1;
    }
    for (; y < height; ++y) {
        quint64 row = 0;
        std::memcpy(&row, rows + y * RowBytes, RowBytes);
        lying |= row;
    }
    return lying;
}

// A cell of at most 64 dots across: the first and last inked rows found
// from each end, the columns as the union of the rows.
template <int RowBytes>
LvglBox narrowInkBox(const char *rows, int width, int height)
{
    const quint64 cellMask = topBits(width);
    int top = 0;
    while (top < height && !(rowWord<RowBytes>(rows + top * RowBytes) & cellMask))
        ++top;
    if (top == height)
        return {};
    int bottom = height - 1;
    while (!(rowWord<RowBytes>(rows + bottom * RowBytes) & cellMask))
        --bottom;
    const quint64 lying = lyingUnion<RowBytes>(rows, height);  // the rows around the box's are blank
    const quint64 columns = qFromBigEndian(lying) & cellMask;
    const int left = std::countl_zero(columns);
    return {qint16(left), qint16(top), qint16(kWordDots - std::countr_zero(columns) - left), qint16(bottom - top + 1)};
}

using InkBox = LvglBox (*)(const char *, int, int);
constexpr InkBox kNarrowInkBox[] = {narrowInkBox<1>, narrowInkBox<2>, narrowInkBox<3>, narrowInkBox<4>,
                                    narrowInkBox<5>, narrowInkBox<6>, narrowInkBox<7>, narrowInkBox<8>};

// The cells of a run, the box of each found inline.
template <int RowBytes>
void narrowInkBoxes(const char *cells, qsizetype count, int width, int height, LvglBox *boxes)
{
    const qsizetype size = qsizetype(RowBytes) * height;
    for (qsizetype i = 0; i < count; ++i)
        boxes[i] = narrowInkBox<RowBytes>(cells + i * size, width, height);
}

using InkBoxes = void (*)(const char *, qsizetype, int, int, LvglBox *);
constexpr InkBoxes kNarrowInkBoxes[] = {narrowInkBoxes<1>, narrowInkBoxes<2>, narrowInkBoxes<3>, narrowInkBoxes<4>,
                                        narrowInkBoxes<5>, narrowInkBoxes<6>, narrowInkBoxes<7>, narrowInkBoxes<8>};

// A row's bytes with the spare bits of its last byte cleared.
void maskedRow(const char *row, int rowBytes, int width, quint8 *out)
{
    std::memcpy(out, row, size_t(rowBytes));
    if (width % 8)
        out[rowBytes - 1] &= quint8(0xFF << (8 - width % 8));
}

// Wider cells are rare: byte by byte.
LvglBox wideInkBox(const char *rows, int width, int height)
{
    const int rowBytes = (width + 7) / 8;
    quint8 columns[32] = {}, row[32];
    int top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        maskedRow(rows + y * rowBytes, rowBytes, width, row);
        bool inked = false;
        for (int i = 0; i < rowBytes; ++i) {
            columns[i] |= row[i];
            inked = inked || row[i];
        }
        if (inked) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    if (top < 0)
        return {};
    int first = 0, last = rowBytes - 1;
    while (!columns[first])
        ++first;
    while (!columns[last])
        --last;
    const int left = first * 8 + std::countl_zero(columns[first]);
    const int right = last * 8 + 7 - std::countr_zero(columns[last]);
    return {qint16(left), qint16(top), qint16(right - left + 1), qint16(bottom - top + 1)};
}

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

LvglBox lvglInkBox(const char *rows, int width, int height)
{
    return width <= kWordDots ? kNarrowInkBox[(width + 7) / 8 - 1](rows, width, height) : wideInkBox(rows, width, height);
}

void lvglInkBoxes(const char *cells, qsizetype count, int width, int height, LvglBox *boxes)
{
    if (width <= kWordDots) {
        kNarrowInkBoxes[(width + 7) / 8 - 1](cells, count, width, height, boxes);
        return;
    }
    const qsizetype size = qsizetype((width + 7) / 8) * height;
    for (qsizetype i = 0; i < count; ++i)
        boxes[i] = wideInkBox(cells + i * size, width, height);
}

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
