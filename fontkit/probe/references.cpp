#include "probe/references.h"

#include "model/charset.h"
#include "encodings.h"
#include "glyphposition.h"
#include "model/toolerror.h"
#include "probe/probe.h"
#include "probe/probescore.h"
#include "sources/glyphrenderer.h"

#include <QFileInfo>

#include <algorithm>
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

// Points spread over each code table: a telling character is looked for
// from each.
constexpr int kSpreadPoints = 28;
// How far past a point a telling character is looked for.
constexpr qint32 kSpreadSearch = 200;

// Characters whose glyphs say much: ideographs, kana, Hangul, full-width
// and Greek or Cyrillic capital letters.
bool isTelling(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3041 && c <= 0x30FA) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0x0391 && c <= 0x03A9) || (c >= 0x0410 && c <= 0x042F);
}

// UNICODE's table is code points; spread over the scripts a CJK font has.
constexpr char32_t kUnicodeSpread[] = {
    U'あ', U'ア', U'カ', U'가', U'한', U'Ж', U'Ф', U'Σ', U'Ω',
    0x4E59, 0x5200, 0x5600, 0x5A01, 0x5E73, 0x6200, 0x6625, 0x6A02, 0x6E05, 0x7206,
    0x7530, 0x7A0B, 0x7E41, 0x8239, 0x8679, 0x8A00, 0x8EAB, 0x9280, 0x9678, 0x9AA8,
};

std::array<qint32, kProbedOrders> noOrdinals()
{
    std::array<qint32, kProbedOrders> none;
    none.fill(-1);
    return none;
}

// The code converter of each encoding's order, opened once; none for
// UNICODE, whose codes are the characters, and for record numbers.
class OrderConverters
{
public:
    OrderConverters()
    {
        for (const CodeOrder &order : probedOrders()) {
            const Encoding *encoding = order.encoding();
            m_converters[placeOf(order)] = encoding && encoding->charset
                ? std::make_unique<CodeConverter>(charsetFor(*encoding))
                : nullptr;
        }
    }

    CodeConverter *of(const CodeOrder &order) const
    {
        CodeConverter *converter = m_converters[placeOf(order)].get();
        return converter && converter->isValid() ? converter : nullptr;
    }

private:
    std::array<std::unique_ptr<CodeConverter>, kProbedOrders> m_converters;
};

const OrderConverters &orderConverters()
{
    static const OrderConverters converters;
    return converters;
}

class Builder
{
public:
    void add(char32_t character)
    {
        if (std::any_of(m_list.begin(), m_list.end(), [&](const ReferenceCharacter &r) { return r.character == character; }))
            return;
        ReferenceCharacter reference{character, noOrdinals()};
        for (const CodeOrder &order : probedOrders())
            reference.ordinals[placeOf(order)] = ordinalIn(order, character);
        m_list.push_back(reference);
    }

    // The first telling character at or after each spread point of a table.
    void addSpread(const CodeOrder &order)
    {
        if (!orderConverters().of(order))
            return;
        const qint32 count = *order.recordCount();
        for (int point = 0; point < kSpreadPoints; ++point) {
            const qint32 from = count * point / kSpreadPoints;
            for (qint32 ordinal = from; ordinal < qMin(count, from + kSpreadSearch); ++ordinal) {
                const std::optional<char32_t> c = characterOfOrdinal(order, ordinal);
                if (c && isTelling(*c)) {
                    add(*c);
                    break;
                }
            }
        }
    }

    std::vector<ReferenceCharacter> take() { return std::move(m_list); }

private:
    static qint32 ordinalIn(const CodeOrder &order, char32_t character)
    {
        const Encoding *encoding = order.encoding();
        if (!encoding)
            return character < kSingleByteCodes ? qint32(character) : -1;
        if (!encoding->charset)
            return character <= 0xFFFF ? qint32(character) : -1;
        CodeConverter *converter = orderConverters().of(order);
        if (!converter)
            return -1;
        const std::optional<quint16> code = converter->fromCodePoint(character);
        if (!code || *code < 0x100)
            return -1;
        return order.recordOf(*code).value_or(-1);
    }

    std::vector<ReferenceCharacter> m_list;
};

std::vector<ReferenceCharacter> makeReferenceCharacters()
{
    Builder builder;
    for (char32_t c : kHanzi)
        builder.add(c);
    for (char32_t c : kLatin)
        builder.add(c);
    for (char32_t c : kUnicodeSpread)
        builder.add(c);
    for (const CodeOrder &order : probedOrders())
        builder.addSpread(order);
    return builder.take();
}

// CJK fonts that Debian's font packages put here, best first.
const char *const kReferenceFontPaths[] = {
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
    "/usr/share/fonts/opentype/unifont/unifont.otf",
};

// One renderer per cell size, opened when first asked for.
GlyphSource rendererSource(const QString &path)
{
    auto renderers = std::make_shared<std::map<std::pair<int, int>, std::unique_ptr<GlyphRenderer>>>();
    return [path, renderers](char32_t character, int width, int height) -> std::optional<GlyphBitmap> {
        std::unique_ptr<GlyphRenderer> &renderer = (*renderers)[{width, height}];
        if (!renderer) {
            try {
                renderer = GlyphRenderer::open(path, width, height);
            } catch (const ToolError &) {
                return std::nullopt;  // no cell of this size: compared with nothing
            }
        }
        return renderer->render(character);
    };
}

quint64 cacheKey(char32_t character, int width, int height)
{
    return quint64(character) << 16 | quint64(width & 0xFF) << 8 | quint64(height & 0xFF);
}

} // namespace

std::span<const CodeOrder> probedOrders()
{
    static const std::vector<CodeOrder> orders = [] {
        std::vector<CodeOrder> all;
        for (const Encoding &encoding : encodings())
            all.push_back(CodeOrder::ofEncoding(encoding));
        all.push_back(CodeOrder::byRecordNumber());
        return all;
    }();
    return orders;
}

size_t placeOf(const CodeOrder &order)
{
    const std::span<const Encoding> table = encodings();
    const Encoding *encoding = order.encoding();
    return encoding ? size_t(encoding - table.data()) : table.size();
}

CodeOrder orderOf(const Encoding *encoding)
{
    return encoding ? CodeOrder::ofEncoding(*encoding) : CodeOrder::byRecordNumber();
}

std::optional<char32_t> characterOfOrdinal(const CodeOrder &order, qint64 ordinal)
{
    const Encoding *encoding = order.encoding();
    if (ordinal < 0)
        return std::nullopt;
    if (!encoding)
        return ordinal < kSingleByteCodes ? std::optional<char32_t>(char32_t(ordinal)) : std::nullopt;
    if (!encoding->charset)
        return ordinal <= 0x10FFFF ? std::optional<char32_t>(char32_t(ordinal)) : std::nullopt;
    const std::optional<quint16> code = order.codeAt(qint32(qMin<qint64>(ordinal, INT32_MAX)));
    CodeConverter *converter = orderConverters().of(order);
    if (!code || !converter)
        return std::nullopt;
    return converter->toCodePoint(*code >> 8, *code & 0xFF);
}

const std::vector<ReferenceCharacter> &referenceCharacters()
{
    static const std::vector<ReferenceCharacter> characters = makeReferenceCharacters();
    return characters;
}

const std::vector<int> &charactersOfOrder(const CodeOrder &order)
{
    static const std::array<std::vector<int>, kProbedOrders> byOrder = [] {
        std::array<std::vector<int>, kProbedOrders> lists;
        const std::vector<ReferenceCharacter> &all = referenceCharacters();
        for (size_t place = 0; place < kProbedOrders; ++place) {
            for (size_t i = 0; i < all.size(); ++i) {
                if (all[i].ordinals[place] >= 0)
                    lists[place].push_back(int(i));
            }
        }
        return lists;
    }();
    return byOrder[placeOf(order)];
}

ReferenceGlyphs::ReferenceGlyphs(ReferenceFont font) : m_font(std::move(font)) {}
ReferenceGlyphs::~ReferenceGlyphs() = default;

const ComparableGlyph &ReferenceGlyphs::glyph(char32_t character, int width, int height)
{
    const quint64 key = cacheKey(character, width, height);
    auto found = m_drawn.find(key);
    if (found == m_drawn.end()) {
        const std::optional<GlyphBitmap> drawn = m_font.draw(character, width, height);
        auto glyph = std::make_unique<ComparableGlyph>(drawn ? DotRows::fromBitmap(*drawn) : DotRows(width, height));
        found = m_drawn.emplace(key, std::move(glyph)).first;
    }
    return *found->second;
}

ReferenceFont openReferenceFont(const QString &path)
{
    // Opened once here to know it can be; the cells are opened as needed.
    GlyphRenderer::open(path, 16, 16);
    return ReferenceFont{QFileInfo(path).fileName(), rendererSource(path)};
}

std::optional<ReferenceFont> findReferenceFont()
{
    for (const char *path : kReferenceFontPaths) {
        try {
            return openReferenceFont(QString::fromLatin1(path));
        } catch (const ToolError &) {
            // not on this machine: the next one
        }
    }
    return std::nullopt;
}
