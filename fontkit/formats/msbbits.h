#ifndef QUORVANE_MSBBITS_H
#define QUORVANE_MSBBITS_H

#include <QtEndian>
#include <QtGlobal>

// Bits written msb first, up to 64 at a time, into bytes that have room
// for kRoomPast more past the last bit: a glyph's bits go a row, or a word of
// them, at a time rather than a dot or a byte. Each put stores a whole
// word where the bits go, with no test of whether it filled one: bytes
// past the bits put are 0 until overwritten by the next put.
class MsbBits
{
public:
    static constexpr int kMostAtOnce = 56;
    static constexpr int kRoomPast = 16;  // bytes past the last bit written to

    explicit MsbBits(char *out) : m_out(out) {}

    // The top `count` bits of `word` (0 to kMostAtOnce); its other bits
    // must be 0.
    void put(quint64 word, int count)
    {
        m_word |= word >> m_filled;
        qToBigEndian(m_word, m_out);
        m_filled += count;
        m_out += m_filled >> 3;
        m_word <<= m_filled & ~7;
        m_filled &= 7;
    }

    // The same for up to 64 bits, with no test of how many: a second word
    // takes the bits pushed past the first, and whichever of the two holds
    // the last byte begun is kept.
    void putLong(quint64 word, int count)
    {
        const quint64 high = m_word | word >> m_filled;
        const quint64 low = word << 1 << (63 - m_filled);  // 0 when none are pushed past
        qToBigEndian(high, m_out);
        qToBigEndian(low, m_out + 8);
        m_filled += count;
        const int bytes = m_filled >> 3;  // 0 to 8
        m_out += bytes;
        m_word = bytes < 8 ? high << (8 * bytes) : low;
        m_filled &= 7;
    }

private:
    char *m_out;
    quint64 m_word = 0;
    int m_filled = 0;  // bits of m_word put, 0 to 7
};

#endif
