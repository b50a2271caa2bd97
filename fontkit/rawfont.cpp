#include "rawfont.h"

#include <QFile>

RawFont::RawFont(QByteArray bytes, const RecordLayout &layout)
    : m_bytes(std::move(bytes)), m_layout(layout)
{
    const qsizetype size = layout.recordSize();
    m_records = size > 0 ? qint32(qMin<qsizetype>((m_bytes.size() + size - 1) / size, INT_MAX)) : 0;
}

std::optional<RawFont> RawFont::read(const QString &path, const RecordLayout &layout, QString *error)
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
    return RawFont(std::move(bytes), layout);
}

QByteArrayView RawFont::record(qint32 record) const
{
    if (record < 0 || record >= m_records)
        return {};
    const qint64 offset = offsetOf(record);
    return QByteArrayView(m_bytes).sliced(offset, qMin<qint64>(m_layout.recordSize(), m_bytes.size() - offset));
}
