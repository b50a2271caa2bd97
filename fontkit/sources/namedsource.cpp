/*
 * Turns a font named on the command line into a FontSource, together with the name, baseline and
 * digest that go with it. openNamedSource() picks an opener by the kind of the argument; each
 * opener reads its file, fills a NamedSource and hands the font over to the source object it
 * makes. Raw files go through RawCharacterSource, which works out a record number for each wanted
 * glyph. Unusable fonts end in a ToolError, whereas a digest that cannot be computed is just left
 * empty.
 */
#include "sources/namedsource.h"

#include "model/charset.h"
#include "model/toolerror.h"
#include "sources/fontxfont.h"
#include "sources/glyphrenderer.h"
#include "sources/hexfont.h"
#include "sources/rawfont.h"
#include "encodings.h"
#include "filename.h"
#include "filereader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>

namespace {

// A raw file found by character (see openNamedSource()).
class RawCharacterSource : public FontSource
{
public:
    // Two orders without an encoding compare equal as well, so a file and a target both laid out
    // by record number count as having the same codes.
    RawCharacterSource(RawFont font, const CodeOrder &order, const SourceTarget &target)
        : m_font(std::move(font)), m_order(order), m_converter(charsetOf(order, target)),
          m_sameCodes(order.encoding() == target.order.encoding())
    {
    }

    // The file's codes' character set: the target's when it is of the same
    // encoding (a --charset given for it holds for the file too).
    static QByteArray charsetOf(const CodeOrder &order, const SourceTarget &target)
    {
        if (!order.encoding())
            return {};
        return charsetFor(*order.encoding(), order.encoding() == target.order.encoding() ? target.charset : QByteArray());
    }

    std::optional<SourceGlyph> glyph(const WantedGlyph &wanted) override
    {
        const std::optional<qint32> record = recordOf(wanted);
        // The order can name a record beyond a short file: with 256 records, 255 is the last one
        // read and 256 counts as missing.
        if (!record || *record >= m_font.recordCount())
            return std::nullopt;
        GlyphBitmap dots = m_font.glyph(*record);
        // A code without a character is never a space, so its blank record counts as missing; a
        // blank record for U+3000 is a glyph.
        const bool space = wanted.character && QChar::isSpace(*wanted.character);
        if (dots.isBlank() && !space)
            return std::nullopt;
        return SourceGlyph{std::move(dots)};
    }

    bool findsByCode() const override { return m_sameCodes; }

private:
    std::optional<qint32> recordOf(const WantedGlyph &wanted)
    {
        // With the same codes no character is needed: the wanted code gives the record, or the
        // wanted record number is used as it stands.
        if (m_sameCodes)
            return m_order.hasCodes() ? m_order.recordOf(wanted.code) : std::optional<qint32>(wanted.record);
        if (!wanted.character)
            return std::nullopt;
        // Otherwise the character is converted to the file's own code first, and either step may
        // find nothing.
        if (m_order.hasCodes()) {
            const std::optional<quint16> code = m_converter.fromCodePoint(*wanted.character);
            return code ? m_order.recordOf(*code) : std::nullopt;
        }
        // Records by number: record n is byte n, ASCII's bytes.
        const char32_t character = *wanted.character;
        // 'A' (U+0041) gives record 65; U+00E9 gives none.
        return character >= 0x20 && character <= 0x7E ? std::optional<qint32>(qint32(character)) : std::nullopt;
    }

    RawFont m_font;
    CodeOrder m_order;
    CodeConverter m_converter;
    bool m_sameCodes;
};

NamedSource openHex(const SourceArgument &given, const SourceTarget &target)
{
    NamedSource source;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The digest is taken during the one read, since a pipe could not be read a second time.
    HexFont hex = readHexFile(given.path, target.hash ? &hash : nullptr);
    if (target.hash)
        source.sha256 = hash.result().toHex();
    if (hex.glyphs.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 holds no glyph lines of the form XXXX:<32 or 64 hex digits>")
                            .arg(given.path));
    source.name = QFileInfo(given.path).fileName();
    // The baseline stays within a low cell: 14 for a height of 16, 12 for a height of 12.
    source.baseline = qMin(kHexBaseline, target.height);
    source.skippedLines = hex.skippedLines;
    source.glyphs = std::make_unique<HexSource>(std::move(hex));
    return source;
}

// A FONTX2 font, by its magic: glyphs by code, at the top left of the
// cell, as FONTX2 stores them.
NamedSource openFontx(const SourceArgument &given, const SourceTarget &target)
{
    FontxFont font = readFontxFile(given.path);
    NamedSource source;
    if (target.hash)
        source.sha256 = sha256OfFile(given.path);
    // Taken before the font is moved into its source below.
    source.name = font.header.name.isEmpty() ? QFileInfo(given.path).fileName() : QString::fromLatin1(font.header.name);
    const QByteArray charset = target.order.encoding() ? charsetFor(*target.order.encoding(), target.charset) : target.charset;
    source.glyphs = std::make_unique<FontxSource>(std::move(font), charset);
    return source;
}

NamedSource openFreeType(const SourceArgument &given, const SourceTarget &target)
{
    // FONTX2 files arrive under the FreeType kind, so their header is tried first.
    if (readFontxHeader(given.path))
        return openFontx(given, target);
    std::unique_ptr<GlyphRenderer> renderer = GlyphRenderer::open(given.path, target.width, target.height, target.faceIndex);
    NamedSource source;
    // Only a manifest needs the hash; it costs a tenth of a whole build.
    if (target.hash)
        source.sha256 = sha256OfFile(given.path);
    if (!target.native && !renderer->hasUnicodeTable())
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 has no Unicode code table and none of a character set "
                                                    "iconv knows; build it with --native")
                            .arg(given.path));
    source.name = renderer->fontName();
    source.baseline = renderer->baseline();
    // The source keeps the pointer target.native, so that Encoding must outlive it.
    source.glyphs = std::make_unique<FreeTypeSource>(std::move(renderer), target.native);
    return source;
}

NamedSource openRaw(const SourceArgument &given, const SourceTarget &target)
{
    NamedSource source;
    // A file given no order of its own takes the target's, and is then found by code.
    const CodeOrder order = given.order.value_or(target.order);
    RawFont font = RawFont::read(given.path, given.layout);
    if (target.hash)
        source.sha256 = sha256OfFile(given.path);
    source.name = QFileInfo(given.path).fileName();
    source.glyphs = std::make_unique<RawCharacterSource>(std::move(font), order, target);
    return source;
}

} // namespace

NamedSource openNamedSource(const SourceArgument &given, const SourceTarget &target)
{
    NamedSource source;
    switch (given.kind) {
    case SourceKind::Hex: source = openHex(given, target); break;
    case SourceKind::Raw: source = openRaw(given, target); break;
    case SourceKind::FreeType: source = openFreeType(given, target); break;
    }
    // Set last, because each case above replaces the whole NamedSource.
    source.given = given;
    return source;
}

QByteArray sha256OfFile(const QString &path)
{
    FileReader file;
    QString reason;
    if (!file.open(nativeFileName(path), Devices::AreRefused, &reason))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (qint64 at = 0;;) {
        int error = 0;
        const qint64 got = file.readAt(at, chunk.data(), chunk.size(), &error);
        // A failure midway drops the partial digest; an empty file still gets a real one.
        if (error)
            return {};
        if (got == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), got));
        // Advancing by the bytes actually read leaves no gap after a short read.
        at += got;
    }
    return hash.result().toHex();
}
