#ifndef QUORVANE_FONTXFONT_H
#define QUORVANE_FONTXFONT_H

#include "model/codeorder.h"
#include "model/glyphbitmap.h"
#include "model/recordlayout.h"
#include "sources/fontsource.h"
#include "sources/rawfont.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CodeConverter;

// FONTX2, the DOS/V bitmap font of Japanese PCs and of many small
// displays: a 17-byte header ("FONTX2", an 8-byte name, the cell's width
// and height in dots, a code flag), then for a double-byte font a count
// of code blocks and that many (first, last) Shift-JIS codes, 16 bits
// little-endian each; then the glyphs, 256 of them for a single-byte (ANK)
// font, one per code of the blocks, in block order, for a double-byte one.
// A glyph is its rows, each ⌈width / 8⌉ bytes, the leftmost dot in a
// byte's top bit, ink 1.

constexpr char kFontxMagic[] = "FONTX2";
constexpr int kFontxNameSize = 8;
constexpr int kFontxHeaderSize = 17;     // magic, name, width, height, code flag
constexpr int kFontxAnkGlyphs = 256;     // a single-byte font's glyphs, codes 0-255
constexpr int kFontxLargestCell = 255;   // width and height are one byte each

struct FontxBlock
{
    quint16 first;
    quint16 last;
};

struct FontxHeader
{
    QByteArray name;  // the 8 bytes, trailing spaces and NULs left out
    int width = 0;
    int height = 0;
    bool doubleByte = false;
    QList<FontxBlock> blocks;  // a double-byte font's

    qint64 glyphSize() const { return qint64((width + 7) / 8) * height; }
    qint64 glyphCount() const;
    qint64 headerSize() const { return kFontxHeaderSize + (doubleByte ? 1 + 4 * blocks.size() : 0); }
    // Rows, msb first, ink 1: the layout of its glyphs.
    RecordLayout layout() const;
    // Shift-JIS order for a double-byte font, record numbers (record n is
    // code n) for a single-byte one.
    CodeOrder order() const;
    // "double-byte, 16x16, 2 blocks of Shift-JIS codes (889F-88FC, 8940-897E), 137 glyphs"
    QString description() const;
};

// Whether `bytes` (a file's start) begin with the magic.
bool hasFontxMagic(QByteArrayView bytes);

// The header of `bytes`, checked whole: a header cut short, a code flag
// other than 0 or 1, a cell of no dots, no blocks, a block past the end of
// the file or running backwards, more glyphs declared than bytes follow.
// Each is a ToolError of one line naming `name`. `bytes` may be the start
// of a file of `fileSize` bytes (the header whole, at least).
FontxHeader parseFontxHeader(QByteArrayView bytes, const QString &name, std::optional<qint64> fileSize = std::nullopt);

struct FontxFont
{
    FontxHeader header;
    QByteArray glyphs;  // every glyph, in block order

    // The glyph of a code (a byte for a single-byte font); nothing when the
    // font has no glyph for it. The first block that holds a code wins.
    std::optional<qint64> glyphIndex(quint16 code) const;
    QByteArrayView glyphBytes(qint64 index) const;
    // Every code that has a glyph, in the file's order.
    QList<quint16> codes() const;
};

// The header of the file at `path` when it starts with the magic; nothing
// when it does not, or cannot be read (the reading proper says why).
// A file with the magic and a broken header is a ToolError.
std::optional<FontxHeader> readFontxHeader(const QString &path);

// The whole font at `path`, checked as parseFontxHeader() does; a
// ToolError when it is no FONTX2 font or a broken one.
FontxFont readFontxFile(const QString &path);

// The font's glyphs as the records of `order` (Shift-JIS for a double-byte
// font, record numbers for a single-byte one), each at its code's record,
// blank where the font has none: what show, sheet and convert read. A
// ToolError when `layout` or `order` is not the font's own (the header
// says them, and the command line cannot say otherwise).
RawFont fontxRecords(const FontxFont &font, const QString &path, const RecordLayout &layout, const CodeOrder &order);

// The raw font at `path`: a FONTX2 font (by its magic) through
// fontxRecords(), any other file through RawFont::read().
RawFont readRawOrFontx(const QString &path, const RecordLayout &layout, const CodeOrder &order,
                       std::optional<qint32> mustHold = std::nullopt, qint64 skipBytes = 0);

// A FONTX2 font as a glyph source for build, by code: a Shift-JIS order's
// codes straight, any other order's through their characters (`converter`
// gives them) and Shift JIS. Glyphs sit at the top left of the cell.
class FontxSource : public FontSource
{
public:
    FontxSource(FontxFont font, const QByteArray &buildCharset);
    ~FontxSource() override;
    std::optional<SourceGlyph> glyph(const WantedGlyph &wanted) override;
    bool findsByCode() const override { return true; }

private:
    std::optional<quint16> fontxCode(const WantedGlyph &wanted);

    FontxFont m_font;
    bool m_sameCodes;  // the build's codes are Shift-JIS codes already
    std::unique_ptr<CodeConverter> m_shiftJis;
    QList<std::optional<char32_t>> m_byteCharacters;  // a single-byte font's, by byte
};

#endif
