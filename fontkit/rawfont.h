#ifndef QUORVANE_RAWFONT_H
#define QUORVANE_RAWFONT_H

#include "glyphbitmap.h"
#include "recordlayout.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A raw font file read whole: a run of records of one layout. A last
// record cut short still counts; its missing bytes are blank.
class RawFont
{
public:
    RawFont() = default;
    RawFont(QByteArray bytes, const RecordLayout &layout);

    // Reads `path`, leaving out the `skipBytes` of a header before the
    // first record; nothing and a one-line `error` when it can't, when the
    // file is shorter than its header, or when it has no record `mustHold`
    // (when given).
    static std::optional<RawFont> read(const QString &path, const RecordLayout &layout, QString *error,
                                       std::optional<qint32> mustHold = std::nullopt, qint64 skipBytes = 0);

    // "record 9000 is past the end of gb.bin (8178 records of 32 bytes)"
    QString pastEnd(qint32 record, const QString &path) const;

    const RecordLayout &layout() const { return m_layout; }
    qint32 recordCount() const { return m_records; }
    const QByteArray &bytes() const { return m_bytes; }

    qint64 offsetOf(qint32 record) const { return qint64(record) * m_layout.recordSize(); }
    QByteArrayView record(qint32 record) const;
    GlyphBitmap glyph(qint32 record) const { return unpackGlyph(this->record(record), m_layout); }

private:
    QByteArray m_bytes;
    RecordLayout m_layout;
    qint32 m_records = 0;
};

#endif
