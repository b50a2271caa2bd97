#ifndef QUORVANE_PROBE_DOTMAP_H
#define QUORVANE_PROBE_DOTMAP_H

#include "probe/dotrows.h"
#include "model/recordlayout.h"

#include <QByteArrayView>

#include <utility>
#include <vector>

// Which dot each bit of a record stands for in a layout, found once from
// the toolkit's own unpacking, so that the probe unpacks thousands of
// records into DotRows without building a bitmap for each.
class DotMap
{
public:
    explicit DotMap(const RecordLayout &layout);

    const RecordLayout &layout() const { return m_layout; }

    // The record's dots; bytes past a short record are paper.
    DotRows unpack(QByteArrayView record) const;

    // The dot that bit `bit` (0 the least significant) of byte `byte`
    // stands for: x, y; x is -1 for a bit that stands for none.
    std::pair<int, int> dotOf(qsizetype byte, int bit) const
    {
        const Dot &dot = m_dots[size_t(byte) * 8 + size_t(bit)];
        return {dot.x, dot.y};
    }

private:
    struct Dot
    {
        qint8 x = -1;  // -1: the bit stands for no dot
        qint8 y = -1;
    };
    // Where the eight bits of one byte go. In every layout they are
    // neighbours along one row or down one column, in one direction, so
    // that a byte is placed whole: along a row by one shift, down a
    // column a bit at a time without looking anything up.
    struct BytePlace
    {
        quint8 used = 0;      // the bits that stand for a dot
        bool alongRow = true;
        bool reversed = false;  // bit 7 at the start of the run, not bit 0
        qint8 line = 0;       // the row, or the column
        qint8 start = 0;      // where bit 0 (or bit 7, reversed) lies on it
    };
    static bool placeByte(const Dot *dots, BytePlace *place);

    RecordLayout m_layout;
    std::vector<Dot> m_dots;  // byte * 8 + bit (bit 0 the least significant)
    std::vector<BytePlace> m_places;  // one a byte, when every byte has one
};

// The map of a layout, made once per process and layout.
const DotMap &dotMapFor(const RecordLayout &layout);

#endif
