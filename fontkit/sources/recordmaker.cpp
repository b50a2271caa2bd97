/*
 * Turns a source's glyphs into packed records of one layout and counts how they fared. records()
 * passes on a run the source lends, while record() tries a single lent record, then has inCell()
 * fit the dots to the cell and packs them into a shared buffer. Lent bytes bypass inCell(), so
 * they never count as missing or clipped.
 */
#include "sources/recordmaker.h"

#include <cstring>

// m_blank must stay declared before m_record and m_blankIsZeros, which are initialised from it.
RecordMaker::RecordMaker(FontSource &source, const RecordLayout &layout)
    : m_source(source), m_layout(layout), m_blank(packGlyph(GlyphBitmap(), layout)), m_record(m_blank),
      m_blankIsZeros(m_blank.count(char(0)) == m_blank.size())
{
}

bool RecordMaker::isBlank(QByteArrayView record) const
{
    if (!m_blankIsZeros)
        return std::memcmp(record.data(), m_blank.constData(), size_t(record.size())) == 0;
    return allZero(record);
}

std::optional<GlyphBitmap> RecordMaker::inCell(const WantedGlyph &wanted)
{
    std::optional<SourceGlyph> glyph = m_source.glyph(wanted);
    if (!glyph) {
        ++m_counts.missing;
        return std::nullopt;
    }
    const GlyphBitmap &dots = glyph->dots;
    m_width = qMin(dots.width(), m_layout.width);
    if (dots.width() == m_layout.width && dots.height() == m_layout.height) {
        m_counts.clipped += glyph->clipped ? 1 : 0;
        return std::move(glyph->dots);
    }
    GlyphBitmap cell = dots.resized(m_layout.width, m_layout.height);
    const bool larger = dots.width() > m_layout.width || dots.height() > m_layout.height;
    // Growing the cell back to the glyph's size shows whether ink was cut: a 20-dot glyph in a
    // 16-dot cell counts only if columns 16 to 19 held dots.
    if (glyph->clipped || (larger && cell.resized(dots.width(), dots.height()) != dots))
        ++m_counts.clipped;
    return cell;
}

QByteArrayView RecordMaker::records(qint32 first, qint32 count)
{
    m_width = m_layout.width;
    const QByteArrayView run = m_source.recordsAsIs(first, count, m_layout);
    const qsizetype size = m_blank.size();
    // Nothing is counted yet, so falling back to record() counts no glyph twice.
    if (run.isEmpty() || run.size() % size != 0)
        return {};
    // A font's records mostly pass here, a run at a time: the test for
    // zeros in the loop, not called a record at a time.
    if (m_blankIsZeros) {
        for (qsizetype at = 0; at < run.size(); at += size)
            m_counts.drawn += allZero(run.sliced(at, size)) ? 0 : 1;
    } else {
        for (qsizetype at = 0; at < run.size(); at += size)
            m_counts.drawn += isBlank(run.sliced(at, size)) ? 0 : 1;
    }
    return run;
}

QByteArrayView RecordMaker::record(const WantedGlyph &wanted)
{
    m_width = m_layout.width;
    if (!wanted.character && !m_source.findsByCode())
        return m_blank;
    const QByteArrayView asIs = m_source.recordAsIs(wanted, m_layout);
    if (asIs.size() == m_blank.size()) {
        m_counts.drawn += isBlank(asIs) ? 0 : 1;
        return asIs;
    }
    const std::optional<GlyphBitmap> cell = inCell(wanted);
    if (!cell || cell->isBlank()) {
        // inCell() may have narrowed the width; a blank record reports the cell's.
        m_width = m_layout.width;
        return m_blank;
    }
    ++m_counts.drawn;
    // The buffer still holds the previous glyph's record.
    std::memcpy(m_record.data(), m_blank.constData(), size_t(m_blank.size()));
    packGlyphInto(*cell, m_layout, m_record.data());
    return m_record;
}
