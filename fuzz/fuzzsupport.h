#ifndef QUORVANE_FUZZSUPPORT_H
#define QUORVANE_FUZZSUPPORT_H

// Shared by the fuzz targets: checks that stop the run, a reader for the
// fields at the front of an input, and a directory for the files that a
// target writes.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Ends the run when an invariant does not hold, so that libFuzzer keeps the
// input that broke it.
#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                    \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

// Takes fields from the front of an input; a field past its end reads as 0.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size)
        : m_data(data), m_size(size) {}

    quint8 byte()
    {
        return m_pos < m_size ? m_data[m_pos++] : 0;
    }

    qint32 int32()
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return qint32(value);
    }

    // A value from lowest to highest, both included.
    qint32 inRange(qint32 lowest, qint32 highest)
    {
        const quint32 span = quint32(highest - lowest) + 1;
        return lowest + qint32(quint32(int32()) % span);
    }

    QByteArray rest()
    {
        const QByteArray bytes(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(m_size - m_pos));
        m_pos = m_size;
        return bytes;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A directory of this run for the files a target writes, in $TMPDIR.
// scripts/fuzz.sh points TMPDIR at memory (/dev/shm), where saving the
// settings file does not wait for a disk, and removes it afterwards.
QString scratchDirectory();

#endif
