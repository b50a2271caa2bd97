#ifndef QUORVANE_FONTFIXTURES_H
#define QUORVANE_FONTFIXTURES_H

// Small raw fonts made by hand for the tests of quorvane-font.

#include "model/glyphbitmap.h"
#include "model/recordlayout.h"

#include <QByteArray>
#include <QMap>

// An 11 x 13 "F" with a dot in the bottom right corner: no mirror,
// transposition or flip of it is itself.
inline GlyphBitmap letterF()
{
    return glyphFromText(u"###########/##........./##........./##........./########.../"
                         u"##........./##........./##........./##........./##........./"
                         u"##........./##........./##........#");
}

// `records` records of `layout`, blank except the glyphs given by record.
inline QByteArray makeFont(const RecordLayout &layout, int records, const QMap<int, GlyphBitmap> &glyphs)
{
    QByteArray font;
    for (int record = 0; record < records; ++record)
        font += packGlyph(glyphs.value(record, GlyphBitmap()), layout);
    return font;
}

#endif
