/*
 * Draws a glyph bitmap as text, row 0 first, with a newline after every row, the last included.
 */
#include "formats/terminaltext.h"

QString glyphText(const GlyphBitmap &glyph, bool ascii)
{
    const QChar ink = ascii ? QLatin1Char('#') : QChar(0x2588);
    const QChar paper = ascii ? QLatin1Char('.') : QChar(0x00B7);
    QString text;
    // The extra one is the row's newline: 16 x 16 takes 272 characters.
    text.reserve(qsizetype(glyph.width() + 1) * glyph.height());
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x)
            text += glyph.dot(x, y) ? ink : paper;
        text += QLatin1Char('\n');
    }
    return text;
}
