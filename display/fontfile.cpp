#include "fontfile.h"

#include "readablefile.h"
#include "usererror.h"

#include <QFile>

#include <algorithm>

#include <cerrno>

#include <unistd.h>

FontFile::~FontFile()
{
    close();
}

bool FontFile::open(const QString &path)
{
    return open(QFile::encodeName(path), path);
}

bool FontFile::openNative(const QByteArray &nativePath)
{
    return open(nativePath, QFile::decodeName(nativePath));
}

bool FontFile::open(const QByteArray &nativePath, const QString &path)
{
    close();
    m_errorString.clear();

    QString reason;
    const int fd = openReadable(nativePath, Devices::AreFiles, &reason);
    if (fd < 0) {
        m_errorString = UserError::cannotOpenFontFile(path, reason).message();
        return false;
    }

    m_fd = fd;
    m_path = path;
    m_position = 0;
    return true;
}

void FontFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_position = 0;
}

void FontFile::setPosition(qint32 offset)
{
    m_position = offset;
}

quint8 FontFile::readByte()
{
    const QByteArray byte = read(1);
    return static_cast<quint8>(byte.at(0));
}

QByteArray FontFile::read(qint64 count)
{
    count = std::max<qint64>(count, 0);
    QByteArray bytes(count, '\0');
    if (m_fd < 0 || m_position < 0)
        return bytes;  // a negative position stays one: nothing to read
    const qint64 start = m_position;
    m_position += count;

    // Read straight from the file at the position, every time: another
    // program may have rewritten it since the last display.
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, size_t(count - done), off_t(start + done));
        if (got > 0)
            done += got;
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break;  // end of file, or nothing to be had now: the rest stays 0
    }
    return bytes;
}
