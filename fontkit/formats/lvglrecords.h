#ifndef QUORVANE_LVGLRECORDS_H
#define QUORVANE_LVGLRECORDS_H

#include "formats/exportfont.h"
#include "formats/lvglfont.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

struct FontDescription;

// Records on their way into an LVGL font, the C file or the binary one:
// each record that stands for a character becomes its glyph, cropped to
// its ink. Glyph ids follow the code points, whatever the records' order:
// what each record stands for is known before the first comes, so each
// character's place is settled then, and a record that comes is kept
// there as its inked box and the box's rows, to be packed once, where the
// font wants its bits, when the last is in.
class LvglRecords
{
public:
    explicit LvglRecords(const FontDescription &font);

    void add(qint32 index, QByteArrayView bytes);
    // Records `first` on, `size` bytes each.
    void add(qint32 first, QByteArrayView run, qsizetype size);

    // The glyphs gathered, each character's first, and their character
    // maps; a ToolError when no record stands for a character, or when
    // they need more maps than LVGL counts. Once only: their rows are lent
    // from this object, which must outlive them.
    LvglCroppedGlyphs takeCropped();

    struct Glyphs
    {
        QList<LvglGlyph> glyphs;     // in code point order: glyph ids 1 on
        QList<char32_t> codePoints;  // theirs, the same order
        QList<LvglCmap> maps;        // from their code points
    };
    // The same as whole glyphs, their bits lent from this object.
    Glyphs takeGlyphs();

    // After takeGlyphs() or takeCropped(): how many.
    qsizetype count() const { return m_count; }
    int height() const { return m_layout.height; }
    int ascent() const { return m_ascent; }
    // The lines on what LVGL could not be given: records converted to
    // rows, records with dots and no character.
    QStringList notes() const;

private:
    // Record `index`, `size` bytes of rows.
    void keep(qint32 index, const char *rows, qsizetype size);
    char *cell(qint32 place) const { return m_cells.get() + place * m_cellStride; }

    static constexpr qsizetype kRoomPast = 16;  // past the last cell: its rows are read a word at a time

    RecordLayout m_layout;
    bool m_asIs;  // records come in rows, msb first, ink 1
    int m_ascent;  // rows above the baseline
    int m_rowBytes;
    std::vector<qint32> m_placeOf;   // each record's place among the characters; -1: none
    QList<char32_t> m_codePoints;    // the characters' code points, ascending, each once
    std::vector<quint8> m_come;      // each place's: whether its record has come
    std::unique_ptr<char[]> m_cells;  // each place's record, m_cellStride bytes from the last's
    qsizetype m_cellStride = 0;
    LvglBitmapStore m_bitmaps;       // the glyphs' bits, for whole glyphs
    qsizetype m_count = 0;
    int m_leftOut = 0;
};

#endif
