#include "probecorpus.h"

#include "model/charset.h"
#include "model/codeorder.h"
#include "encodings.h"
#include "sources/glyphrenderer.h"
#include "sources/hexfont.h"

#include <QFile>
#include <QRandomGenerator>

#include <map>
#include <memory>

namespace {

const HexFont &unifont()
{
    static const HexFont font = [] {
        QFile file(QStringLiteral(QUORVANE_UNIFONT_HEX));
        file.open(QIODevice::ReadOnly);
        return readHexFont(file);
    }();
    return font;
}

qint32 firstRecordOf(const CorpusFont &font)
{
    const Encoding *encoding = encodingOf(font);
    if (!encoding)
        return 0;
    return CodeOrder::ofEncoding(*encoding).recordOf(quint16(font.firstCode)).value_or(0);
}

// The character of each record of the file, 0 where there is none.
std::vector<char32_t> charactersOf(const CorpusFont &font)
{
    std::vector<char32_t> characters;
    const Encoding *encoding = encodingOf(font);
    const qint32 first = firstRecordOf(font);
    const qint32 count = countOf(font);
    if (!encoding) {
        for (qint32 record = 0; record < count; ++record)
            characters.push_back(char32_t(font.firstCode + record));
        return characters;
    }
    CodeConverter converter(charsetFor(*encoding));
    const CodeOrder order = CodeOrder::ofEncoding(*encoding);
    for (qint32 record = first; record < first + count; ++record) {
        const std::optional<quint16> code = order.codeAt(record);
        const std::optional<char32_t> character = code ? converter.toCodePoint(*code >> 8, *code & 0xFF)
                                                       : std::nullopt;
        characters.push_back(character.value_or(0));
    }
    return characters;
}

// Glyphs of every record, drawn once per font, size and run and then
// packed into each layout.
const std::vector<GlyphBitmap> &glyphsOf(const CorpusFont &font)
{
    static std::map<QString, std::vector<GlyphBitmap>> drawn;
    const QString key = QStringLiteral("%1 %2 %3 %4 %5x%6")
                            .arg(font.source).arg(font.encoding).arg(font.firstCode)
                            .arg(font.count).arg(font.layout.width).arg(font.layout.height);
    auto found = drawn.find(key);
    if (found != drawn.end())
        return found->second;
    std::vector<GlyphBitmap> glyphs;
    const int width = font.layout.width;
    const int height = font.layout.height;
    std::unique_ptr<GlyphRenderer> renderer;
    if (font.source != kUnifont) {
        QString error;
        renderer = GlyphRenderer::open(font.source, width, height, &error);
        if (!renderer)
            qFatal("%s", qPrintable(error));
    }
    for (char32_t character : charactersOf(font)) {
        if (character == 0)
            glyphs.push_back(GlyphBitmap(width, height));
        else if (renderer)
            glyphs.push_back(renderer->render(character));
        else
            glyphs.push_back(unifont().glyphs.value(character, GlyphBitmap(width, height)).resized(width, height));
    }
    return drawn.emplace(key, std::move(glyphs)).first->second;
}

QByteArray header(int bytes)
{
    QByteArray header("QVFONT");
    for (int i = 0; header.size() < bytes; ++i)
        header.append(char(i * 37 + 11));
    return header.left(bytes);
}

} // namespace

const Encoding *encodingOf(const CorpusFont &font)
{
    return font.encoding.isEmpty() ? nullptr : findEncoding(font.encoding);
}

qint32 countOf(const CorpusFont &font)
{
    const Encoding *encoding = encodingOf(font);
    return font.count > 0 ? font.count : encoding->recordCount() - firstRecordOf(font);
}

QByteArray makeFont(const CorpusFont &font)
{
    QByteArray data = header(font.headerBytes);
    for (const GlyphBitmap &glyph : glyphsOf(font))
        data += packGlyph(glyph, font.layout);
    return data;
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (char &byte : data)
        byte = char(random.bounded(256));
    return data;
}
