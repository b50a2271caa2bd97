#ifndef QUORVANE_BDF_H
#define QUORVANE_BDF_H

#include "exportfont.h"

#include <QByteArray>
#include <QString>

// A font as BDF 2.1 (the X11 bitmap font source format that FontForge,
// u8g2's converter and FreeType read): one glyph per record that stands
// for a character, each with a cell-sized bounding box on the font's
// baseline.
//
// By default a glyph's ENCODING is its Unicode code point, under
// CHARSET_REGISTRY "ISO10646". With `native`, it is the record's own code
// as X11 fonts of the encoding store it (two 7-bit bytes for GB2312 and
// JIS X 0208), under the encoding's X11 registry; then every record with a
// code is written, whether or not iconv knows its character.

struct BdfFont
{
    QString error;      // empty when `text` holds the font
    QByteArray text;
    int glyphs = 0;     // glyphs written
    int leftOut = 0;    // records with dots that had no ENCODING to go under
};

BdfFont writeBdf(const ExportFont &font, bool native);

// "-misc-Unifont-Medium-R-Normal--16-160-72-72-C-160-ISO10646-1"
QByteArray xlfdName(const ExportFont &font, bool native);

#endif
