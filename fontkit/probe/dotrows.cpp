/*
 * Packs a bitmap into 64-bit rows, counts the ink and thickens glyphs, a whole row at a time.
 */
#include "probe/dotrows.h"

#include "model/glyphbitmap.h"

#include <bit>

DotRows::DotRows(int width, int height)
    : m_width(qBound(0, width, kMaxSide)), m_height(qBound(0, height, kMaxSide))
{
}

DotRows DotRows::fromBitmap(const GlyphBitmap &bitmap)
{
    // The constructor caps both sides at 64, so the loops follow its size and crop a larger
    // bitmap.
    DotRows rows(bitmap.width(), bitmap.height());
    for (int y = 0; y < rows.m_height; ++y) {
        const char *dots = bitmap.rowData(y);
        quint64 bits = 0;
        for (int x = 0; x < rows.m_width; ++x)
            bits |= quint64(dots[x] != 0) << x;
        rows.m_rows[size_t(y)] = bits;
    }
    return rows;
}

QUORVANE_POPCOUNT_CLONES
int DotRows::inkCount() const
{
    int count = 0;
    for (int y = 0; y < m_height; ++y)
        count += std::popcount(m_rows[size_t(y)]);
    return count;
}

DotRows DotRows::grown() const
{
    DotRows result(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        // A dot at x 3 spreads to x 2 to 4; the mask drops what passes the right edge.
        const quint64 band = row(y - 1) | row(y) | row(y + 1);
        result.m_rows[size_t(y)] = (band | band << 1 | band >> 1) & widthMask();
    }
    return result;
}
