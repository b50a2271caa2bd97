#include "readahead.h"

#include <algorithm>
#include <cstring>

int ReadAhead::read(char *to, qint64 count, qint64 offset)
{
    int error = 0;
    bool inWindow = offset >= m_windowOffset && offset + count <= m_windowOffset + m_window.size();
    if (!inWindow && offset == m_nextOffset) {
        // The window keeps its room from one fill to the next: streaming
        // allocates nothing per window.
        const qint64 length = qMax<qint64>(0, qMin(qMax(kWindow, count), m_length - offset));
        m_window.resize(length);
        m_windowOffset = offset;
        const qint64 got = m_file.readAt(m_start + offset, m_window.data(), length, &error);
        // Only what did not come (a file cut short since) is made blank.
        std::fill(m_window.begin() + qBound<qint64>(0, got, length), m_window.end(), '\0');
        if (error) {
            m_window.resize(0);
            m_nextOffset = -1;
            return error;
        }
        inWindow = offset + count <= m_windowOffset + m_window.size();
    }
    m_nextOffset = offset + count;
    if (inWindow)
        std::memcpy(to, m_window.constData() + (offset - m_windowOffset), size_t(count));
    else
        m_file.readAt(m_start + offset, to, count, &error);
    return error;
}
