#ifndef QUORVANE_GLYPHRENDERER_H
#define QUORVANE_GLYPHRENDERER_H

#include "model/glyphbitmap.h"
#include "sources/fontsource.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CodeConverter;
struct Encoding;

// Renders the characters of a font file that FreeType reads (TrueType,
// OpenType and collections, BDF, PCF, PCF.gz) into cells of one size, in
// monochrome: every glyph on a common baseline taken from the font's
// metrics, its origin at the left edge of the cell, clipped to the cell.
class GlyphRenderer
{
public:
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer &) = delete;
    GlyphRenderer &operator=(const GlyphRenderer &) = delete;

    // Opens face `faceIndex` of `path` for width x height cells; a
    // ToolError, one line naming the file, when it cannot.
    static std::unique_ptr<GlyphRenderer> open(const QString &path, int width, int height, int faceIndex = 0);

    // The glyph of a Unicode character, in the cell on the baseline, and
    // whether it lost dots at the cell's edge; nothing when the font lacks
    // it. A font without a Unicode code table (an X11 bitmap font of
    // GB2312, JIS X 0208 or BIG5) is reached through iconv and its own table.
    std::optional<SourceGlyph> draw(char32_t codePoint);

    // The same for a code in the font's own code table (for a bitmap font
    // encoded in GB2312, BIG5 or JIS X 0208, the code as the font stores
    // it, see nativeCodesAreSevenBit()).
    std::optional<SourceGlyph> drawNative(quint32 code);

    // The cell of draw() and drawNative(); blank when the font lacks the glyph.
    GlyphBitmap render(char32_t codePoint);
    GlyphBitmap renderNative(quint32 code);

    // Whether render() can find characters: the font has a Unicode code
    // table, or its own table is of a character set iconv knows.
    bool hasUnicodeTable() const;

    // The iconv character set of the font's own code table, from its X11
    // charset name or TrueType table ("GB2312", "EUC-JP", "BIG5", ...);
    // empty when unknown or when the table is Unicode.
    QByteArray nativeCharset() const { return m_nativeCharset; }

    // True when the font's own codes are two 7-bit bytes (0x2121-0x7E7E,
    // as X11 fonts of GB2312 and JIS X 0208 store them) rather than the
    // bytes of the encoding on the wire (EUC, Shift JIS, BIG5).
    bool nativeCodesAreSevenBit() const;

    // "WenQuanYi Zen Hei Regular"; the font's own family and style names.
    QString fontName() const;
    // The row of the cell on which the baseline lies (dots above it are
    // the ascent).
    int baseline() const { return m_baseline; }

    // FreeType's version, "2.12.1".
    static QString freeTypeVersion();

private:
    struct Library;
    GlyphRenderer();
    std::optional<SourceGlyph> drawIndex(unsigned glyphIndex);

    std::shared_ptr<Library> m_library;
    void *m_face = nullptr;  // FT_Face; kept out of this header
    void *m_unicodeMap = nullptr;  // FT_CharMap
    void *m_nativeMap = nullptr;
    QByteArray m_nativeCharset;
    std::unique_ptr<CodeConverter> m_nativeConverter;  // Unicode to the font's table
    bool m_sevenBit = false;
    int m_width = 0;
    int m_height = 0;
    int m_baseline = 0;
};

// A font FreeType reads as a source of glyphs: each code's character, or
// with `nativeEncoding` each code of that encoding in the font's own code
// table (--native).
class FreeTypeSource : public FontSource
{
public:
    FreeTypeSource(std::unique_ptr<GlyphRenderer> renderer, const Encoding *nativeEncoding);
    std::optional<SourceGlyph> glyph(const WantedGlyph &wanted) override;
    bool findsByCode() const override { return m_nativeEncoding != nullptr; }
    const GlyphRenderer &renderer() const { return *m_renderer; }

private:
    std::unique_ptr<GlyphRenderer> m_renderer;
    const Encoding *m_nativeEncoding;
    bool m_sevenBit;
};

#endif
