#include "formats/lvglfont.h"

#include <algorithm>
#include <bit>
#include <tuple>
#include <vector>
#include <limits>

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
    qint64 cost = std::numeric_limits<qint64>::max();
    qsizetype start = 0;
    LvglCmapType type = LvglCmapType::SparseTiny;
};

// The order lv_font_conv weighs the types in, for a start: of two plans of
// one cost, the one whose last map starts earlier wins, then this order.
int rank(LvglCmapType type)
{
    return type == LvglCmapType::Format0Full ? 0 : type == LvglCmapType::Format0Tiny ? 1 : 2;
}

void consider(Step &step, const Step &candidate)
{
    if (std::tie(candidate.cost, candidate.start) < std::tie(step.cost, step.start)
        || (candidate.cost == step.cost && candidate.start == step.start && rank(candidate.type) < rank(step.type)))
        step = candidate;
}

// The starts of one type of map still in reach of the code point being
// planned, by the key the cost of a plan ending in such a map grows with:
// rising keys, and rising starts among equal keys, so that the front is
// the cheapest start and, of those, the earliest.
class Starts
{
public:
    explicit Starts(qsizetype capacity) : m_starts(capacity) {}
    void add(qsizetype start, qint64 key)
    {
        while (m_end > m_begin && m_starts[m_end - 1].second > key)
            --m_end;
        m_starts[m_end++] = {start, key};
    }
    // The cheapest start from `first` on, if any.
    const std::pair<qsizetype, qint64> *cheapestFrom(qsizetype first)
    {
        while (m_end > m_begin && m_starts[m_begin].first < first)
            ++m_begin;
        return m_end > m_begin ? &m_starts[m_begin] : nullptr;
    }

private:
    // Each start is added once: a queue that never wraps round.
    std::vector<std::pair<qsizetype, qint64>> m_starts;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
};

// A map whose glyph ids follow the code points (they always do here:
// one glyph a code point, in order) needs no glyph-id list, so SparseFull
// is never cheaper than SparseTiny and is not weighed. The cost of a plan
// ending in a map from j to i is the plan's before j, a part that depends
// on j alone (the key) and one on i alone; the cheapest j of each type is
// kept in a queue, so that the plan takes time in proportion to the code
// points, not to them times the starts in reach.
QList<Step> planMaps(const QList<char32_t> &codes)
{
    QList<Step> best(codes.size());
    const auto before = [&](qsizetype j) { return j > 0 ? best.at(j - 1).cost : 0; };
    Starts full(codes.size()), tiny(codes.size()), sparse(codes.size());
    qsizetype fullFirst = 0, tinyFirst = 0, sparseFirst = 0;  // the first start in reach of each type
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const qint64 code = codes.at(i);
        if (i > 0 && code != codes.at(i - 1) + 1)
            tinyFirst = i;  // a Format0Tiny map holds one run
        while (code - codes.at(fullFirst) >= kLvglLongestFormat0)
            ++fullFirst;
        while (code - codes.at(tinyFirst) >= kLongestFormat0Span)
            ++tinyFirst;
        while (code - codes.at(sparseFirst) > kLongestSparseSpan)
            ++sparseFirst;
        full.add(i, before(i) - code);
        tiny.add(i, before(i));
        sparse.add(i, before(i) - kSparseEntryCost * i);
        Step &step = best[i];
        if (const auto *j = full.cheapestFrom(fullFirst))
            consider(step, {j->second + kMapCost + code + 1, j->first, LvglCmapType::Format0Full});
        if (const auto *j = tiny.cheapestFrom(tinyFirst))
            consider(step, {j->second + kMapCost, j->first, LvglCmapType::Format0Tiny});
        if (const auto *j = sparse.cheapestFrom(sparseFirst))
            consider(step, {j->second + kMapCost + kSparseEntryCost * (i + 1), j->first, LvglCmapType::SparseTiny});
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
    const QList<Step> best = planMaps(codePoints);
    QList<LvglCmap> maps;
    for (qsizetype last = codePoints.size() - 1; last >= 0; last = best.at(last).start - 1)
        maps.prepend(mapOf(codePoints, best.at(last).start, last, best.at(last).type));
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
// those of the rows' union, and each row of the box goes into the bitmap
// at once, not dot by dot.
constexpr int kWordDots = 64;

quint64 rowWord(const char *row, int rowBytes, quint64 cellMask)
{
    quint64 word = 0;
    for (int i = 0; i < rowBytes; ++i)
        word |= quint64(quint8(row[i])) << (56 - 8 * i);
    return word & cellMask;  // bits past the cell's width are no dots
}

// `count` bits, the top ones of `word`, the others 0, at bit `at` of
// `bits`, whose bytes there are 0.
void placeBits(char *bits, qint64 at, quint64 word, int count)
{
    char *byte = bits + at / 8;
    const int shift = int(at % 8);
    const quint64 shifted = word >> shift;
    for (int k = 0; k * 8 < shift + count && k < 8; ++k)
        byte[k] = char(quint8(byte[k]) | quint8(shifted >> (56 - 8 * k)));
    if (shift + count > kWordDots)
        byte[8] = char(quint8(byte[8]) | quint8(word << (kWordDots - shift) >> 56));
}

// `bytes` zeroed bytes for a glyph's bits: its own, or lent from `store`.
char *bitsFor(LvglGlyph &glyph, qsizetype bytes, LvglBitmapStore *store)
{
    if (!store) {
        glyph.bits = QByteArray(bytes, '\0');
        return glyph.bits.data();
    }
    char *bits = store->take(bytes);
    glyph.bits = QByteArray::fromRawData(bits, bytes);
    return bits;
}

LvglGlyph narrowCellGlyph(char32_t codePoint, const char *rows, int width, int height, int ascent, LvglBitmapStore *store)
{
    const int rowBytes = (width + 7) / 8;
    const quint64 cellMask = ~quint64(0) << (kWordDots - width);
    quint64 words[256];  // a cell is at most 256 rows
    quint64 columns = 0;
    int top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        words[y] = rowWord(rows + y * rowBytes, rowBytes, cellMask);
        if (words[y]) {
            top = top < 0 ? y : top;
            bottom = y;
            columns |= words[y];
        }
    }
    LvglGlyph glyph{codePoint, 0, 0, 0, 0, width, {}};
    if (!columns)
        return glyph;  // blank: no box, no bitmap, only its advance
    const int left = std::countl_zero(columns);
    glyph.boxWidth = kWordDots - std::countr_zero(columns) - left;
    glyph.boxHeight = bottom - top + 1;
    glyph.offsetX = left;
    glyph.offsetY = ascent - (bottom + 1);
    char *bits = bitsFor(glyph, (glyph.boxWidth * glyph.boxHeight + 7) / 8, store);
    for (int y = top; y <= bottom; ++y)
        placeBits(bits, qint64(y - top) * glyph.boxWidth, words[y] << left, glyph.boxWidth);
    return glyph;
}

} // namespace

char *LvglBitmapStore::take(qsizetype bytes)
{
    constexpr qsizetype kChunk = 64 * 1024;
    if (m_used + bytes > m_size) {
        m_size = std::max(kChunk, bytes);
        m_chunks.push_back(std::make_unique<char[]>(size_t(m_size)));  // zeroed
        m_used = 0;
    }
    char *bytesTaken = m_chunks.back().get() + m_used;
    m_used += bytes;
    return bytesTaken;
}

// Cells wider than a word are rare and cropped dot by dot, their bits their own.
LvglGlyph lvglGlyph(char32_t codePoint, const char *rows, int width, int height, int ascent, LvglBitmapStore *store)
{
    return width <= kWordDots && height <= 256 ? narrowCellGlyph(codePoint, rows, width, height, ascent, store)
                                               : anyCellGlyph(codePoint, rows, width, height, ascent);
}
