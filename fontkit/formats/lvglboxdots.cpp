#include "formats/lvglboxdots.h"

#include "formats/msbbits.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define QUORVANE_LVGL_EXTRACTS 1
#endif

namespace {

constexpr int kWordDots = 64;

// The top `count` bits of a word (1 to 64).
quint64 topBits(int count)
{
    return ~quint64(0) << (kWordDots - count);
}

// The rows of a word from row `y` of the box on, as the top of a word:
// 8 bytes where the box has them, else the box's last rows one by one,
// each a load of its own size.
template <int RowBytes>
quint64 rowsWord(const char *rows, int y, int height)
{
    quint64 lying = 0;
    if ((height - y) * RowBytes >= 8) {
        std::memcpy(&lying, rows + y * RowBytes, 8);
    } else {
        for (int k = 0; y + k < height; ++k) {
            quint64 row = 0;
            std::memcpy(&row, rows + (y + k) * RowBytes, RowBytes);
            lying |= row << (8 * RowBytes * k % kWordDots);  // k is 0 where a row fills a word
        }
    }
    return qFromBigEndian(lying);
}

// How many rows go in one put: as many as a word holds whole (8 /
// RowBytes) and whose boxes fit MsbBits' 56 bits together, found in a
// table rather than by a division a glyph; one for a box wider than
// that, put as a long.
constexpr auto kFitInAPut = [] {
    std::array<quint8, kWordDots + 1> fit{};
    for (int width = 1; width <= kWordDots; ++width)
        fit[size_t(width)] = quint8(std::max(1, MsbBits::kMostAtOnce / width));
    return fit;
}();

template <int RowBytes>
int rowsAPut(int width)
{
    return std::min<int>(8 / RowBytes, kFitInAPut[size_t(width)]);
}

// Row k of a word has its box moved to bit k x width by a shift and a
// mask the glyph fixes.
template <int RowBytes>
void putNarrowPlain(MsbBits &out, const char *rows, int, const LvglBox &box)
{
    constexpr int kRowDots = 8 * RowBytes;
    const int width = box.width, perPut = rowsAPut<RowBytes>(width);
    int shifts[8 / RowBytes];
    quint64 masks[8 / RowBytes];
    for (int k = 0; k < perPut; ++k) {
        shifts[k] = box.left + k * (kRowDots - width);
        masks[k] = topBits(width) >> (k * width);
    }
    MsbBits bits = out;  // kept in registers: the bytes written cannot reach it
    for (int y = 0; y < box.height; y += perPut) {
        const int count = std::min(perPut, box.height - y);
        const quint64 word = rowsWord<RowBytes>(rows, y, box.height);
        quint64 dots = 0;
        for (int k = 0; k < count; ++k)
            dots |= word << shifts[k] & masks[k];
        bits.putLong(dots, count * width);
    }
    out = bits;
}

// Wider cells are rare: up to 56 bits of a row at a time, from any bit.
quint64 rowBitsAt(const char *row, int rowBytes, int at)
{
    quint64 word = 0;
    const int first = at / 8;
    for (int i = 0; i < 8 && first + i < rowBytes; ++i)
        word |= quint64(quint8(row[first + i])) << (56 - 8 * i);
    return word << (at % 8);
}

void putWide(MsbBits &bits, const char *rows, int rowBytes, const LvglBox &box)
{
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; x += MsbBits::kMostAtOnce) {
            const int count = std::min<int>(MsbBits::kMostAtOnce, box.width - x);
            bits.put(rowBitsAt(rows + y * rowBytes, rowBytes, box.left + x) & topBits(count), count);
        }
    }
}

#ifdef QUORVANE_LVGL_EXTRACTS
// The rows of a word from row `y` of the box on, as the top of a word.
// Rows with room to read past them (`Padded`) are read 8 bytes at a
// time wherever they end; others past the box's last word row by row.
// Either way the rows past the box's last are dropped by the caller.
template <int RowBytes, bool Padded>
quint64 wordOfRows(const char *rows, int y, int height)
{
    if constexpr (Padded) {
        quint64 lying;
        std::memcpy(&lying, rows + y * RowBytes, 8);
        return qFromBigEndian(lying);
    }
    return rowsWord<RowBytes>(rows, y, height);
}

// The box's dots of a word's rows (as many as a word holds whole)
// gathered by one pext, row 0's first, and put in one; the last word's
// bits past the box's last row dropped.
template <int RowBytes, bool Padded>
__attribute__((target("bmi2")))
void putNarrowExtracting(MsbBits &out, const char *rows, int, const LvglBox &box)
{
    constexpr int kRowDots = 8 * RowBytes, kRowsAPut = 8 / RowBytes;
    const int width = box.width, height = box.height;  // in registers: the bytes written cannot reach them
    const int taken = kRowsAPut * width;  // at most 64
    const quint64 rowMask = topBits(width) >> box.left;  // a row's box, in the row at the top
    quint64 wordMask = 0;
    for (int k = 0; k < kRowsAPut; ++k)
        wordMask |= rowMask >> (k * kRowDots);
    MsbBits bits = out;
    int y = 0;
    for (; y + kRowsAPut <= height; y += kRowsAPut)
        bits.putLong(_pext_u64(wordOfRows<RowBytes, Padded>(rows, y, height), wordMask) << (kWordDots - taken), taken);
    if (y < height) {
        const int rest = (height - y) * width;
        const quint64 dots = _pext_u64(wordOfRows<RowBytes, Padded>(rows, y, height), wordMask) << (kWordDots - taken);
        bits.putLong(dots & topBits(rest), rest);
    }
    out = bits;
}

template <bool Padded>
constexpr LvglPutBoxDots kPutNarrowExtracting[] = {
    putNarrowExtracting<1, Padded>, putNarrowExtracting<2, Padded>, putNarrowExtracting<3, Padded>,
    putNarrowExtracting<4, Padded>, putNarrowExtracting<5, Padded>, putNarrowExtracting<6, Padded>,
    putNarrowExtracting<7, Padded>, putNarrowExtracting<8, Padded>};
#endif

constexpr LvglPutBoxDots kPutNarrowPlain[] = {putNarrowPlain<1>, putNarrowPlain<2>, putNarrowPlain<3>, putNarrowPlain<4>,
                                              putNarrowPlain<5>, putNarrowPlain<6>, putNarrowPlain<7>, putNarrowPlain<8>};

LvglPutBoxDots plainWay(int rowBytes)
{
    return rowBytes <= 8 ? kPutNarrowPlain[rowBytes - 1] : putWide;
}

LvglPutBoxDots extractingWay(int rowBytes, LvglRowsRoom room)
{
#ifdef QUORVANE_LVGL_EXTRACTS
    if (rowBytes <= 8) {
        return room == LvglRowsRoom::WordPast ? kPutNarrowExtracting<true>[rowBytes - 1]
                                              : kPutNarrowExtracting<false>[rowBytes - 1];
    }
#else
    Q_UNUSED(room);
#endif
    return plainWay(rowBytes);
}

} // namespace

bool lvglExtractsBits()
{
#ifdef QUORVANE_LVGL_EXTRACTS
    static const bool extracts = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("bmi2");
    }();
    return extracts;
#else
    return false;
#endif
}

LvglPutBoxDots lvglBoxDotsWay(int rowBytes, LvglRowsRoom room)
{
    return lvglExtractsBits() ? extractingWay(rowBytes, room) : plainWay(rowBytes);
}

void lvglPutBoxDotsPlain(MsbBits &bits, const char *rows, int rowBytes, const LvglBox &box)
{
    if (box.width != 0)
        plainWay(rowBytes)(bits, rows, rowBytes, box);
}

void lvglPutBoxDotsExtracting(MsbBits &bits, const char *rows, int rowBytes, const LvglBox &box, LvglRowsRoom room)
{
    if (box.width != 0)
        extractingWay(rowBytes, room)(bits, rows, rowBytes, box);
}

void lvglPutBoxDots(MsbBits &bits, const char *rows, int rowBytes, const LvglBox &box)
{
    if (box.width != 0)
        lvglBoxDotsWay(rowBytes, LvglRowsRoom::None)(bits, rows, rowBytes, box);
}
