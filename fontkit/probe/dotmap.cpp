/*
 * Turns the raw bytes of a record into rows of dots. The constructor learns from unpackGlyph which
 * dot each bit feeds, then tries to sum up each byte as one straight run. When every byte has such
 * a run, unpack places bytes by their runs; otherwise it goes bit by bit through the dot table. On
 * both paths a byte is first turned so that a set bit means ink. dotMapFor keeps each map it
 * builds, so this learning is paid for once per layout.
 */
#include "probe/dotmap.h"

#include <array>
#include <bit>
#include <map>
#include <memory>
#include <tuple>

// Each bit's dot is found by unpacking a few records in which that bit
// is set in the bytes whose number has a given binary digit set: eight bits
// times (1 + the digits of the record size) unpackings, whatever the size.
DotMap::DotMap(const RecordLayout &layout) : m_layout(layout)
{
    // The test records mark dots with set bits, so ink is forced to one here; m_layout keeps the
    // real setting, which unpack needs.
    RecordLayout inkOne = layout;
    inkOne.inkIsOne = true;
    const qsizetype size = layout.recordSize();
    m_dots.assign(size_t(size) * 8, Dot{});
    // In a 32-byte record the highest byte number is 31, so five digits do; the floor of 1 still
    // gives a one-byte record one digit.
    const int digits = std::bit_width(quint64(qMax<qsizetype>(size - 1, 1)));
    for (int bit = 0; bit < 8; ++bit) {
        std::vector<qsizetype> byteOf(size_t(layout.width) * size_t(layout.height), 0);
        const GlyphBitmap all = unpackGlyph(QByteArray(size, char(1 << bit)), inkOne);
        // Byte 5 (binary 101) is set in rounds 0 and 2, so its dot gathers 1 + 4 = 5.
        for (int digit = 0; digit < digits; ++digit) {
            QByteArray record(size, '\0');
            for (qsizetype i = 0; i < size; ++i)
                record[i] = (i >> digit) & 1 ? char(1 << bit) : '\0';
            const GlyphBitmap some = unpackGlyph(record, inkOne);
            for (int y = 0; y < layout.height; ++y) {
                for (int x = 0; x < layout.width; ++x) {
                    if (some.dot(x, y))
                        byteOf[size_t(y) * size_t(layout.width) + size_t(x)] |= qsizetype(1) << digit;
                }
            }
        }
        // A dot this bit never feeds has 0 in byteOf, just like a dot of byte 0; only `all` tells
        // the two apart.
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                if (all.dot(x, y))
                    m_dots[size_t(byteOf[size_t(y) * size_t(layout.width) + size_t(x)]) * 8 + size_t(bit)]
                        = Dot{qint8(x), qint8(y)};
            }
        }
    }
    m_places.resize(size_t(size));
    for (qsizetype i = 0; i < size; ++i) {
        // One byte without a straight run empties the whole table, which is how unpack knows to
        // use m_dots instead.
        if (!placeByte(&m_dots[size_t(i) * 8], &m_places[size_t(i)])) {
            m_places.clear();
            break;
        }
    }
}

// Whether the used bits of a byte lie on one row (or column) at
// start + bit, or start + 7 - bit; sets `place` when they do.
bool DotMap::placeByte(const Dot *dots, BytePlace *place)
{
    int first = -1;
    for (int bit = 0; bit < 8; ++bit) {
        if (dots[bit].x >= 0) {
            place->used |= quint8(1 << bit);
            first = first < 0 ? bit : first;
        }
    }
    // A byte of pure padding counts as placed: its `used` stays 0, so unpack masks it to nothing.
    if (first < 0)
        return true;
    for (const bool alongRow : {true, false}) {
        for (const bool reversed : {false, true}) {
            const auto along = [&](const Dot &dot) { return alongRow ? dot.x : dot.y; };
            const auto across = [&](const Dot &dot) { return alongRow ? dot.y : dot.x; };
            const auto offset = [&](int bit) { return reversed ? 7 - bit : bit; };
            // With bits 7 to 0 at x 8 to 15, the forward try starts at 15 and fails at bit 1 (14,
            // not 16); reversed, 15 - 7 gives start 8 and all fit. A negative start is refused,
            // since unpack shifts by it.
            const int start = along(dots[first]) - offset(first);
            bool fits = start >= 0;
            for (int bit = 0; bit < 8 && fits; ++bit) {
                const Dot &dot = dots[bit];
                fits = dot.x < 0 || (across(dot) == across(dots[first]) && along(dot) == start + offset(bit));
            }
            if (fits) {
                place->alongRow = alongRow;
                place->reversed = reversed;
                place->line = qint8(across(dots[first]));
                place->start = qint8(start);
                return true;
            }
        }
    }
    return false;
}

namespace {

constexpr std::array<quint8, 256> kReversedBits = [] {
    std::array<quint8, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            if (byte & (1 << bit))
                table[size_t(byte)] |= quint8(0x80 >> bit);
        }
    }
    return table;
}();

} // namespace

DotRows DotMap::unpack(QByteArrayView record) const
{
    DotRows dots(m_layout.width, m_layout.height);
    const quint8 paper = m_layout.inkIsOne ? 0x00 : 0xFF;
    const qsizetype size = qsizetype(m_dots.size() / 8);
    const uchar *bytes = reinterpret_cast<const uchar *>(record.data());
    const qsizetype given = record.size();
    if (!m_places.empty()) {
        for (qsizetype i = 0; i < size; ++i) {
            const BytePlace &place = m_places[size_t(i)];
            // Where ink is zero, 0xFE becomes 0x01, one dot, and a missing byte becomes 0. Masking
            // with `used` matters because addToRow does not check that padding bits stay inside
            // the glyph.
            quint8 byte = quint8((i < given ? bytes[i] : paper) ^ paper) & place.used;
            if (byte == 0)
                continue;
            if (place.alongRow) {
                const quint8 bits = place.reversed ? kReversedBits[byte] : byte;
                dots.addToRow(place.line, quint64(bits) << place.start);
                continue;
            }
            const quint64 column = quint64(1) << place.line;
            while (byte) {
                const int bit = std::countr_zero(byte);
                byte &= quint8(byte - 1);
                dots.addToRow(place.start + (place.reversed ? 7 - bit : bit), column);
            }
        }
        return dots;
    }
    for (qsizetype i = 0; i < size; ++i) {
        quint8 byte = quint8((i < record.size() ? quint8(record[i]) : paper) ^ paper);
        while (byte) {
            const int bit = std::countr_zero(byte);
            byte &= quint8(byte - 1);
            const Dot &dot = m_dots[size_t(i) * 8 + size_t(bit)];
            if (dot.x >= 0)
                dots.setDot(dot.x, dot.y);
        }
    }
    return dots;
}

const DotMap &dotMapFor(const RecordLayout &layout)
{
    static std::map<std::tuple<int, int, int, int, bool>, std::unique_ptr<DotMap>> maps;
    // A new key gets an empty pointer here, filled just below; entries are never removed, so
    // returned references stay valid.
    std::unique_ptr<DotMap> &map = maps[{layout.width, layout.height, int(layout.scan), int(layout.bitOrder),
                                         layout.inkIsOne}];
    if (!map)
        map = std::make_unique<DotMap>(layout);
    return *map;
}
