#include "replacingfile.h"

#include "readablefile.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a chain of symbolic links ends at, which need not exist yet
// (writing creates it). A relative target is taken from the link's folder.
QByteArray linkTarget(QByteArray path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        QByteArray target(qMax<qsizetype>(info.st_size, 255) + 1, '\0');
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size())
            return path;  // open() then says why
        target.truncate(length);
        const qsizetype slash = path.lastIndexOf('/');
        path = target.startsWith('/') || slash < 0 ? target : path.left(slash + 1) + target;
    }
    return path;
}

// The permissions a new file gets: 0666 less the umask, which can only be
// read by setting it.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool ReplacingFile::open(const QByteArray &nativePath, QString *reason)
{
    cancel();
    m_final = linkTarget(nativePath);
    struct stat existing;
    const bool exists = ::stat(m_final.constData(), &existing) == 0;
    QByteArray name = m_final + ".XXXXXX";
    // Made 0600, so that no one else reads it before its permissions are set.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *reason = systemReason(errno);
        return false;
    }
    if (::fchmod(fd, exists ? existing.st_mode & 07777 : newFileMode()) != 0) {
        *reason = systemReason(errno);
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    m_fd = fd;
    m_temporary = name;
    return true;
}

bool ReplacingFile::write(const char *bytes, qint64 count, QString *reason)
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t step = ::write(m_fd, bytes + done, size_t(count - done));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            *reason = systemReason(step < 0 ? errno : EIO);
            return false;
        }
        done += step;
    }
    return true;
}

bool ReplacingFile::commit(QString *reason)
{
    // On the disk before the rename: after a crash the name holds either
    // the old file or the whole new one. The data and what reading it back
    // needs (its size) are what must be there; fdatasync() writes those
    // and leaves the times, which fsync() would add, as QSaveFile does.
    const bool written = ::fdatasync(m_fd) == 0 || errno == EINVAL;
    const int error = errno;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!written || !closed || ::rename(m_temporary.constData(), m_final.constData()) != 0) {
        *reason = systemReason(!written ? error : errno);
        ::unlink(m_temporary.constData());
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    return true;
}

void ReplacingFile::cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}
