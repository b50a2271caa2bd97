#ifndef QUORVANE_BDF_H
#define QUORVANE_BDF_H

#include "formats/exportfont.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A font as BDF 2.1 (the X11 bitmap font source format that FontForge,
// u8g2's converter and FreeType read): one glyph per record that stands
// for a character, each with a cell-sized bounding box on the font's
// baseline (or its own width's, for a glyph narrower than the cell).
//
// By default a glyph's ENCODING is its Unicode code point, under
// CHARSET_REGISTRY "ISO10646". With `native`, it is the record's own code
// as X11 fonts of the encoding store it (two 7-bit bytes for GB2312 and
// JIS X 0208), under the encoding's X11 registry; then every record with a
// code is written, whether or not iconv knows its character.

// Written a glyph at a time, as the font's records are made:
// the header first (every record's ENCODING is known from `font`'s glyphs), then each record's glyph, then the end.
// A font with nothing to write under an ENCODING is a ToolError.
class BdfText
{
public:
    BdfText(const ExportFont &font, bool native);
    QByteArray header() const;
    // Record `record`'s glyph, its rows in exportLayout(); nothing for a
    // record without an ENCODING (counted in leftOut() when it has dots).
    // A `width` narrower than the cell is the glyph's own, at the left of
    // the cell's rows: its bounding box and advance are that wide. The
    // glyphs' text is gathered in a buffer of the writer's and lent a
    // window at a time, when one is full (valid until the next glyph):
    // most glyphs return nothing, and no glyph's text is copied again on
    // its way to the file.
    QByteArray glyph(qsizetype record, const char *rows, int width = 0);
    // The text still gathered, then the end of the font.
    QByteArray end();
    int glyphs() const { return m_glyphs; }
    int leftOut() const { return m_leftOut; }

private:
    ExportFont m_font;
    bool m_native;
    std::vector<std::optional<quint32>> m_encodings;  // per record; nothing: not written
    QByteArray m_metrics;
    std::vector<char> m_text;   // glyphs' text gathered: a window, and room for the longest glyph past it
    qsizetype m_gathered = 0;   // bytes of it
    quint32 m_default = 0;
    int m_glyphs = 0;
    int m_leftOut = 0;
};

#endif
