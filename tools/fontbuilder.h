#ifndef QUORVANE_FONTBUILDER_H
#define QUORVANE_FONTBUILDER_H

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <optional>

class QIODevice;

// Building a raw 16 x 16 font file (32-byte records, two bytes per row,
// most significant bit leftmost, 1 = inked) from GNU Unifont's text form,
// unifont.hex, in the record order of one of the viewer's encodings.

constexpr int kBuiltGlyphWidth = 16;
constexpr int kBuiltGlyphHeight = 16;

// One glyph as a font file record: 16 rows of two bytes, top row first.
using GlyphRecord = std::array<quint8, 32>;

// Unifont's glyphs by Unicode code point.
using UnifontGlyphs = QHash<quint32, GlyphRecord>;

struct UnifontLine
{
    quint32 codePoint;
    GlyphRecord record;
};

// One line of unifont.hex, "XXXX:DIGITS": a code point of 4 to 6 hex
// digits (at most U+10FFFF), then 32 hex digits for an 8-dot-wide glyph
// (one byte per row, placed at the left of the 16-dot row) or 64 for a
// 16-dot-wide one (two bytes per row). Trailing white space, a carriage
// return included, is ignored. Anything else gives no glyph.
std::optional<UnifontLine> parseUnifontLine(const QByteArray &line);

struct UnifontFile
{
    UnifontGlyphs glyphs;
    int skippedLines = 0;  // non-blank lines that are not glyphs
};

// Reads every line of `device`; malformed lines are counted and skipped.
// When a code point occurs twice, its first glyph is kept.
UnifontFile readUnifont(QIODevice &device);

// The encoding names the builder knows, as the viewer spells them, or an
// empty string. Matching ignores case, so "gbk" gives "GBK".
QString canonicalEncoding(const QString &name);

// The iconv character set that maps an encoding's two-byte codes to
// characters; empty for UNICODE, whose codes are code points already.
QByteArray defaultCharset(const QString &encoding);

// Turns a two-byte code into the Unicode character it stands for.
class CodeConverter
{
public:
    // `charset` is an iconv name ("GBK", "SHIFT_JIS", ...). An empty name
    // reads the code as the BMP code point lead * 256 + trail.
    explicit CodeConverter(const QByteArray &charset);
    ~CodeConverter();
    CodeConverter(const CodeConverter &) = delete;
    CodeConverter &operator=(const CodeConverter &) = delete;

    // False when iconv does not know the character set.
    bool isValid() const;

    // The character of the code, or nothing when the code has none in the
    // character set (or is a surrogate, for code points). A code that
    // stands for more than one character also gives nothing.
    std::optional<quint32> toCodePoint(int lead, int trail);

private:
    QByteArray m_charset;
    void *m_handle = nullptr;  // iconv_t; kept out of this header
};

struct BuiltFont
{
    QByteArray data;
    int records = 0;      // records in the file
    int characters = 0;   // codes that have a character
    int inked = 0;        // records filled with a Unifont glyph
};

// Lays out the font file of `encoding` (a canonical name): the record of
// every valid lead and trail byte goes where the viewer looks for it, and
// the file ends after the last of them. Codes without a character, and
// characters Unifont lacks, keep all-zero records.
BuiltFont buildFont(const QString &encoding, CodeConverter &converter,
                    const UnifontGlyphs &glyphs);

#endif
