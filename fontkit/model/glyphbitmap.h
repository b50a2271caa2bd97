#ifndef QUORVANE_GLYPHBITMAP_H
#define QUORVANE_GLYPHBITMAP_H

#include <QByteArray>
#include <QString>

// A glyph as a grid of dots, width x height, independent of how a font
// file packs it into bytes. One byte per dot, implicitly shared: copies
// are cheap and a dot is read without bit arithmetic.
class GlyphBitmap
{
public:
    GlyphBitmap() = default;
    // A blank grid; a negative size counts as 0.
    GlyphBitmap(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // A dot outside the grid reads as blank; setting one is ignored.
    bool dot(int x, int y) const
    {
        return contains(x, y) && m_dots.at(qsizetype(y) * m_width + x) != 0;
    }
    void setDot(int x, int y, bool inked);

    bool contains(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height;
    }

    bool isBlank() const;

    // The same dots in a grid of another size, kept at the top left:
    // padded with blank dots or cropped at the right and bottom.
    GlyphBitmap resized(int width, int height) const;

    // Rows of '#' (inked) and '.' (blank), one line each: for test messages.
    QString toText() const;

    // The dots of one row, one byte each (0 or 1): for fast copying.
    const char *rowData(int y) const { return m_dots.constData() + qsizetype(y) * m_width; }
    char *rowData(int y) { return m_dots.data() + qsizetype(y) * m_width; }

    friend bool operator==(const GlyphBitmap &a, const GlyphBitmap &b)
    {
        return a.m_width == b.m_width && a.m_height == b.m_height && a.m_dots == b.m_dots;
    }
    friend bool operator!=(const GlyphBitmap &a, const GlyphBitmap &b) { return !(a == b); }

private:
    int m_width = 0;
    int m_height = 0;
    QByteArray m_dots;  // row by row, top first; 1 = inked
};

// A bitmap drawn from text such as "#..#/.##." ('/' or a newline between
// rows; '#' is inked, anything else blank), for fixtures. Rows shorter than
// the longest one are padded with blank dots.
GlyphBitmap glyphFromText(QStringView text);

#endif
