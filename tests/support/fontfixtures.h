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

// `data`, records of `layout`, each unpacked and packed again in `target`:
// what a format that stores another layout holds.
inline QByteArray repacked(const QByteArray &data, const RecordLayout &layout, const RecordLayout &target)
{
    QByteArray records;
    const qsizetype size = layout.recordSize();
    for (qsizetype at = 0; at + size <= data.size(); at += size)
        records += packGlyph(unpackGlyph(QByteArrayView(data).sliced(at, size), layout), target);
    return records;
}

// The records of a whole GB2312 font: 87 lead bytes of 94 codes, A1A1 to
// F7FE. B0A1 (啊) is record 1410.
inline constexpr int kGb2312Records = 87 * 94;

// An 8 x 4 arrow pointing right with a dot below: no mirror or flip of it
// is itself, and it fills a cell of 8 x 4 in the rows layout, one byte a row.
inline GlyphBitmap arrowGlyph()
{
    return glyphFromText(u"...#..../######../...#..../#.......");
}

// A whole GB2312 font of 8 x 4 records, blank but for the arrow at B0A1.
inline QByteArray gb2312ArrowFont()
{
    return makeFont(RecordLayout{8, 4}, kGb2312Records, {{1410, arrowGlyph()}});
}

#endif
