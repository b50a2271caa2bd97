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
    return true;
}

void FontFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

QByteArray FontFile::readAt(qint64 offset, qint64 count) const
{
    count = std::max<qint64>(count, 0);
    QByteArray bytes(count, '\0');
    if (m_fd < 0 || offset < 0)
        return bytes;

    // Read straight from the file at the offset, every time: another
    // program may have rewritten it since the last display.
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, size_t(count - done), off_t(offset + done));
        if (got > 0)
            done += got;
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break;  // end of file, or nothing to be had now: the rest stays 0
    }
    return bytes;
}
