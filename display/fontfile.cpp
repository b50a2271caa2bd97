#include "fontfile.h"

#include "usererror.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// A font file is anything that can be read at a position: a regular file or
// a device. A pipe or a socket has no positions, and a directory no bytes.
QString unsupportedFileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (!S_ISREG(mode) && !S_ISCHR(mode) && !S_ISBLK(mode))
        return QStringLiteral("it is not a file");
    return QString();
}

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

    const auto fail = [&](const QString &reason) {
        m_errorString = UserError::cannotOpenFontFile(path, reason).message();
        return false;
    };
    if (nativePath.isEmpty())
        return fail(QStringLiteral("no file name given"));

    // O_NONBLOCK: opening a named pipe must not wait for a writer, and a
    // device must never stall a display. It has no effect on regular files.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(systemReason(errno));

    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(systemReason(error));
    }
    const QString kind = unsupportedFileKind(status.st_mode);
    if (!kind.isEmpty()) {
        ::close(fd);
        return fail(kind);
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
