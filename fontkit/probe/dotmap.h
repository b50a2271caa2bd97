#ifndef QUORVANE_PROBE_DOTMAP_H
#define QUORVANE_PROBE_DOTMAP_H

#include "probe/dotrows.h"
#include "model/recordlayout.h"

#include <QByteArrayView>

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

private:
    struct Dot
    {
        qint8 x = -1;  // -1: the bit stands for no dot
        qint8 y = -1;
    };
    RecordLayout m_layout;
    std::vector<Dot> m_dots;  // byte * 8 + bit (bit 0 the least significant)
};

// The map of a layout, made once per process and layout.
const DotMap &dotMapFor(const RecordLayout &layout);

#endif
