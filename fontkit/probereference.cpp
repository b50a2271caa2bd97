#include "probereference.h"

#include "model/charset.h"
#include "encodings.h"
#include "model/glyphbitmap.h"
#include "glyphposition.h"
#include "sources/glyphrenderer.h"

#include <QFileInfo>

#include <map>
#include <memory>
#include <utility>

namespace {

// Hanzi and kanji of few, bold strokes, in every CJK character set: their
// glyphs differ from each other at any size, and several (一 二 三 上 下)
// change when turned or mirrored, which gives a wrong scan away.
constexpr char32_t kHanzi[] = {
    U'一', U'二', U'三', U'十', U'口', U'田', U'中', U'人', U'大', U'上',
    U'下', U'工', U'王', U'日', U'月', U'山', U'土', U'木', U'了', U'子',
};

// Letters and digits that are not their own mirror image, so a reversed
// bit order shows.
constexpr char32_t kLatin[] = {
    U'B', U'C', U'D', U'E', U'F', U'G', U'J', U'K', U'L', U'N',
    U'P', U'R', U'S', U'Z', U'b', U'd', U'h', U'k', U'2', U'4',
};

// CJK fonts that Debian's font packages put here, best first.
const char *const kReferenceFontPaths[] = {
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
    "/usr/share/fonts/opentype/unifont/unifont.otf",
};

void addIfInRun(std::vector<ReferenceSample> &samples, const RecordRun &run,
                qint32 encodingRecord, char32_t character)
{
    const qint32 record = encodingRecord - run.firstRecord();
    if (record >= 0 && record < run.count)
        samples.push_back({record, character});
}

std::vector<ReferenceSample> encodedSamples(const RecordRun &run)
{
    std::vector<ReferenceSample> samples;
    CodeConverter converter(charsetFor(*run.encoding));
    if (!converter.isValid())
        return samples;
    for (char32_t character : kHanzi) {
        if (const std::optional<quint16> code = converter.fromCodePoint(character))
            addIfInRun(samples, run, glyphIndex(*run.encoding, *code >> 8, *code & 0xFF), character);
    }
    return samples;
}

// Codes that are code points: hanzi and Latin alike.
std::vector<ReferenceSample> codePointSamples(const RecordRun &run, bool withHanzi)
{
    std::vector<ReferenceSample> samples;
    if (withHanzi) {
        for (char32_t character : kHanzi)
            addIfInRun(samples, run, qint32(character), character);
    }
    for (char32_t character : kLatin)
        addIfInRun(samples, run, qint32(character) - run.firstCode, character);
    return samples;
}

// One renderer per cell size, opened when first asked for.
GlyphSource rendererSource(const QString &path)
{
    auto renderers = std::make_shared<std::map<std::pair<int, int>, std::unique_ptr<GlyphRenderer>>>();
    return [path, renderers](char32_t character, int width, int height) -> std::optional<GlyphBitmap> {
        std::unique_ptr<GlyphRenderer> &renderer = (*renderers)[{width, height}];
        if (!renderer) {
            QString error;
            renderer = GlyphRenderer::open(path, width, height, &error);
        }
        if (!renderer)
            return std::nullopt;
        return renderer->render(character);
    };
}

quint64 cacheKey(char32_t character, int width, int height)
{
    return quint64(character) << 16 | quint64(width & 0xFF) << 8 | quint64(height & 0xFF);
}

} // namespace

std::vector<ReferenceSample> referenceSamples(const RecordRun &run)
{
    if (!run.encoding)
        return codePointSamples(run, false);
    if (!run.encoding->charset)
        return codePointSamples(run, true);
    return encodedSamples(run);
}

ReferenceGlyphs::ReferenceGlyphs(ReferenceFont font) : m_font(std::move(font)) {}

const ComparableGlyph &ReferenceGlyphs::glyph(char32_t character, int width, int height)
{
    const quint64 key = cacheKey(character, width, height);
    auto found = m_drawn.find(key);
    if (found == m_drawn.end()) {
        const std::optional<GlyphBitmap> drawn = m_font.draw(character, width, height);
        found = m_drawn.emplace(key, drawn ? ComparableGlyph(DotRows::fromBitmap(*drawn))
                                           : ComparableGlyph(DotRows(width, height))).first;
    }
    return found->second;
}

std::optional<ReferenceFont> openReferenceFont(const QString &path, QString *error)
{
    // Opened once here to know it can be; the cells are opened as needed.
    if (!GlyphRenderer::open(path, 16, 16, error))
        return std::nullopt;
    return ReferenceFont{QFileInfo(path).fileName(), rendererSource(path)};
}

std::optional<ReferenceFont> findReferenceFont()
{
    for (const char *path : kReferenceFontPaths) {
        QString error;
        if (std::optional<ReferenceFont> font = openReferenceFont(QString::fromLatin1(path), &error))
            return font;
    }
    return std::nullopt;
}
