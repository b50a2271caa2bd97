/*
 * Keeps a glyph as one byte per dot and converts it to and from text. A dot's place in the byte
 * array is y * width + x, so the array is meaningful only with the width it was made for; resizing
 * therefore builds a new grid and copies row by row.
 */
#include "model/glyphbitmap.h"

#include <QList>

#include <algorithm>

GlyphBitmap::GlyphBitmap(int width, int height)
    : m_width(qMax(width, 0)), m_height(qMax(height, 0)),
      m_dots(qsizetype(m_width) * m_height, '\0')
{
}

void GlyphBitmap::setDot(int x, int y, bool inked)
{
    if (contains(x, y))
        m_dots[qsizetype(y) * m_width + x] = inked ? 1 : 0;
}

bool GlyphBitmap::isBlank() const
{
    return std::all_of(m_dots.cbegin(), m_dots.cend(), [](char d) { return d == 0; });
}

GlyphBitmap GlyphBitmap::resized(int width, int height) const
{
    GlyphBitmap result(width, height);
    // The smaller size bounds the copy each way: 16x16 to 12x20 copies 12 dots of 16 rows, and the
    // last 4 rows stay blank from the constructor.
    const int rows = qMin(m_height, result.m_height);
    const int columns = qMin(m_width, result.m_width);
    for (int y = 0; y < rows; ++y)
        std::copy_n(rowData(y), columns, result.rowData(y));
    return result;
}

QString GlyphBitmap::toText() const
{
    QString text;
    text.reserve(qsizetype(m_width + 1) * m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x)
            text += dot(x, y) ? QLatin1Char('#') : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}

GlyphBitmap glyphFromText(QStringView text)
{
    QList<QStringView> rows;
    qsizetype start = 0;
    // Runs one step past the last character so that the end of the text closes the last row. A
    // final newline thus adds an empty row, and empty text gives one row of width 0.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == QLatin1Char('/') || text[i] == QLatin1Char('\n')) {
            rows.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    int width = 0;
    for (QStringView row : rows)
        width = qMax(width, int(row.size()));
    GlyphBitmap glyph(width, int(rows.size()));
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x)
            glyph.setDot(x, y, rows[y][x] == QLatin1Char('#'));
    }
    return glyph;
}
