#ifndef QUORVANE_RAWFONT_H
#define QUORVANE_RAWFONT_H

#include "model/glyphbitmap.h"
#include "model/recordlayout.h"
#include "sources/fontsource.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

// A raw font: a run of records of one layout, either bytes in memory or a
// file read record by record at its positions (so that what a command
// costs follows the records it uses, not the file's size). A last record
// cut short still counts; its missing bytes are blank.
class RawFont
{
public:
    RawFont() = default;
    RawFont(QByteArray bytes, const RecordLayout &layout);

    // Opens `path` to read its records, leaving out the `skipBytes` of a
    // header before the first. A ToolError when it can't (a named pipe, a
    // device, a directory are refused at once), when the file is shorter
    // than its header, or when it has no record `mustHold` (when given).
    static RawFont read(const QString &path, const RecordLayout &layout,
                        std::optional<qint32> mustHold = std::nullopt, qint64 skipBytes = 0);

    // "record 9000 is past the end of gb.bin (8178 records of 32 bytes)"
    QString pastEnd(qint32 record, const QString &path) const;

    const RecordLayout &layout() const { return m_layout; }
    // Records are addressed by 32-bit numbers: a file of more records has
    // its first 2^31 - 1 addressable, and fileRecords() says how many it
    // holds (for messages, and to refuse work that would need the rest).
    qint32 recordCount() const { return qint32(qMin<qint64>(m_records, std::numeric_limits<qint32>::max())); }
    qint64 fileRecords() const { return m_records; }
    // The bytes of a font held in memory (empty for one read from a file).
    const QByteArray &bytes() const { return m_bytes; }

    qint64 offsetOf(qint32 record) const { return qint64(record) * m_recordSize; }
    // Where a record's bytes are in the file the font was read from: its
    // offset, or for a font laid out from another file's glyphs (FONTX2)
    // where that file holds them; nothing for a record it does not hold.
    std::optional<qint64> fileOffsetOf(qint32 record) const
    {
        if (!m_fileOffsets)
            return offsetOf(record);
        const qint64 offset = m_fileOffsets->value(record, -1);
        return offset >= 0 ? std::optional<qint64>(offset) : std::nullopt;
    }
    // The file offsets of the records of a font held in memory, -1 for
    // one the file does not hold.
    void setFileOffsets(QList<qint64> offsets) { m_fileOffsets = std::make_shared<const QList<qint64>>(std::move(offsets)); }
    // Record `record`, its missing bytes blank; empty for no such record.
    // A read from the file that fails (an I/O error) is a ToolError.
    QByteArray record(qint32 record) const;
    GlyphBitmap glyph(qint32 record) const { return unpackGlyph(this->record(record), m_layout); }
    // Record `record` when it is whole, lent without a copy of its own:
    // valid until the next record is read. Empty for no such record and
    // for a last record cut short (record() pads that one).
    QByteArrayView wholeRecord(qint32 record) const;
    // Whole records from `record` on, up to `count` of them, lent the same
    // way: as many as are at hand without another read (at least one),
    // or empty as wholeRecord() is.
    QByteArrayView wholeRecords(qint32 record, qint32 count) const;

private:
    struct File;
    std::shared_ptr<File> m_file;  // when read from a file
    QByteArray m_bytes;            // when held in memory
    std::shared_ptr<const QList<qint64>> m_fileOffsets;  // when laid out from another file's glyphs
    RecordLayout m_layout;
    qsizetype m_recordSize = 0;  // the layout's, worked out once
    qint64 m_records = 0;
};

// A raw font as a source: for each glyph wanted, the record `recordOf`
// gives (-1: none), its glyph from the top left of the cell. Records
// already in the layout wanted, with no spare bits to clear, are taken as
// they are.
class RawFontSource : public FontSource
{
public:
    using RecordOf = std::function<qint32(const WantedGlyph &wanted)>;
    RawFontSource(const RawFont &font, RecordOf recordOf);
    // Records by position: wanted record r, from `firstWanted` on, is the
    // font's record r + `shift`; none before. Such records are lent a run
    // at a time (recordsAsIs()).
    RawFontSource(const RawFont &font, qint32 firstWanted, qint32 shift);
    std::optional<SourceGlyph> glyph(const WantedGlyph &wanted) override;
    bool findsByCode() const override { return true; }
    QByteArrayView recordAsIs(const WantedGlyph &wanted, const RecordLayout &layout) override;
    QByteArrayView recordsAsIs(qint32 first, qint32 count, const RecordLayout &layout) override;

private:
    bool takesAsIs(const RecordLayout &layout);

    const RawFont &m_font;
    RecordOf m_recordOf;
    std::optional<std::pair<qint32, qint32>> m_byPosition;  // first wanted, shift
    QByteArray m_record;  // the last record taken as it is
    // Whether records are taken as they are for the layout last asked for
    // (asked for once per font made).
    std::optional<std::pair<RecordLayout, bool>> m_asIs;
};

#endif
