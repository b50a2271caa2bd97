#include "readablefile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A font file is anything that can be read at a position: a regular file or
// (where devices count) a device. A pipe or a socket has no positions, and
// a directory no bytes.
QString unsupportedKind(mode_t mode, Devices devices)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return devices == Devices::AreFiles ? QString() : QStringLiteral("it is a device, not a file");
    if (!S_ISREG(mode))
        return QStringLiteral("it is not a file");
    return QString();
}

int openReadable(const QByteArray &nativePath, Devices devices, QString *reason, qint64 *size)
{
    if (nativePath.isEmpty()) {
        *reason = QStringLiteral("no file name given");
        return -1;
    }
    // O_NONBLOCK: opening a named pipe must not wait for a writer, and a
    // device must never stall a display. It has no effect on regular files.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = systemReason(errno);
        return -1;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        *reason = systemReason(errno);
        ::close(fd);
        return -1;
    }
    *reason = unsupportedKind(status.st_mode, devices);
    if (!reason->isEmpty()) {
        ::close(fd);
        return -1;
    }
    if (size)
        *size = S_ISREG(status.st_mode) ? qint64(status.st_size) : 0;
    return fd;
}
