#ifndef QUORVANE_LVGLFONT_H
#define QUORVANE_LVGLFONT_H

#include "formats/lvglinkbox.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <vector>

// A font as LVGL's text fonts hold it (lv_font_fmt_txt), 1 bit a dot,
// uncompressed: glyphs in code point order, glyph id 0 reserved; each
// glyph cropped to its inked box, its dots one bit each, row after row
// with no padding between rows (the bits of a row run on into the next),
// the box placed by its left edge and its bottom edge above the baseline;
// character maps from code points to glyph ids.

struct LvglGlyph
{
    char32_t codePoint = 0;
    int boxWidth = 0;   // 0 x 0 for a blank glyph, which has no bitmap
    int boxHeight = 0;
    int offsetX = 0;    // the box's left edge, from the cell's
    int offsetY = 0;    // the box's bottom edge, above the baseline
    int advance = 0;    // in dots
    QByteArray bits;    // the box's dots, msb first, rows run together
};

// The four kinds of character map: a run of code points whose glyph ids
// follow each other (Format0Tiny), a run with a glyph-id offset per code
// point, 0 for none (Format0Full), a list of code points (SparseTiny), a
// list with a glyph-id offset each (SparseFull).
enum class LvglCmapType { Format0Full = 0, SparseFull = 1, Format0Tiny = 2, SparseTiny = 3 };

struct LvglCmap
{
    LvglCmapType type;
    char32_t rangeStart = 0;
    int rangeLength = 0;
    int glyphIdStart = 0;
    QList<quint16> codeOffsets;  // sparse: code point - rangeStart, each
    QList<quint16> glyphOffsets; // full: glyph id - glyphIdStart, each
};

// The most entries LVGL's loaders of the binary font read in a Format0Full
// map: its count is read into 8 bits.
constexpr int kLvglLongestFormat0 = 255;

// The character maps of glyphs `codePoints` (ascending, each once, glyph
// ids 1 on in that order), laid out as LVGL's converter lv_font_conv does:
// the set of maps of the fewest bytes, each costing 16 bytes and its lists
// (a Format0Full 1 byte a code point of its range, a SparseTiny 2 bytes
// an entry), a Format0 range never past kLvglLongestFormat0 codes.
QList<LvglCmap> lvglCmaps(const QList<char32_t> &codePoints);

// The same maps as the code points each holds, by index into them: the
// maps' own lists follow from those. The code points are Unicode's
// (ascending, each once): fewer than 2^24 of them.
struct LvglMapRange
{
    LvglCmapType type;
    qint32 first;
    qint32 last;
};
std::vector<LvglMapRange> lvglMapRanges(const char32_t *codePoints, qint32 count);

// What LVGL's ordinary glyph descriptions (lv_font_fmt_txt_glyph_dsc_t
// without LV_FONT_FMT_TXT_LARGE) hold: a box of at most 255 dots each way,
// offsets of a signed byte, an advance in 12 bits of 1/16 dot, the index
// of a glyph's first bitmap byte in 20 bits.
constexpr int kLvglLargestBox = 255;
constexpr int kLvglLargestOffset = 127;
constexpr int kLvglLargestAdvance = ((1 << 12) - 1) / 16;
constexpr qint64 kLvglLargestBitmapIndex = (1 << 20) - 1;

// The most character maps LVGL's font description counts (cmap_num, 9
// bits).
constexpr int kLvglMostCmaps = 511;

// Whether a glyph's box, its place and its advance fit LVGL's ordinary
// glyph description; inline: a whole font's glyphs are asked.
inline bool lvglFitsOrdinaryDescription(int boxWidth, int boxHeight, int offsetX, int offsetY, int advance)
{
    return boxWidth <= kLvglLargestBox && boxHeight <= kLvglLargestBox && qAbs(offsetX) <= kLvglLargestOffset
           && qAbs(offsetY) <= kLvglLargestOffset && advance <= kLvglLargestAdvance;
}

// The same of `glyph`.
bool lvglFitsOrdinaryDescription(const LvglGlyph &glyph);

// Where the bitmaps of a whole font's glyphs are kept: in large chunks
// rather than an allocation each. Bytes handed out stay where they are
// while the store lives.
class LvglBitmapStore
{
public:
    // `bytes` bytes, not cleared: the glyph fills them. Up to kRoomPast
    // bytes past them may be written until the next take() (a glyph's
    // bits are written a word at a time), and read while the store lives
    // (rows kept here are read a word at a time).
    // Inline: a whole font's glyphs take their bytes one by one.
    char *take(qsizetype bytes)
    {
        if (m_used + bytes > m_size)
            grow(bytes);
        char *taken = m_chunks.back().get() + m_used;
        m_used += bytes;
        return taken;
    }

    static constexpr qsizetype kRoomPast = 16;

private:
    void grow(qsizetype bytes);

    std::vector<std::unique_ptr<char[]>> m_chunks;
    qsizetype m_used = 0;
    qsizetype m_size = 0;
};

// A font's glyphs as their inked boxes and the boxes' rows, as they are
// gathered, and their character maps.
struct LvglCroppedGlyphs
{
    QList<char32_t> codePoints;      // in order: glyph ids 1 on
    std::vector<LvglBox> boxes;      // theirs, the same order
    // each box's rows, rowBytes each, with 8 bytes that may be read past
    // them; nullptr for a blank glyph
    std::vector<const char *> rows;
    int rowBytes = 0;
    int ascent = 0;                  // rows of the cell above the baseline
    std::vector<LvglMapRange> maps;  // from the code points

    // A box's bottom edge above the baseline.
    int offsetY(const LvglBox &box) const { return ascent - (box.top + box.height); }
};

// The maps of `ranges` over `codePoints`, with their lists.
QList<LvglCmap> lvglCmaps(const QList<char32_t> &codePoints, const std::vector<LvglMapRange> &ranges);

// A glyph of a `width` x `height` cell (rows msb first, ink 1, ⌈w/8⌉
// bytes a row), `ascent` rows above the baseline, cropped to its ink; its
// bits its own, or lent from `store` (which must outlive the glyph).
LvglGlyph lvglGlyph(char32_t codePoint, const char *rows, int width, int height, int ascent,
                    LvglBitmapStore *store = nullptr);

// The same from a cell's box and the box's rows, `rowBytes` bytes each.
LvglGlyph lvglGlyph(char32_t codePoint, const LvglBox &box, const char *boxRows, int rowBytes, int width, int ascent,
                    LvglBitmapStore *store = nullptr);

#endif
