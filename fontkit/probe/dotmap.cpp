#include "probe/dotmap.h"

#include <bit>
#include <map>
#include <memory>
#include <tuple>

// Each bit's dot is found by unpacking a few records in which that bit
// is set in the bytes whose number has a given binary digit set: eight bits
// times (1 + the digits of the record size) unpackings, whatever the size.
DotMap::DotMap(const RecordLayout &layout) : m_layout(layout)
{
    RecordLayout inkOne = layout;
    inkOne.inkIsOne = true;
    const qsizetype size = layout.recordSize();
    m_dots.assign(size_t(size) * 8, Dot{});
    const int digits = std::bit_width(quint64(qMax<qsizetype>(size - 1, 1)));
    for (int bit = 0; bit < 8; ++bit) {
        std::vector<qsizetype> byteOf(size_t(layout.width) * size_t(layout.height), 0);
        const GlyphBitmap all = unpackGlyph(QByteArray(size, char(1 << bit)), inkOne);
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
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                if (all.dot(x, y))
                    m_dots[size_t(byteOf[size_t(y) * size_t(layout.width) + size_t(x)]) * 8 + size_t(bit)]
                        = Dot{qint8(x), qint8(y)};
            }
        }
    }
}

DotRows DotMap::unpack(QByteArrayView record) const
{
    DotRows dots(m_layout.width, m_layout.height);
    const quint8 paper = m_layout.inkIsOne ? 0x00 : 0xFF;
    const qsizetype size = qsizetype(m_dots.size() / 8);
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
    std::unique_ptr<DotMap> &map = maps[{layout.width, layout.height, int(layout.scan), int(layout.bitOrder),
                                         layout.inkIsOne}];
    if (!map)
        map = std::make_unique<DotMap>(layout);
    return *map;
}
