/*
 * Owns one read-only file descriptor together with the size noted when it was opened; -1 means
 * that nothing is open. Opening closes the previous file first, so a failed attempt leaves the
 * reader closed. After that, readAt() reads at a given offset without moving the file position,
 * while readNext() continues from that position, as a stream needs.
 */
#include "filereader.h"

#include "filename.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// The source is left with -1 and size 0, so the descriptor has a single owner and closing the
// source does nothing.
FileReader::FileReader(FileReader &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0))
{
}

FileReader &FileReader::operator=(FileReader &&other) noexcept
{
    // Without this test, moving a reader onto itself would close its own file.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

bool FileReader::open(const QByteArray &nativePath, Devices devices, QString *reason)
{
    close();
    m_fd = openReadable(nativePath, devices, reason, &m_size);
    return m_fd >= 0;
}

bool FileReader::openStream(const QByteArray &nativePath, QString *reason)
{
    close();
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer, and O_NOCTTY keeps a terminal
    // from becoming the process's controlling one.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat status = {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        *reason = systemReason(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // Pipes and character devices are accepted here; for other kinds an empty reason means go on.
    const bool stream = S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode);
    *reason = stream ? QString() : unsupportedKind(status.st_mode, Devices::AreRefused);
    if (!reason->isEmpty()) {
        ::close(fd);
        return false;
    }
    if (stream) {
        // Wait for a writer's first bytes (or its end), then read as they
        // come: a stream read without waiting would end at its first pause.
        pollfd ready{fd, POLLIN, 0};
        while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    m_fd = fd;
    // Only a regular file has a size to note; a stream gets 0, which says nothing of how much it
    // will deliver.
    m_size = S_ISREG(status.st_mode) ? qint64(status.st_size) : 0;
    return true;
}

void FileReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

qint64 FileReader::readAt(qint64 offset, char *to, qint64 count, int *error) const
{
    if (error)
        *error = 0;
    if (m_fd < 0 || offset < 0 || count <= 0)
        return 0;
    // pread() may deliver less than asked, so the loop goes on until the count is met, the file
    // ends or an error comes. Asked for 100 bytes at offset 950 of a 1000-byte file, it gets 50,
    // then 0, and returns 50 with no error.
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(m_fd, to + done, size_t(count - done), off_t(offset + done));
        if (got > 0) {
            done += got;
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // The end of the file; or an error (a device with nothing to
            // be had now says EAGAIN), which the caller may report.
            if (got < 0 && error)
                *error = errno;
            break;
        }
    }
    return done;
}

qint64 FileReader::readNext(char *to, qint64 count, int *error) const
{
    *error = 0;
    // Returns after one successful read, however short, so a stream's bytes are passed on as they
    // come; 0 is the end, -1 an error. Unlike in readAt(), `error` must not be null.
    for (;;) {
        const ssize_t got = ::read(m_fd, to, size_t(count));
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            *error = errno;
            return -1;
        }
    }
}

QByteArray FileReader::readAt(qint64 offset, qint64 count, int *error) const
{
    // The buffer starts uninitialised, so it is cut to the bytes really read; a negative count
    // gives an empty array.
    QByteArray bytes(qMax<qint64>(count, 0), Qt::Uninitialized);
    bytes.truncate(readAt(offset, bytes.data(), bytes.size(), error));
    return bytes;
}

std::optional<QByteArray> openAndReadStart(FileReader &file, const QString &path, qint64 count)
{
    QString reason;
    if (!file.open(nativeFileName(path), Devices::AreRefused, &reason))
        return std::nullopt;
    int error = 0;
    // The size noted at opening caps the buffer, however large a count is asked for.
    QByteArray start = file.readAt(0, qMin(count, file.size()), &error);
    // Bytes read before an error are dropped, but the file stays open in the caller's reader.
    if (error)
        return std::nullopt;
    return start;
}
