#ifndef QUORVANE_PROBE_BYTESOURCE_H
#define QUORVANE_PROBE_BYTESOURCE_H

#include "probe/probe.h"

#include <QByteArray>

#include <vector>

// Records of a probed file read through a small cache of whole blocks, so
// that reading record after record costs one system call per block and a
// file of any size costs the same memory.
class RecordReader
{
public:
    explicit RecordReader(const ProbeInput &input) : m_input(input) {}

    qint64 fileSize() const { return m_input.size(); }

    // `length` bytes from `offset`; fewer, or none, past the end.
    QByteArrayView bytes(qint64 offset, qint64 length) const;

private:
    static constexpr qint64 kBlock = 256 * 1024;
    const ProbeInput &m_input;
    mutable qint64 m_blockStart = -1;
    mutable QByteArray m_block;
    mutable QByteArray m_straddling;  // a record across two blocks, or read alone
    mutable qint64 m_lastEnd = 0;
};

// Where a file's content is looked at for its statistics: the whole of a
// small file, else chunks spread evenly over it.
struct SampleChunk
{
    qint64 start = 0;
    qint64 length = 0;
};
std::vector<SampleChunk> sampleChunks(qint64 fileSize);

#endif
