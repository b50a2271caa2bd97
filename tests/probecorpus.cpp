/*
 * Builds synthetic font files in memory from the machine's own fonts. A description is first
 * turned into a list of characters, one per record; those are drawn as bitmaps, packed into the
 * record layout and set between a header and a trailer. Packs join several such files, with 0xFF
 * filling the gaps. The record count comes from the same character list as the glyphs, so the two
 * agree. The parsed Unifont and a small cache of drawn glyphs are static and shared between calls.
 */
#include "probecorpus.h"

#include "model/charset.h"
#include "model/toolerror.h"
#include "probe/references.h"
#include "glyphposition.h"
#include "sources/glyphrenderer.h"
#include "sources/hexfont.h"

#include <QFile>
#include <QRandomGenerator>

#include <map>
#include <memory>

namespace {

const HexFont &unifont()
{
    // Parsed on the first call and kept for the life of the process.
    static const HexFont font = readHexFile(QStringLiteral(QUORVANE_UNIFONT_HEX));
    return font;
}

qint32 ordinalOfCode(const Encoding &encoding, int code)
{
    // The high byte is the lead and the low byte the trail: 0xB0A1 is looked up as B0, A1.
    return glyphIndex(encoding, code >> 8, code & 0xFF);
}

qint32 tableEnd(const CorpusFont &font)
{
    const Encoding *encoding = encodingOf(font);
    return encoding ? encoding->recordCount() : 0x100;
}

// Vendor glyphs past the table's end: CJK extension A, which no table
// here holds, so they stand for nothing the probe looks for.
constexpr char32_t kVendorGlyphs = 0x3400;

// The character of each record of the file, 0 where there is none.
std::vector<char32_t> charactersOf(const CorpusFont &font)
{
    std::vector<char32_t> characters;
    const Encoding *encoding = encodingOf(font);
    const qint32 first = firstOrdinalOf(font);
    // Counted in table positions before the left-out zone is skipped, so a zone inside the range
    // makes the file shorter than count.
    const qint32 count = font.count > 0 ? font.count : tableEnd(font) - first;
    const auto [skipFrom, skipTo] = leftOutOrdinals(font);
    std::unique_ptr<CodeConverter> converter;
    if (encoding && encoding->charset)
        converter = std::make_unique<CodeConverter>(charsetFor(*encoding));
    for (qint32 ordinal = first; ordinal < first + count; ++ordinal) {
        if (ordinal >= skipFrom && ordinal < skipTo)
            continue;
        if (ordinal >= tableEnd(font)) {
            characters.push_back(kVendorGlyphs + char32_t(ordinal - tableEnd(font)));
        } else if (!converter) {
            characters.push_back(char32_t(ordinal));
        } else {
            // The inverse of ordinalOfCode(): with 94 codes a lead starting at A1A1, ordinal 1410
            // is lead 15, trail 0, which is B0A1.
            const int lead = encoding->lead.byteAt(ordinal / encoding->recordsPerLead());
            const int trail = encoding->trail.byteAt(ordinal % encoding->recordsPerLead());
            // A code with no character still takes a record; dropping it would shift every later
            // glyph.
            characters.push_back(converter->toCodePoint(lead, trail).value_or(0));
        }
    }
    return characters;
}

// Null stands for Unifont, which drawn() reads from its table instead. A font that can't be opened
// ends the test program.
std::unique_ptr<GlyphRenderer> rendererOf(const Source &source, int width, int height)
{
    if (source == kUnifont)
        return nullptr;
    try {
        return GlyphRenderer::open(source, width, height);
    } catch (const ToolError &failure) {
        qFatal("%s", qPrintable(failure.message()));
    }
}

GlyphBitmap drawn(GlyphRenderer *renderer, char32_t character, int width, int height)
{
    if (character == 0)
        return GlyphBitmap(width, height);
    if (renderer)
        return renderer->render(character);
    // A character Unifont lacks becomes a blank cell.
    return unifont().glyphs.value(character, GlyphBitmap(width, height)).resized(width, height);
}

// Glyphs of every record, drawn once per font, size and run and then
// packed into each layout.
const std::vector<GlyphBitmap> &glyphsOf(const CorpusFont &font)
{
    static std::map<QString, std::vector<GlyphBitmap>> cache;
    // Holds what changes the drawn bitmaps. Header and trailer sizes are left out, so fonts that
    // differ only there share an entry.
    const QString key = QStringLiteral("%1 %2 %3 %4 %5x%6 %7-%8 %9 %10")
                            .arg(font.source, font.encoding)
                            .arg(font.firstCode)
                            .arg(font.count)
                            .arg(font.layout.width)
                            .arg(font.layout.height)
                            .arg(font.leftOut.first)
                            .arg(font.leftOut.last)
                            .arg(font.symbolsFrom.value_or(QStringLiteral("-")))
                            .arg(font.designHeight);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const int width = font.layout.width;
    const int height = font.designHeight > 0 ? font.designHeight : font.layout.height;
    const std::unique_ptr<GlyphRenderer> renderer = rendererOf(font.source, width, height);
    const std::unique_ptr<GlyphRenderer> symbols = font.symbolsFrom ? rendererOf(*font.symbolsFrom, width, height) : nullptr;
    std::vector<GlyphBitmap> glyphs;
    for (char32_t character : charactersOf(font)) {
        // When the symbols come from Unifont, the symbols pointer is null too, and drawn() handles
        // it the same way.
        const bool otherFont = font.symbolsFrom && !isIdeograph(character);
        const GlyphBitmap glyph = drawn(otherFont ? symbols.get() : renderer.get(), character, width, height);
        glyphs.push_back(glyph.resized(width, font.layout.height));
    }
    // Clearing ends the life of references returned earlier, so a caller must finish with its
    // glyphs before asking for another font's.
    if (cache.size() > 8)
        cache.clear();
    return cache.emplace(key, std::move(glyphs)).first->second;
}

// A header as files have them: a name, a version, then numbers.
QByteArray header(int bytes)
{
    // The length is given because the literal holds a zero byte. Sizes under 8 cut this start
    // short, and 0 gives no header.
    QByteArray header("QVFONT\x01\x00", 8);
    for (int i = 0; header.size() < bytes; ++i)
        header.append(char(i * 37 + 11));
    return header.left(bytes);
}

// Stray bytes at the end: an end-of-file mark, then what a tool left.
QByteArray trailer(int bytes)
{
    // Three bytes come out as 1A 5A 47; 0 gives none.
    QByteArray trailer("\x1a", 1);
    for (int i = 0; trailer.size() < bytes; ++i)
        trailer.append(char(0x5A ^ (i * 29)));
    return trailer.left(bytes);
}

} // namespace

const Encoding *encodingOf(const CorpusFont &font)
{
    return font.encoding.isEmpty() ? nullptr : findEncoding(font.encoding);
}

qint32 firstOrdinalOf(const CorpusFont &font)
{
    const Encoding *encoding = encodingOf(font);
    return encoding ? ordinalOfCode(*encoding, font.firstCode) : font.firstCode;
}

// The pair is half open, hence the + 1: B0A1 to B0FE, in a table of 94 codes a lead from A1A1,
// gives {1410, 1504}. Single-byte fonts get the empty range, which skips nothing.
std::pair<qint32, qint32> leftOutOrdinals(const CorpusFont &font)
{
    const Encoding *encoding = encodingOf(font);
    if (!encoding || font.leftOut.last == 0)
        return {0, 0};
    return {ordinalOfCode(*encoding, font.leftOut.first), ordinalOfCode(*encoding, font.leftOut.last) + 1};
}

qint32 recordsOf(const CorpusFont &font)
{
    return qint32(charactersOf(font).size());
}

QByteArray makeFont(const CorpusFont &font)
{
    QByteArray data = header(font.headerBytes);
    for (const GlyphBitmap &glyph : glyphsOf(font))
        data += packGlyph(glyph, font.layout);
    return data + trailer(font.trailerBytes);
}

std::vector<qint64> partOffsets(const Pack &pack)
{
    std::vector<qint64> offsets;
    qint64 end = 0;
    for (const PackPart &part : pack) {
        // An explicit offset also moves the end from which a following -1 part is placed.
        const qint64 at = part.at >= 0 ? part.at : end;
        offsets.push_back(at);
        end = at + makeFont(part.font).size();
    }
    return offsets;
}

QByteArray makePack(const Pack &pack)
{
    QByteArray data;
    const std::vector<qint64> offsets = partOffsets(pack);
    for (size_t i = 0; i < pack.size(); ++i) {
        // Fills up to the part's start: after 100 bytes, a part at 256 gets 156 bytes of 0xFF, and
        // one placed right behind gets none. Parts must be listed in file order without
        // overlapping.
        data.append(QByteArray(offsets[i] - data.size(), char(0xFF)));
        data += makeFont(pack[i].font);
    }
    return data;
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    // The fixed seed makes the bytes repeatable from run to run.
    QRandomGenerator random(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (char &byte : data)
        byte = char(random.bounded(256));
    return data;
}
