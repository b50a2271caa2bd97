#include "formats/lvglfont.h"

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
    // entries written before they are read.
    explicit Starts(qsizetype capacity) : m_starts(new Start[size_t(capacity)]) {}
    void add(qint32 start, qint64 key)
    {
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
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
};

// A map whose glyph ids follow the code points (they always do here:
// one glyph a code point, in order) needs no glyph-id list, so SparseFull
// is never cheaper than SparseTiny and is not weighed. The cost of a plan
// ending in a map from j to i is the plan's before j, a part that depends
// on j alone (the key) and one on i alone; the cheapest j of each type is
// kept in a queue, so that the plan takes time in proportion to the code
// points, not to them times the starts in reach. Of two plans of one
// cost, the one whose last map starts earlier wins, then the type
// lv_font_conv weighs first: Format0Full, Format0Tiny, SparseTiny, the
// order they are weighed in here.
std::vector<Step> planMaps(const char32_t *codes, qint32 count)
{
    std::vector<Step> best(static_cast<size_t>(count));
    Starts full(count), tiny(count), sparse(count);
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
        tiny.add(i, before);
        sparse.add(i, before - kSparseEntryCost * qint64(i));
        const Start &f = full.cheapestFrom(fullFirst);
        Step step{f.key + kMapCost + code + 1, f.start, LvglCmapType::Format0Full};
        const auto weigh = [&step](qint64 cost, qint32 start, LvglCmapType type) {
            if (cost < step.cost || (cost == step.cost && start < step.start))
                step = {cost, start, type};
        };
        const Start &t = tiny.cheapestFrom(tinyFirst);
        weigh(t.key + kMapCost, t.start, LvglCmapType::Format0Tiny);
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
    const std::vector<Step> best = planMaps(codePoints, count);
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
    return glyph.boxWidth <= kLvglLargestBox && glyph.boxHeight <= kLvglLargestBox && qAbs(glyph.offsetX) <= kLvglLargestOffset
           && qAbs(glyph.offsetY) <= kLvglLargestOffset && glyph.advance <= kLvglLargestAdvance;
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

// A cell of at most 64 dots across: the first and last inked rows found
// from each end, the columns as the union of the rows between them, the
// union taken over the bytes as they lie (one swap at the end).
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
    quint64 lying = 0;
    for (int y = top; y <= bottom; ++y) {
        quint64 row = 0;
        std::memcpy(&row, rows + y * RowBytes, RowBytes);
        lying |= row;
    }
    const quint64 columns = qFromBigEndian(lying) & cellMask;
    const int left = std::countl_zero(columns);
    return {qint16(left), qint16(top), qint16(kWordDots - std::countr_zero(columns) - left), qint16(bottom - top + 1)};
}

using InkBox = LvglBox (*)(const char *, int, int);
constexpr InkBox kNarrowInkBox[] = {narrowInkBox<1>, narrowInkBox<2>, narrowInkBox<3>, narrowInkBox<4>,
                                    narrowInkBox<5>, narrowInkBox<6>, narrowInkBox<7>, narrowInkBox<8>};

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

// The box's rows of a cell at most 64 dots across, as many rows a word as
// a word holds whole (8 / RowBytes): row k of the word has its box moved
// to bit k x width, by a shift and a mask the glyph fixes, and the rows of
// a word go in one put. Bytes past the box's rows are not read.
template <int RowBytes>
void putNarrowBoxDots(MsbBits &out, const char *rows, const LvglBox &box)
{
    constexpr int kRowsAWord = 8 / RowBytes;
    constexpr int kRowDots = 8 * RowBytes;
    const int width = box.width;
    int shifts[kRowsAWord];
    quint64 masks[kRowsAWord];
    for (int k = 0; k < kRowsAWord; ++k) {
        shifts[k] = box.left + k * (kRowDots - width);
        masks[k] = topBits(width) >> (k * width);
    }
    MsbBits bits = out;  // kept in registers: the bytes written cannot reach it
    for (int y = 0; y < box.height; y += kRowsAWord) {
        const int count = std::min(kRowsAWord, box.height - y);
        const qsizetype left = qsizetype(box.height - y) * RowBytes;
        quint64 lying = 0;
        if (left >= 8)
            std::memcpy(&lying, rows + y * RowBytes, 8);
        else
            std::memcpy(&lying, rows + y * RowBytes, size_t(count * RowBytes));
        const quint64 word = qFromBigEndian(lying);
        quint64 dots = 0;
        for (int k = 0; k < kRowsAWord; ++k)
            dots |= word << shifts[k] & masks[k];
        bits.putLong(dots, count * width);
    }
    out = bits;
}

using PutBoxDots = void (*)(MsbBits &, const char *, const LvglBox &);
constexpr PutBoxDots kPutNarrowBoxDots[] = {putNarrowBoxDots<1>, putNarrowBoxDots<2>, putNarrowBoxDots<3>, putNarrowBoxDots<4>,
                                            putNarrowBoxDots<5>, putNarrowBoxDots<6>, putNarrowBoxDots<7>, putNarrowBoxDots<8>};

// Up to 56 bits of a row from bit `at` on, as the top of a word; the
// bytes past the row are not read.
quint64 rowBitsAt(const char *row, int rowBytes, int at)
{
    quint64 word = 0;
    const int first = at / 8;
    for (int i = 0; i < 8 && first + i < rowBytes; ++i)
        word |= quint64(quint8(row[first + i])) << (56 - 8 * i);
    return word << (at % 8);
}

void putWideBoxDots(MsbBits &bits, const char *rows, int rowBytes, const LvglBox &box)
{
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; x += MsbBits::kMostAtOnce) {
            const int count = std::min<int>(MsbBits::kMostAtOnce, box.width - x);
            bits.put(rowBitsAt(rows + y * rowBytes, rowBytes, box.left + x) & topBits(count), count);
        }
    }
}

// `bytes` bytes for a glyph's bits, with room for MsbBits past them: its
// own, or lent from `store`.
char *bitsFor(LvglGlyph &glyph, qsizetype bytes, LvglBitmapStore *store)
{
    if (!store) {
        glyph.bits = QByteArray(bytes + 8, '\0');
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

void lvglPutBoxDots(MsbBits &bits, const char *rows, int rowBytes, const LvglBox &box)
{
    if (box.width == 0)
        return;
    if (rowBytes <= 8)
        kPutNarrowBoxDots[rowBytes - 1](bits, rows, box);
    else
        putWideBoxDots(bits, rows, rowBytes, box);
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

// Each chunk has 8 bytes past its end: the bits of the last glyph taken
// from it are written a word at a time.
char *LvglBitmapStore::take(qsizetype bytes)
{
    constexpr qsizetype kChunk = 64 * 1024;
    if (m_used + bytes > m_size) {
        m_size = std::max(kChunk, bytes);
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(size_t(m_size) + 8));
        m_used = 0;
    }
    char *bytesTaken = m_chunks.back().get() + m_used;
    m_used += bytes;
    return bytesTaken;
}
