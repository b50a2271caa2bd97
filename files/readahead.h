#ifndef QUORVANE_READAHEAD_H
#define QUORVANE_READAHEAD_H

#include "filereader.h"

#include <QByteArray>
#include <QtGlobal>

// Streaming through a file: reads that follow each other (record after
// record) are served from a window read ahead, so that a whole file read
// in small pieces costs one system call per window, not one per piece. A
// read elsewhere is read alone and leaves the window as it was.
class ReadAhead
{
public:
    // Positions are counted from `start` bytes into `file` (a header left
    // out), and nothing past `start + length` is read ahead.
    ReadAhead(const FileReader &file, qint64 start, qint64 length) : m_file(file), m_start(start), m_length(length) {}

    // Reads up to `count` bytes at `offset` into `to`; what is not there
    // leaves `to` as it was. The errno of a failed read, else 0.
    int read(char *to, qint64 count, qint64 offset);

    // The `count` bytes at `offset` as the window holds them, lent without
    // a copy until the next read: a read that streams on fills the window
    // as read() does. Nothing when the window does not hold them all (read
    // them with read()), or when the read failed (`error` says why).
    const char *lend(qint64 count, qint64 offset, int *error);
    // The same for units of `unit` bytes from `offset`: as many as the
    // window holds, up to `most` (`units` says how many), at least one.
    const char *lendRun(qint64 offset, qint64 unit, qint64 most, qint64 *units, int *error);

    static constexpr qint64 kWindow = 64 * 1024;

private:
    bool holds(qint64 count, qint64 offset) const
    {
        return offset >= m_windowOffset && offset + count <= m_windowOffset + m_window.size();
    }
    int fill(qint64 count, qint64 offset);

    const FileReader &m_file;
    qint64 m_start;
    qint64 m_length;
    QByteArray m_window;
    qint64 m_windowOffset = 0;
    qint64 m_nextOffset = -1;  // where the last read ended
};

#endif
