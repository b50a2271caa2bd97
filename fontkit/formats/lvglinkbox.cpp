#include "formats/lvglinkbox.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
// Rows of 1, 2 or 4 bytes fill the lanes of a 16-byte vector: a cell of
// 16 bytes or more is read 16 bytes at a time, every row of them compared
// with 0 at once in its lane, the last 16 read where the cell ends, over
// rows already read (which changes neither the union nor the first and
// last inked rows).

// A row's dots as they lie, in every lane: the bits of its last byte past
// the cell's width cleared.
template <int RowBytes>
__m128i laneMask(int width)
{
    const quint32 lastByte = quint8(0xFF << (8 - width % 8) % 8);
    const quint32 row = lastByte << 8 * (RowBytes - 1) | ((quint32(1) << 8 * (RowBytes - 1)) - 1);
    if constexpr (RowBytes == 1)
        return _mm_set1_epi8(char(row));
    else if constexpr (RowBytes == 2)
        return _mm_set1_epi16(short(row));
    else
        return _mm_set1_epi32(int(row));
}

// Each blank row's lane all ones.
template <int RowBytes>
__m128i blankLanes(__m128i rows)
{
    if constexpr (RowBytes == 1)
        return _mm_cmpeq_epi8(rows, _mm_setzero_si128());
    else if constexpr (RowBytes == 2)
        return _mm_cmpeq_epi16(rows, _mm_setzero_si128());
    else
        return _mm_cmpeq_epi32(rows, _mm_setzero_si128());
}

// The lanes folded onto the first, as they lie (the first byte low).
template <int RowBytes>
quint64 firstLane(__m128i lanes)
{
    lanes = _mm_or_si128(lanes, _mm_srli_si128(lanes, 8));
    lanes = _mm_or_si128(lanes, _mm_srli_si128(lanes, 4));
    if constexpr (RowBytes < 4)
        lanes = _mm_or_si128(lanes, _mm_srli_si128(lanes, 2));
    if constexpr (RowBytes < 2)
        lanes = _mm_or_si128(lanes, _mm_srli_si128(lanes, 1));
    return quint64(quint32(_mm_cvtsi128_si32(lanes))) & ((quint64(1) << 8 * RowBytes) - 1);
}

template <int RowBytes>
LvglBox laneInkBox(const char *rows, int width, int height)
{
    const int size = RowBytes * height;
    const __m128i mask = laneMask<RowBytes>(width);
    __m128i all = _mm_setzero_si128();
    int first = -1, last = -1;  // the first and last inked bytes
    const auto look = [&](int at) {
        const __m128i lanes = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(rows + at)), mask);
        all = _mm_or_si128(all, lanes);
        const unsigned inked = ~unsigned(_mm_movemask_epi8(blankLanes<RowBytes>(lanes))) & 0xFFFF;
        if (inked) {
            first = first < 0 ? at + std::countr_zero(inked) : first;
            last = at + int(std::bit_width(inked)) - 1;
        }
    };
    int at = 0;
    for (; at + 16 <= size; at += 16)
        look(at);
    if (at < size)
        look(size - 16);
    if (first < 0)
        return {};
    const quint64 columns = qFromBigEndian(firstLane<RowBytes>(all));
    const int left = std::countl_zero(columns);
    return {qint16(left), qint16(first / RowBytes), qint16(kWordDots - std::countr_zero(columns) - left),
            qint16(last / RowBytes - first / RowBytes + 1)};
}

// A cell of 16 to 64 bytes (a 16 x 16 one is 32), read in `Reads` reads
// of 16 bytes: which of its bytes lie in inked rows gathered in one word,
// a bit a byte, with no test until all are read.
template <int RowBytes, int Reads>
Q_ALWAYS_INLINE LvglBox smallLaneInkBox(const char *rows, int size, __m128i mask)
{
    __m128i all = _mm_setzero_si128();
    quint64 inked = 0;
    for (int read = 0; read < Reads; ++read) {
        const int from = std::min(16 * read, size - 16);
        const __m128i lanes = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(rows + from)), mask);
        all = _mm_or_si128(all, lanes);
        inked |= quint64(~unsigned(_mm_movemask_epi8(blankLanes<RowBytes>(lanes))) & 0xFFFF) << from;
    }
    if (!inked)
        return {};
    const quint64 columns = qFromBigEndian(firstLane<RowBytes>(all));
    const int left = std::countl_zero(columns);
    const int top = std::countr_zero(inked) / RowBytes, bottom = (kWordDots - 1 - std::countl_zero(inked)) / RowBytes;
    return {qint16(left), qint16(top), qint16(kWordDots - std::countr_zero(columns) - left), qint16(bottom - top + 1)};
}
#endif

// The lanes' way where it is there and the cell is large enough for it.
template <int RowBytes>
Q_ALWAYS_INLINE LvglBox fastInkBox(const char *rows, int width, int height)
{
#ifdef __SSE2__
    if constexpr (RowBytes == 1 || RowBytes == 2 || RowBytes == 4) {
        const int size = RowBytes * height;
        if (size >= 16 && size <= 64)
            return smallLaneInkBox<RowBytes, 4>(rows, size, laneMask<RowBytes>(width));
        if (size > 64)
            return laneInkBox<RowBytes>(rows, width, height);
    }
#endif
    return narrowInkBox<RowBytes>(rows, width, height);
}

using InkBox = LvglBox (*)(const char *, int, int);
constexpr InkBox kNarrowInkBox[] = {narrowInkBox<1>, narrowInkBox<2>, narrowInkBox<3>, narrowInkBox<4>,
                                    narrowInkBox<5>, narrowInkBox<6>, narrowInkBox<7>, narrowInkBox<8>};
constexpr InkBox kFastInkBox[] = {fastInkBox<1>, fastInkBox<2>, fastInkBox<3>, fastInkBox<4>,
                                  fastInkBox<5>, fastInkBox<6>, fastInkBox<7>, fastInkBox<8>};

#ifdef __SSE2__
template <int RowBytes, int Reads>
void smallLaneInkBoxes(const char *cells, qsizetype count, qsizetype stride, int width, int height, LvglBox *boxes)
{
    const __m128i mask = laneMask<RowBytes>(width);
    for (qsizetype i = 0; i < count; ++i)
        boxes[i] = smallLaneInkBox<RowBytes, Reads>(cells + i * stride, RowBytes * height, mask);
}
#endif

// The cells of a font, the box of each found inline; those of 16 to 64
// bytes with as many reads as they take known to the compiler.
template <int RowBytes>
void narrowInkBoxes(const char *cells, qsizetype count, qsizetype stride, int width, int height, LvglBox *boxes)
{
#ifdef __SSE2__
    if constexpr (RowBytes == 1 || RowBytes == 2 || RowBytes == 4) {
        const int size = RowBytes * height;
        if (size >= 16 && size <= 64) {
            constexpr decltype(&smallLaneInkBoxes<RowBytes, 1>) kReads[] = {
                smallLaneInkBoxes<RowBytes, 1>, smallLaneInkBoxes<RowBytes, 2>, smallLaneInkBoxes<RowBytes, 3>,
                smallLaneInkBoxes<RowBytes, 4>};
            kReads[(size + 15) / 16 - 1](cells, count, stride, width, height, boxes);
            return;
        }
    }
#endif
    for (qsizetype i = 0; i < count; ++i)
        boxes[i] = fastInkBox<RowBytes>(cells + i * stride, width, height);
}

using InkBoxes = void (*)(const char *, qsizetype, qsizetype, int, int, LvglBox *);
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

} // namespace

LvglBox lvglInkBox(const char *rows, int width, int height)
{
    return width <= kWordDots ? kFastInkBox[(width + 7) / 8 - 1](rows, width, height) : wideInkBox(rows, width, height);
}

LvglBox lvglInkBoxPlain(const char *rows, int width, int height)
{
    return width <= kWordDots ? kNarrowInkBox[(width + 7) / 8 - 1](rows, width, height) : wideInkBox(rows, width, height);
}

void lvglInkBoxes(const char *cells, qsizetype count, qsizetype stride, int width, int height, LvglBox *boxes)
{
    if (width <= kWordDots) {
        kNarrowInkBoxes[(width + 7) / 8 - 1](cells, count, stride, width, height, boxes);
        return;
    }
    for (qsizetype i = 0; i < count; ++i)
        boxes[i] = wideInkBox(cells + i * stride, width, height);
}
