#ifndef QUORVANE_LVGLRECORDS_H
#define QUORVANE_LVGLRECORDS_H

#include "formats/exportfont.h"
#include "formats/lvglfont.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>

struct FontDescription;

// Records on their way into an LVGL font, the C file or the binary one:
// each record that stands for a character becomes its glyph, cropped to
// its ink. Glyph ids follow the code points, whatever the records' order,
// so the glyphs are held until the last record is in.
class LvglRecords
{
public:
    explicit LvglRecords(const FontDescription &font);

    void add(qint32 index, QByteArrayView bytes);
    // Records `first` on, `size` bytes each.
    void add(qint32 first, QByteArrayView run, qsizetype size);

    struct Glyphs
    {
        QList<LvglGlyph> glyphs;     // in code point order: glyph ids 1 on
        QList<char32_t> codePoints;  // theirs, the same order
        QList<LvglCmap> maps;        // from their code points
    };
    // The glyphs gathered, each character's first, and their character
    // maps; a ToolError when no record stands for a character, or when
    // they need more maps than LVGL counts. Once only: they are handed over, their
    // bits lent from this object, which must outlive them.
    Glyphs takeGlyphs();

    // After takeGlyphs(): how many.
    qsizetype count() const { return m_count; }
    int height() const { return m_layout.height; }
    int ascent() const { return m_info.ascent; }
    // The lines on what LVGL could not be given: records converted to
    // rows, records with dots and no character.
    QStringList notes() const;

private:
    RecordLayout m_layout;
    RecordLayout m_target;
    bool m_asIs;  // records come in rows, msb first, ink 1
    ExportFont m_info;
    LvglBitmapStore m_bitmaps;  // the glyphs' bits, lent to them
    QList<LvglGlyph> m_glyphs;  // in the records' order
    qsizetype m_count = 0;
    int m_leftOut = 0;
};

#endif
