/*
 * Tallies bytes seen and bits set over the file's sampled chunks, by file offset modulo the record
 * size.
 */
#include "probe/inkprofile.h"

#include "probe/bytesource.h"

#include <bit>

InkProfile inkProfile(const RecordReader &reader, qsizetype recordSize)
{
    InkProfile profile{std::vector<std::array<qint64, 8>>(size_t(recordSize), std::array<qint64, 8>{}),
                       std::vector<qint64>(size_t(recordSize), 0)};
    for (const SampleChunk &chunk : sampleChunks(reader.fileSize())) {
        const QByteArrayView bytes = reader.bytes(chunk.start, chunk.length);
        // Counted from the file's start, so chunks need not begin on a record: offset 100 with
        // 24-byte records is place 4.
        size_t place = size_t(chunk.start % recordSize);
        for (const char byte : bytes) {
            ++profile.seen[place];
            // Each pass clears the lowest set bit: 0x50 counts bit 4, then 6.
            for (quint8 bits = quint8(byte); bits != 0; bits &= quint8(bits - 1))
                ++profile.set[place][size_t(std::countr_zero(bits))];
            place = place + 1 == size_t(recordSize) ? 0 : place + 1;
        }
    }
    return profile;
}
