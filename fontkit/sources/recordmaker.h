#ifndef QUORVANE_RECORDMAKER_H
#define QUORVANE_RECORDMAKER_H

#include "sources/fontsource.h"

#include <QByteArray>

// What a font made from a source holds.
struct GlyphCounts
{
    int drawn = 0;    // records with at least one dot
    int missing = 0;  // glyphs asked for that the source lacks
    int clipped = 0;  // glyphs that lost dots at the edge of the cell
};

// Makes the records of a font from a source, one at a time, and counts
// them. A glyph goes into the cell from its top left; a code without a
// character is not asked for unless the source finds glyphs by code (its
// record is blank, and not counted missing).
class RecordMaker
{
public:
    RecordMaker(FontSource &source, const RecordLayout &layout);

    // The record of `wanted`, packed in the layout; valid until the next
    // call. The same buffer serves every record: nothing is allocated per
    // record beyond what the source needs.
    QByteArrayView record(const WantedGlyph &wanted);

    // The records of glyphs wanted by their records alone, `first` and up
    // to `count` - 1 after it, when the source lends them as they are a run
    // at a time (FontSource::recordsAsIs()): at least the first, each
    // counted as record() counts it. Empty otherwise: ask record() for each.
    QByteArrayView records(qint32 first, qint32 count);

    const GlyphCounts &counts() const { return m_counts; }

    // The width of the last record's glyph: its own when it is narrower
    // than the cell (an 8-dot glyph of a .hex or a raw font of 8 x 16 in
    // a 16-dot cell), else the cell's. A format that stores each glyph's
    // width (BDF) keeps it.
    int width() const { return m_width; }

private:
    // The glyph in a cell of the layout's size, counted as clipped when it
    // lost dots; nothing when the source has none.
    std::optional<GlyphBitmap> inCell(const WantedGlyph &wanted);
    // Whether a record of the layout's size is the blank record.
    bool isBlank(QByteArrayView record) const;

    FontSource &m_source;
    RecordLayout m_layout;
    QByteArray m_blank;
    QByteArray m_record;
    bool m_blankIsZeros;  // the blank record is all zero bytes (ink 1)
    GlyphCounts m_counts;
    int m_width = 0;
};

#endif
