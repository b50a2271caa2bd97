#ifndef QUORVANE_PROBE_INKPROFILE_H
#define QUORVANE_PROBE_INKPROFILE_H

#include <QtGlobal>

#include <array>
#include <vector>

class RecordReader;

// How often each bit of each byte is set, by the byte's place in the file
// modulo a record size, over the file's sample: the ink of the average
// record at every phase at once, and where records almost never have any.
struct InkProfile
{
    std::vector<std::array<qint64, 8>> set;  // by place, by bit
    std::vector<qint64> seen;                // bytes looked at, by place

    qsizetype recordSize() const { return qsizetype(seen.size()); }

    // How often the bit at `place` is ink, read with that ink.
    qint64 ink(size_t place, int bit, bool inkIsOne) const
    {
        const qint64 ones = set[place][size_t(bit)];
        return inkIsOne ? ones : seen[place] - ones;
    }
};

InkProfile inkProfile(const RecordReader &reader, qsizetype recordSize);

#endif
