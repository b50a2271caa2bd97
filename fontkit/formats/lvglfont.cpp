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

// Each chunk has 8 bytes past its end: the bits of the last glyph taken
// from it are written a word at a time.
void LvglBitmapStore::grow(qsizetype bytes)
{
    constexpr qsizetype kChunk = 64 * 1024;
    m_size = std::max(kChunk, bytes);
    m_chunks.push_back(std::make_unique_for_overwrite<char[]>(size_t(m_size) + 8));
    m_used = 0;
}
