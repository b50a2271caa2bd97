#ifndef QUORVANE_HEXFONT_H
#define QUORVANE_HEXFONT_H

#include "model/glyphbitmap.h"
#include "sources/fontsource.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class QCryptographicHash;
class QIODevice;

// GNU Unifont's text form, unifont.hex: one glyph per line.

struct HexLine
{
    char32_t codePoint;
    GlyphBitmap glyph;  // 8 or 16 dots wide, 16 high
};

// Unifont draws on a baseline 14 rows down its 16: 2 rows of descent.
constexpr int kHexBaseline = 14;

// One line, "XXXX:DIGITS": a code point of 4 to 6 hex digits (at most
// U+10FFFF), then 32 hex digits for an 8-dot-wide glyph (one byte per row)
// or 64 for a 16-dot-wide one (two bytes per row), most significant bit
// leftmost. Trailing white space, a carriage return included, is ignored.
// Anything else gives no glyph.
std::optional<HexLine> parseHexLine(QByteArrayView line);

struct HexFont
{
    QHash<char32_t, GlyphBitmap> glyphs;
    int skippedLines = 0;  // non-blank lines that are not glyphs
};

// The longest line a glyph can need: six digits of code point, a colon,
// 64 digits, and room for trailing white space. A longer line is no glyph
// line, and reading stops there rather than hold a line of any length.
constexpr qsizetype kLongestHexLine = 128;

// Reads `device` to its end, a pipe or a process included (a sequential
// device is waited on until it closes). Malformed lines are counted and
// skipped; when a code point occurs twice, its first glyph is kept. A line
// longer than kLongestHexLine, or a failed read, is a ToolError: "cannot
// read NAME: line 3 is longer than ...", the device named by `name`.
// Every byte read is also added to `hash`, when given.
HexFont readHexFont(QIODevice &device, const QString &name, QCryptographicHash *hash = nullptr);

// Opens `path` without waiting in open() (a named pipe is waited on for its
// data instead, as a stream), then reads it as above. A directory or a
// socket is a ToolError.
HexFont readHexFile(const QString &path, QCryptographicHash *hash = nullptr);

// Unifont's glyphs as a source: each character's, at the top left of the
// cell.
class HexSource : public FontSource
{
public:
    explicit HexSource(HexFont font) : m_font(std::move(font)) {}
    std::optional<SourceGlyph> glyph(const WantedGlyph &wanted) override;

private:
    HexFont m_font;
};

#endif
