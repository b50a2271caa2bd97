/*
 * Holds a font file's bytes after its header and hands out one record at a time as a view into
 * them. The record count is fixed in the constructor, and read(), pastEnd() and record() go by it,
 * so record numbers start behind the header.
 */
#include "rawfont.h"

#include <QFile>

RawFont::RawFont(QByteArray bytes, const RecordLayout &layout)
    : m_bytes(std::move(bytes)), m_layout(layout)
{
    const qsizetype size = layout.recordSize();
    // Rounds up, so a cut last record counts: 65 bytes in 32-byte records give (65 + 31) / 32 = 3.
    // A size of 0 gives no records and avoids the division.
    m_records = size > 0 ? qint32(qMin<qsizetype>((m_bytes.size() + size - 1) / size, INT_MAX)) : 0;
}

std::optional<RawFont> RawFont::read(const QString &path, const RecordLayout &layout, QString *error,
                                     std::optional<qint32> mustHold, qint64 skipBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    if (skipBytes > bytes.size()) {
        *error = QStringLiteral("%1 holds %2 bytes, fewer than the %3 to skip")
                     .arg(path).arg(bytes.size()).arg(skipBytes);
        return std::nullopt;
    }
    bytes.remove(0, skipBytes);
    RawFont font(std::move(bytes), layout);
    if (mustHold && *mustHold >= font.recordCount()) {
        *error = font.pastEnd(*mustHold, path);
        return std::nullopt;
    }
    return font;
}

QString RawFont::pastEnd(qint32 record, const QString &path) const
{
    return QStringLiteral("record %1 is past the end of %2 (%3 records of %4 bytes)")
        .arg(record).arg(path).arg(m_records).arg(m_layout.recordSize());
}

QByteArrayView RawFont::record(qint32 record) const
{
    if (record < 0 || record >= m_records)
        return {};
    // Shortened at the end of the bytes: record 2 of 65 bytes in 32-byte records starts at 64 and
    // is 1 byte long.
    const qint64 offset = offsetOf(record);
    return QByteArrayView(m_bytes).sliced(offset, qMin<qint64>(m_layout.recordSize(), m_bytes.size() - offset));
}
