#include "sources/rawfont.h"
#include "model/toolmessages.h"

#include "model/toolerror.h"
#include "readahead.h"
#include "filename.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>
#include <vector>

// An open font file, shared by the copies of a RawFont. Records read one
// after another stream through a read-ahead; a record read elsewhere is
// read alone.
struct RawFont::File
{
    FileReader reader;
    qint64 start = 0;  // the header's size: where record 0 begins
    qint64 size = 0;   // bytes from `start` to the end
    QString path;
    std::optional<ReadAhead> ahead;
    QByteArray record;  // the bytes of the last record read
    std::vector<char> whole;  // the last record lent by wholeRecord()

    // Reads up to `count` bytes at `offset` from `start`; what is not there
    // stays as it was (blank). A failed read is a ToolError.
    void readRecord(char *to, qint64 count, qint64 offset)
    {
        if (const int error = ahead->read(to, count, offset))
            throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, systemReason(error)));
    }

    // Up to `most` records of `size` bytes from `offset`, as many as the
    // read-ahead holds (`lent` says how many), lent; nothing when it holds
    // not even one.
    const char *lendRun(qint64 offset, qint64 size, qint64 most, qint64 *lent)
    {
        int error = 0;
        const char *bytes = ahead->lendRun(offset, size, most, lent, &error);
        if (error)
            throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, systemReason(error)));
        return bytes;
    }

    // The same bytes lent from the read-ahead when it holds them: streaming
    // through a font copies no record. Nothing when it does not.
    const char *lendRecord(qint64 count, qint64 offset)
    {
        int error = 0;
        const char *bytes = ahead->lend(count, offset, &error);
        if (error)
            throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, systemReason(error)));
        return bytes;
    }
};

namespace {

qint64 recordsIn(qint64 bytes, qsizetype recordSize)
{
    return recordSize > 0 ? (bytes + recordSize - 1) / recordSize : 0;
}

} // namespace

RawFont::RawFont(QByteArray bytes, const RecordLayout &layout)
    : m_bytes(std::move(bytes)), m_layout(layout), m_recordSize(layout.recordSize()),
      m_records(recordsIn(m_bytes.size(), m_recordSize))
{
}

RawFont RawFont::read(const QString &path, const RecordLayout &layout, std::optional<qint32> mustHold,
                      qint64 skipBytes)
{
    auto file = std::make_shared<File>();
    QString reason;
    if (!file->reader.open(nativeFileName(path), Devices::AreRefused, &reason))
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, reason));
    const qint64 size = file->reader.size();
    if (skipBytes > size)
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 holds %2 bytes, fewer than the %3 to skip").arg(path).arg(size).arg(skipBytes));
    file->path = path;
    file->start = skipBytes;
    file->size = size - skipBytes;
    file->ahead.emplace(file->reader, file->start, file->size);
    RawFont font;
    font.m_file = std::move(file);
    font.m_layout = layout;
    font.m_recordSize = layout.recordSize();
    font.m_records = recordsIn(font.m_file->size, font.m_recordSize);
    if (mustHold && *mustHold >= font.recordCount())
        throw ToolError(font.pastEnd(*mustHold, path));
    return font;
}

QString RawFont::pastEnd(qint32 record, const QString &path) const
{
    return QCoreApplication::translate("quorvane-font", "record %1 is past the end of %2 (%3 records of %4 bytes)")
        .arg(record).arg(path).arg(m_records).arg(m_layout.recordSize());
}

RawFontSource::RawFontSource(const RawFont &font, RecordOf recordOf)
    : m_font(font), m_recordOf(std::move(recordOf))
{
}

RawFontSource::RawFontSource(const RawFont &font, qint32 firstWanted, qint32 shift)
    : RawFontSource(font, [firstWanted, shift](const WantedGlyph &wanted) {
          return wanted.record >= firstWanted ? wanted.record + shift : -1;
      })
{
    m_byPosition = std::pair(firstWanted, shift);
}

std::optional<SourceGlyph> RawFontSource::glyph(const WantedGlyph &wanted)
{
    m_record = QByteArray();  // lets the font read into its own buffer again
    const qint32 record = m_recordOf(wanted);
    if (record < 0)
        return std::nullopt;
    return SourceGlyph{m_font.glyph(record)};
}

QByteArrayView RawFontSource::recordAsIs(const WantedGlyph &wanted, const RecordLayout &layout)
{
    if (!m_record.isNull())
        m_record = QByteArray();
    const qint32 record = takesAsIs(layout) ? m_recordOf(wanted) : -1;
    if (record < 0)
        return {};
    const QByteArrayView whole = m_font.wholeRecord(record);
    if (!whole.isEmpty())
        return whole;
    m_record = m_font.record(record);
    return m_record;
}

bool RawFontSource::takesAsIs(const RecordLayout &layout)
{
    if (!m_asIs || m_asIs->first != layout) {
        const bool noSpareBits = layout.recordSize() * 8 == qint64(layout.width) * layout.height;
        m_asIs = std::pair(layout, layout == m_font.layout() && noSpareBits);
    }
    return m_asIs->second;
}

QByteArrayView RawFontSource::recordsAsIs(qint32 first, qint32 count, const RecordLayout &layout)
{
    if (!m_byPosition || first < m_byPosition->first || !takesAsIs(layout))
        return {};
    if (!m_record.isNull())
        m_record = QByteArray();
    return m_font.wholeRecords(first + m_byPosition->second, count);
}

QByteArrayView RawFont::wholeRecords(qint32 record, qint32 count) const
{
    const qsizetype size = m_recordSize;
    if (record < 0 || record >= m_records || size <= 0 || count <= 0)
        return {};
    const qint64 offset = offsetOf(record);
    const qint64 bytes = m_file ? m_file->size : m_bytes.size();
    const qint64 whole = qMin<qint64>(count, (bytes - offset) / size);
    if (whole <= 0)
        return {};
    if (!m_file)
        return QByteArrayView(m_bytes).sliced(offset, whole * size);
    qint64 lent = 0;
    const char *run = m_file->lendRun(offset, size, whole, &lent);
    return run ? QByteArrayView(run, lent * size) : wholeRecord(record);
}

QByteArrayView RawFont::wholeRecord(qint32 record) const
{
    const qsizetype size = m_recordSize;
    if (record < 0 || record >= m_records || size <= 0)
        return {};
    const qint64 offset = offsetOf(record);
    if (!m_file)
        return offset + size <= m_bytes.size() ? QByteArrayView(m_bytes).sliced(offset, size) : QByteArrayView();
    if (offset + size > m_file->size)
        return {};
    if (const char *lent = m_file->lendRecord(size, offset))
        return QByteArrayView(lent, size);
    // One buffer for every record lent otherwise: reading a whole font
    // record by record allocates nothing per record.
    std::vector<char> &bytes = m_file->whole;
    bytes.resize(size_t(size));
    m_file->readRecord(bytes.data(), size, offset);
    return QByteArrayView(bytes.data(), size);
}

QByteArray RawFont::record(qint32 record) const
{
    if (record < 0 || record >= m_records)
        return {};
    const qint64 offset = offsetOf(record);
    if (!m_file)
        return m_bytes.sliced(offset, qMin<qint64>(m_recordSize, m_bytes.size() - offset));
    const qint64 length = qMin<qint64>(m_recordSize, m_file->size - offset);
    // The last record's buffer is used again once its reader has let it
    // go: a whole font read record by record allocates nothing per record.
    QByteArray &bytes = m_file->record;
    bytes.resize(length);
    std::fill(bytes.begin(), bytes.end(), '\0');
    m_file->readRecord(bytes.data(), length, offset);
    return bytes;
}
