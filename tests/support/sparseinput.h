#ifndef QUORVANE_SPARSEINPUT_H
#define QUORVANE_SPARSEINPUT_H

// For the probe's tests and its fuzz target, which link the probe: a file
// of any size that starts with the given bytes and is a hole of zeros
// after them, as a sparse file reads, without writing one.

#include "probe/probe.h"

#include <QByteArray>

#include <utility>

class SparseInput : public ProbeInput
{
public:
    SparseInput(QByteArray start, qint64 size) : m_start(std::move(start)), m_size(size) {}
    qint64 size() const override { return m_size; }
    QByteArray read(qint64 offset, qint64 length) const override
    {
        if (offset < 0 || offset >= m_size || length <= 0)
            return {};
        QByteArray bytes(qsizetype(qMin(length, m_size - offset)), '\0');
        for (qint64 i = offset; i < qMin<qint64>(offset + bytes.size(), m_start.size()); ++i)
            bytes[qsizetype(i - offset)] = m_start[qsizetype(i)];
        return bytes;
    }

private:
    QByteArray m_start;
    qint64 m_size;
};

#endif
