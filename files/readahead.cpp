#include "readahead.h"

#include <algorithm>
#include <cstring>

// Fills the window from `offset`: the errno of a failed read, else 0.
int ReadAhead::fill(qint64 count, qint64 offset)
{
    // The window keeps its room from one fill to the next: streaming
    // allocates nothing per window.
    int error = 0;
    const qint64 length = qMax<qint64>(0, qMin(qMax(kWindow, count), m_length - offset));
    m_window.resize(length);
    m_windowOffset = offset;
    const qint64 got = m_file.readAt(m_start + offset, m_window.data(), length, &error);
    // Only what did not come (a file cut short since) is made blank.
    std::fill(m_window.begin() + qBound<qint64>(0, got, length), m_window.end(), '\0');
    if (error) {
        m_window.resize(0);
        m_nextOffset = -1;
    }
    return error;
}

const char *ReadAhead::lend(qint64 count, qint64 offset, int *error)
{
    *error = 0;
    if (!holds(count, offset) && offset == m_nextOffset)
        *error = fill(count, offset);
    if (*error || !holds(count, offset))
        return nullptr;
    m_nextOffset = offset + count;
    return m_window.constData() + (offset - m_windowOffset);
}

const char *ReadAhead::lendRun(qint64 offset, qint64 unit, qint64 most, qint64 *units, int *error)
{
    const char *bytes = lend(unit, offset, error);
    if (!bytes)
        return nullptr;
    *units = qBound<qint64>(1, (m_windowOffset + m_window.size() - offset) / unit, most);
    m_nextOffset = offset + *units * unit;
    return bytes;
}

int ReadAhead::read(char *to, qint64 count, qint64 offset)
{
    int error = 0;
    if (const char *bytes = lend(count, offset, &error)) {
        std::memcpy(to, bytes, size_t(count));
        return 0;
    }
    if (error)
        return error;
    m_nextOffset = offset + count;
    m_file.readAt(m_start + offset, to, count, &error);
    return error;
}
