#ifndef QUORVANE_DOTROWS_H
#define QUORVANE_DOTROWS_H

#include <QtGlobal>

#include <array>

class GlyphBitmap;

// The probe's time goes to counting bits: functions that count many are
// built twice, and where the processor counts bits in one instruction
// that copy is used. GCC only: clang 14 does not give the cloned function
// its plain name.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUORVANE_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define QUORVANE_POPCOUNT_CLONES
#endif

// A glyph of at most 64 x 64 dots held as one 64-bit word per row (bit x
// of row y is dot x, y), so that comparing two glyphs, shifted or grown,
// is a few word operations per row: the probe compares thousands.
class DotRows
{
public:
    static constexpr int kMaxSide = 64;

    DotRows() = default;
    DotRows(int width, int height);
    static DotRows fromBitmap(const GlyphBitmap &bitmap);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool dot(int x, int y) const { return (m_rows[size_t(y)] >> x) & 1u; }
    void setDot(int x, int y)
    {
        if (x >= 0 && x < m_width && y >= 0 && y < m_height)
            m_rows[size_t(y)] |= quint64(1) << x;
    }
    // Sets the dots of `bits` in row y; the caller keeps them in the glyph.
    void addToRow(int y, quint64 bits) { m_rows[size_t(y)] |= bits; }

    // All kMaxSide rows; those below the glyph are empty.
    const quint64 *rows() const { return m_rows.data(); }

    // The row, or an empty one outside the glyph.
    quint64 row(int y) const { return y >= 0 && y < m_height ? m_rows[size_t(y)] : 0; }

    // The row of the glyph moved right by dx and down by dy dots; dots
    // moved past an edge are gone.
    quint64 shiftedRow(int y, int dx, int dy) const
    {
        const quint64 source = row(y - dy);
        if (dx >= 64 || dx <= -64)
            return 0;
        const quint64 moved = dx >= 0 ? source << dx : source >> -dx;
        return moved & widthMask();
    }

    int inkCount() const;

    // Every inked dot together with its eight neighbours.
    DotRows grown() const;

private:
    quint64 widthMask() const { return m_width >= 64 ? ~quint64(0) : (quint64(1) << m_width) - 1; }

    int m_width = 0;
    int m_height = 0;
    std::array<quint64, kMaxSide> m_rows{};
};

#endif
