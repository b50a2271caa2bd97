#include "convert.h"

#include "charset.h"
#include "encodings.h"
#include "safeoutput.h"

namespace {

// Whether records move by their characters rather than by position.
bool movesByCharacter(const ConvertOptions &options)
{
    const Encoding *from = options.fromOrder.encoding();
    const Encoding *to = options.toOrder.encoding();
    return from && to && charsetFor(*from, options.fromCharset) != charsetFor(*to, options.toCharset);
}

// Where glyphs go: the output record of an input record.
class Placement
{
public:
    explicit Placement(const ConvertOptions &options)
        : m_options(options),
          m_byCharacter(movesByCharacter(options)),
          m_fromConverter(options.fromOrder.encoding() ? charsetFor(*options.fromOrder.encoding(), options.fromCharset) : QByteArray()),
          m_toConverter(options.toOrder.encoding() ? charsetFor(*options.toOrder.encoding(), options.toCharset) : QByteArray())
    {
        if (options.firstCode)
            m_offset = options.fromOrder.recordOf(*options.firstCode).value_or(0);
    }

    QString error() const
    {
        if (!m_fromConverter.isValid() || !m_toConverter.isValid())
            return QStringLiteral("iconv does not know the character set \"%1\"")
                .arg(QString::fromLatin1(m_fromConverter.isValid() ? m_toConverter.charset() : m_fromConverter.charset()));
        if (m_options.firstCode && !m_options.fromOrder.recordOf(*m_options.firstCode))
            return QStringLiteral("--first-code %1 is not a %2 code")
                .arg(codeText(*m_options.firstCode), m_options.fromOrder.name());
        return {};
    }

    // Records in the output before any glyph is placed.
    qint32 initialRecords() const
    {
        return m_byCharacter ? *m_options.toOrder.recordCount() : 0;
    }

    std::optional<qint32> target(qint32 inputRecord)
    {
        const qint64 position = qint64(inputRecord) - m_options.first + m_offset;
        if (!m_byCharacter)
            return position <= INT_MAX ? std::optional<qint32>(qint32(position)) : std::nullopt;
        const std::optional<quint16> code = m_options.fromOrder.codeAt(qint32(inputRecord + m_offset));
        const std::optional<char32_t> character =
            code ? m_fromConverter.toCodePoint(*code >> 8, *code & 0xFF) : std::nullopt;
        const std::optional<quint16> targetCode =
            character ? m_toConverter.fromCodePoint(*character) : std::nullopt;
        return targetCode ? m_options.toOrder.recordOf(*targetCode) : std::nullopt;
    }

private:
    const ConvertOptions &m_options;
    bool m_byCharacter;
    CodeConverter m_fromConverter;
    CodeConverter m_toConverter;
    qint32 m_offset = 0;
};

} // namespace

ConvertedFont convertFont(const RawFont &input, const ConvertOptions &options)
{
    ConvertedFont font;
    Placement placement(options);
    font.error = placement.error();
    if (!font.error.isEmpty())
        return font;

    const qsizetype size = options.to.recordSize();
    const QByteArray blank = packGlyph(GlyphBitmap(), options.to);
    QList<bool> filled;
    auto grow = [&](qint32 records) {
        if (records <= font.records)
            return;
        font.data.reserve(qsizetype(records) * size);
        for (qint32 r = font.records; r < records; ++r)
            font.data += blank;
        filled.resize(records);
        font.records = records;
    };
    grow(placement.initialRecords());

    const bool crops = options.to.width < options.from.width || options.to.height < options.from.height;
    const qint32 first = qMax(options.first, 0);
    const qint32 end = qint32(qMin<qint64>(qint64(first) + options.count.value_or(INT_MAX), input.recordCount()));
    for (qint32 record = first; record < end; ++record) {
        const GlyphBitmap glyph = input.glyph(record);
        const std::optional<qint32> target = placement.target(record);
        if (!target || (placement.initialRecords() > 0 && filled.value(*target))) {
            font.dropped += glyph.isBlank() ? 0 : 1;
            continue;
        }
        const GlyphBitmap cell = glyph.resized(options.to.width, options.to.height);
        if (crops && cell.resized(glyph.width(), glyph.height()) != glyph)
            ++font.clipped;
        grow(*target + 1);
        filled[*target] = true;
        if (!cell.isBlank()) {
            font.data.replace(qsizetype(*target) * size, size, packGlyph(cell, options.to));
            ++font.placed;
        }
    }
    return font;
}

ConvertedFont runConvert(const ConvertOptions &options)
{
    ConvertedFont font;
    font.error = checkOutputPath(options.outputPath, {options.inputPath});
    if (!font.error.isEmpty())
        return font;
    const std::optional<RawFont> input = RawFont::read(options.inputPath, options.from, &font.error, options.first,
                                                            options.skipBytes);
    if (!input)
        return font;
    font = convertFont(*input, options);
    if (!font.error.isEmpty())
        return font;
    QByteArray output = font.data;
    if (options.format == OutputFormat::CArray) {
        CodeConverter converter(options.toOrder.encoding() ? charsetFor(*options.toOrder.encoding(), options.toCharset)
                                                           : QByteArray());
        output = fontAsCArray(font.data, options.to, options.toOrder, converter, options.outputPath,
                              QStringLiteral("%1, %2 order").arg(layoutDescription(options.to), options.toOrder.name()));
    }
    font.error = writeOutputFile(options.outputPath, output, {options.inputPath});
    return font;
}

QString convertSummary(const ConvertOptions &options, const ConvertedFont &font)
{
    return QStringLiteral("%1: %2 records of %3 bytes (%4, %5 order), %6 glyphs placed, %7 dropped, %8 clipped")
        .arg(options.outputPath)
        .arg(font.records)
        .arg(options.to.recordSize())
        .arg(layoutDescription(options.to), options.toOrder.name())
        .arg(font.placed)
        .arg(font.dropped)
        .arg(font.clipped);
}
