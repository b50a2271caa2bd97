#include "probe/bytesource.h"

#include <QCoreApplication>

#include "model/toolerror.h"
#include "filereader.h"
#include "filename.h"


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

// A regular file read by position: nothing of it is kept but what is
// asked. Its size is the one it had when opened, so that a file that grows
// while it is probed is judged on one set of bytes.
class FileInput : public ProbeInput
{
public:
    explicit FileInput(FileReader file) : m_file(std::move(file)) {}
    qint64 size() const override { return m_file.size(); }
    QByteArray read(qint64 offset, qint64 length) const override
    {
        if (offset < 0 || offset >= size() || length <= 0)
            return {};
        return m_file.readAt(offset, qMin(length, size() - offset));
    }

private:
    FileReader m_file;
};

// Part of another input, read through it: a section of a file probed as
// a file of its own.
class RangeInput : public ProbeInput
{
public:
    RangeInput(const ProbeInput &whole, qint64 offset, qint64 length) : m_whole(whole), m_offset(offset), m_length(length) {}
    qint64 size() const override { return m_length; }
    QByteArray read(qint64 offset, qint64 length) const override
    {
        if (offset < 0 || offset >= m_length || length <= 0)
            return {};
        return m_whole.read(m_offset + offset, qMin(length, m_length - offset));
    }

private:
    const ProbeInput &m_whole;
    qint64 m_offset;
    qint64 m_length;
};

} // namespace

std::unique_ptr<ProbeInput> rangeInput(const ProbeInput &whole, qint64 offset, qint64 length)
{
    offset = qBound<qint64>(0, offset, whole.size());
    return std::make_unique<RangeInput>(whole, offset, qBound<qint64>(0, length, whole.size() - offset));
}

std::unique_ptr<ProbeInput> memoryInput(QByteArrayView data)
{
    return std::make_unique<MemoryInput>(data);
}

std::unique_ptr<ProbeInput> openProbeInput(const QString &path)
{
    // Never waits in open(); what is not a regular file is refused with the
    // viewer's words, a device too: it has no size to sample.
    QString reason;
    FileReader file;
    if (!file.open(nativeFileName(path), Devices::AreRefused, &reason))
        throw ToolError(QCoreApplication::translate("quorvane-font", "cannot read %1: %2").arg(path, reason));
    return std::make_unique<FileInput>(std::move(file));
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

namespace {

constexpr qint64 kWholeBelow = 96 * 1024;
constexpr int kChunks = 12;
constexpr qint64 kChunkBytes = 8 * 1024;

} // namespace

std::vector<SampleChunk> sampleChunks(qint64 fileSize)
{
    std::vector<SampleChunk> chunks;
    if (fileSize <= kWholeBelow) {
        for (qint64 at = 0; at < fileSize; at += kChunkBytes)
            chunks.push_back({at, qMin(kChunkBytes, fileSize - at)});
        return chunks;
    }
    for (int chunk = 0; chunk < kChunks; ++chunk)
        chunks.push_back({(fileSize - kChunkBytes) / (kChunks - 1) * chunk, kChunkBytes});
    return chunks;
}
