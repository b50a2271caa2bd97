#include "bytesource.h"

#include "fontfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class MemoryInput : public ProbeInput
{
public:
    explicit MemoryInput(QByteArrayView data) : m_data(data) {}
    qint64 size() const override { return m_data.size(); }
    QByteArray read(qint64 offset, qint64 length) const override
    {
        if (offset < 0 || offset >= m_data.size() || length <= 0)
            return {};
        return m_data.sliced(offset, qMin(length, m_data.size() - offset)).toByteArray();
    }

private:
    QByteArrayView m_data;
};

// A regular file read by pread(): nothing of it is kept but what is asked.
class FileInput : public ProbeInput
{
public:
    FileInput(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    ~FileInput() override { ::close(m_fd); }
    qint64 size() const override { return m_size; }
    QByteArray read(qint64 offset, qint64 length) const override
    {
        if (offset < 0 || offset >= m_size || length <= 0)
            return {};
        QByteArray bytes(qMin(length, m_size - offset), Qt::Uninitialized);
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::pread(m_fd, bytes.data() + done, size_t(bytes.size() - done), off_t(offset + done));
            if (got <= 0)
                break;
            done += got;
        }
        bytes.truncate(done);
        return bytes;
    }

private:
    int m_fd;
    qint64 m_size;
};

// What is not a regular file is refused with the viewer's words; a device
// too, which the viewer reads but which has no size to sample.
QString unsupportedKind(mode_t mode)
{
    const QString kind = unsupportedFileKind(mode);
    if (kind.isEmpty() && !S_ISREG(mode))
        return QStringLiteral("it is not a file");
    return kind;
}

} // namespace

std::unique_ptr<ProbeInput> memoryInput(QByteArrayView data)
{
    return std::make_unique<MemoryInput>(data);
}

std::unique_ptr<ProbeInput> openProbeInput(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: a named pipe with no writer must not hold the probe in
    // open(); it is refused below once its kind is known.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return nullptr;
    }
    struct stat status{};
    QString kind = ::fstat(fd, &status) != 0 ? QString::fromLocal8Bit(strerror(errno)) : unsupportedKind(status.st_mode);
    if (!kind.isEmpty()) {
        ::close(fd);
        *error = QStringLiteral("cannot read %1: %2").arg(path, kind);
        return nullptr;
    }
    return std::make_unique<FileInput>(fd, qint64(status.st_size));
}

QByteArrayView RecordReader::bytes(qint64 offset, qint64 length) const
{
    if (offset < 0 || length <= 0 || offset >= m_input.size())
        return {};
    length = qMin(length, m_input.size() - offset);
    // Reads far apart (samples, predicted records) fetch just what is
    // asked; reads close after each other fetch whole blocks.
    const bool nearLast = offset >= m_lastEnd - length && offset <= m_lastEnd + 4 * length;
    m_lastEnd = offset + length;
    const qint64 start = offset / kBlock * kBlock;
    const bool inBlock = start == m_blockStart && offset - start + length <= m_block.size();
    if (!inBlock && !nearLast) {
        m_straddling = m_input.read(offset, length);
        return m_straddling;
    }
    if (offset + length > start + kBlock) {
        m_straddling = m_input.read(offset, length);
        return m_straddling;
    }
    if (start != m_blockStart) {
        m_block = m_input.read(start, kBlock);
        m_blockStart = start;
    }
    const qint64 at = offset - start;
    if (at >= m_block.size())
        return {};
    return QByteArrayView(m_block).sliced(at, qMin(length, m_block.size() - at));
}
