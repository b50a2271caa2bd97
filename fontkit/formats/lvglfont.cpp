#include "formats/lvglfont.h"

#include "formats/msbbits.h"

#include <algorithm>
#include <bit>
#include <tuple>
#include <vector>
#include <limits>
#include <memory>

namespace {

constexpr int kMapCost = 16;          // every map's own bytes
constexpr int kSparseEntryCost = 2;   // a SparseTiny map's bytes a code point
constexpr int kLongestSparseSpan = 65535;  // code offsets are 16 bits
constexpr int kLongestFormat0Span = 256;   // lv_font_conv's longest run of one Format0 map

bool inked(const char *rows, int rowBytes, int x, int y)
{
    return quint8(rows[y * rowBytes + x / 8]) & (0x80 >> (x % 8));
}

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
std::vector<Step> planMaps(const QList<char32_t> &codes)
{
    const qint32 count = qint32(codes.size());
    std::vector<Step> best(static_cast<size_t>(count));
    Starts full(count), tiny(count), sparse(count);
    qint32 fullFirst = 0, tinyFirst = 0, sparseFirst = 0;  // the first start in reach of each type
    qint64 before = 0;  // the best plan's cost before code point i
    for (qint32 i = 0; i < count; ++i) {
        const qint64 code = codes.at(i);
        if (i > 0 && code != codes.at(i - 1) + 1)
            tinyFirst = i;  // a Format0Tiny map holds one run
        while (code - codes.at(fullFirst) >= kLvglLongestFormat0)
            ++fullFirst;
        while (code - codes.at(tinyFirst) >= kLongestFormat0Span)
            ++tinyFirst;
        while (code - codes.at(sparseFirst) > kLongestSparseSpan)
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

LvglCmap mapOf(const QList<char32_t> &codes, qsizetype first, qsizetype last, LvglCmapType type)
{
    LvglCmap map{type, codes.at(first), int(codes.at(last) - codes.at(first) + 1), int(first + 1), {}, {}};
    if (type == LvglCmapType::SparseTiny) {
        for (qsizetype k = first; k <= last; ++k)
            map.codeOffsets << quint16(codes.at(k) - codes.at(first));
    } else if (type == LvglCmapType::Format0Full) {
        map.glyphOffsets = QList<quint16>(map.rangeLength, 0);
        for (qsizetype k = first; k <= last; ++k)
            map.glyphOffsets[codes.at(k) - codes.at(first)] = quint16(k - first);
    }
    return map;
}

} // namespace

QList<LvglCmap> lvglCmaps(const QList<char32_t> &codePoints)
{
    const std::vector<Step> best = planMaps(codePoints);
    QList<LvglCmap> maps;
    for (qsizetype last = codePoints.size() - 1; last >= 0; last = best[size_t(last)].start - 1)
        maps.prepend(mapOf(codePoints, best[size_t(last)].start, last, best[size_t(last)].type));
    return maps;
}

bool lvglFitsOrdinaryDescription(const LvglGlyph &glyph)
{
    return glyph.boxWidth <= kLvglLargestBox && glyph.boxHeight <= kLvglLargestBox && qAbs(glyph.offsetX) <= kLvglLargestOffset
           && qAbs(glyph.offsetY) <= kLvglLargestOffset && glyph.advance <= kLvglLargestAdvance;
}

namespace {

// Any cell, dot by dot.
LvglGlyph anyCellGlyph(char32_t codePoint, const char *rows, int width, int height, int ascent)
{
    const int rowBytes = (width + 7) / 8;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (inked(rows, rowBytes, x, y)) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    LvglGlyph glyph{codePoint, 0, 0, 0, 0, width, {}};
    if (right < 0)
        return glyph;  // blank: no box, no bitmap, only its advance
    glyph.boxWidth = right - left + 1;
    glyph.boxHeight = bottom - top + 1;
    glyph.offsetX = left;
    glyph.offsetY = ascent - (bottom + 1);
    glyph.bits = QByteArray((glyph.boxWidth * glyph.boxHeight + 7) / 8, '\0');
    int bit = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x, ++bit) {
            if (inked(rows, rowBytes, x, y))
                glyph.bits[bit / 8] = char(glyph.bits.at(bit / 8) | (0x80 >> (bit % 8)));
        }
    }
    return glyph;
}

// A cell of at most 64 dots across, a row a word: the box's columns are
// those of the rows' union, and the box's rows go into the bitmap a word
// at a time, not dot by dot.
constexpr int kWordDots = 64;
constexpr int kMostRows = 256;

// A row's bytes as the top of a word; `RowBytes` known to the compiler,
// so that a row is one load, not a loop.
template <int RowBytes>
quint64 rowWord(const char *row)
{
    quint64 word = 0;
    for (int i = 0; i < RowBytes; ++i)
        word |= quint64(quint8(row[i])) << (56 - 8 * i);
    return word;
}

// The cell's rows as words (bits past the cell's width are no dots), and
// the union of their dots; the first and last inked rows in `top`, `bottom`.
template <int RowBytes>
quint64 rowWords(const char *rows, int height, quint64 cellMask, quint64 *words, int &top, int &bottom)
{
    quint64 columns = 0;
    for (int y = 0; y < height; ++y) {
        words[y] = rowWord<RowBytes>(rows + y * RowBytes) & cellMask;
        columns |= words[y];
    }
    top = 0;
    while (top < height && !words[top])
        ++top;
    bottom = height - 1;
    while (bottom > top && !words[bottom])
        --bottom;
    return columns;
}

using RowWords = quint64 (*)(const char *, int, quint64, quint64 *, int &, int &);
constexpr RowWords kRowWords[] = {rowWords<1>, rowWords<2>, rowWords<3>, rowWords<4>,
                                  rowWords<5>, rowWords<6>, rowWords<7>, rowWords<8>};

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

LvglGlyph narrowCellGlyph(char32_t codePoint, const char *rows, int width, int height, int ascent, LvglBitmapStore *store)
{
    const quint64 cellMask = ~quint64(0) << (kWordDots - width);
    quint64 words[kMostRows];
    int top = 0, bottom = 0;
    const quint64 columns = kRowWords[(width + 7) / 8 - 1](rows, height, cellMask, words, top, bottom);
    LvglGlyph glyph{codePoint, 0, 0, 0, 0, width, {}};
    if (!columns)
        return glyph;  // blank: no box, no bitmap, only its advance
    const int left = std::countl_zero(columns);
    glyph.boxWidth = kWordDots - std::countr_zero(columns) - left;
    glyph.boxHeight = bottom - top + 1;
    glyph.offsetX = left;
    glyph.offsetY = ascent - (bottom + 1);
    MsbBits bits(bitsFor(glyph, (glyph.boxWidth * glyph.boxHeight + 7) / 8, store));
    for (int y = top; y <= bottom; ++y)
        bits.putLong(words[y] << left, glyph.boxWidth);
    return glyph;
}

} // namespace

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

// Cells wider than a word are rare and cropped dot by dot, their bits their own.
LvglGlyph lvglGlyph(char32_t codePoint, const char *rows, int width, int height, int ascent, LvglBitmapStore *store)
{
    return width <= kWordDots && height <= kMostRows ? narrowCellGlyph(codePoint, rows, width, height, ascent, store)
                                               : anyCellGlyph(codePoint, rows, width, height, ascent);
}
