// Reading a PSF font's header and the extent of its Unicode table from any
// bytes.
//
// Invariants: bytes without the magic are no PSF font; with it, the header
// is read, or refused with a ToolError that names the file as a broken PSF
// font (nothing else escapes); a header read has a cell of 1 to 256 dots
// each way whose rows fill its glyphs exactly, glyphs and table inside the
// file, at most as many mapped glyphs as glyphs, the letter A on one of
// them; and a reader that hands the table over a few bytes at a time finds
// the same font.

#include "fuzzsupport.h"

#include "model/toolerror.h"
#include "sources/psfheader.h"

namespace {

// The header of `bytes`, read through `read`; nothing when refused.
std::optional<PsfHeader> parsed(const QByteArray &bytes, const PsfReader &read)
{
    try {
        return parsePsfHeader(bytes, bytes.size(), read, QStringLiteral("fuzz.psf"));
    } catch (const ToolError &error) {
        FUZZ_CHECK(error.message().startsWith(QStringLiteral("fuzz.psf is a broken PSF ")));
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!hasPsfMagic(bytes))
        return 0;
    const auto whole = [&bytes](qint64 offset, qint64 length) { return bytes.mid(offset, length); };
    const auto stingy = [&bytes](qint64 offset, qint64 length) { return bytes.mid(offset, qMin<qint64>(length, 3)); };
    const std::optional<PsfHeader> header = parsed(bytes, whole);
    const std::optional<PsfHeader> again = parsed(bytes, stingy);
    FUZZ_CHECK(header.has_value() == again.has_value());
    if (!header)
        return 0;
    FUZZ_CHECK(header->width >= 1 && header->width <= 256 && header->height >= 1 && header->height <= 256);
    FUZZ_CHECK(header->glyphSize == qint64((header->width + 7) / 8) * header->height);
    FUZZ_CHECK(header->glyphCount >= 1 && header->headerSize >= 4);
    FUZZ_CHECK(header->glyphsEnd() <= header->end && header->end <= bytes.size());
    FUZZ_CHECK(header->hasUnicodeTable || header->end == header->glyphsEnd());
    FUZZ_CHECK(header->mappedGlyphs <= header->glyphCount);
    FUZZ_CHECK(!header->letterGlyph || (*header->letterGlyph >= 0 && *header->letterGlyph < header->glyphCount));
    FUZZ_CHECK(again->end == header->end && again->mappedGlyphs == header->mappedGlyphs
               && again->letterGlyph == header->letterGlyph && again->glyphCount == header->glyphCount);
    return 0;
}
