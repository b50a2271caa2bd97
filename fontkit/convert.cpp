#include "convert.h"

#include "charset.h"
#include "encodings.h"
#include "fontoutput.h"
#include "safeoutput.h"

#include <QFileInfo>

#include <algorithm>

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

    // Whether every record stays where it is.
    bool keepsPlaces() const { return !m_byCharacter && m_offset == 0 && m_options.first == 0; }

    // When records keep their order, the output records up to input
    // record `last`; nothing when they move by character.
    std::optional<qint32> recordsPlacedInOrder(qint32 last)
    {
        const std::optional<qint32> position = m_byCharacter ? std::nullopt : target(last);
        return position ? std::optional<qint32>(*position + 1) : std::nullopt;
    }

    // The reverse for a subset: the input record that holds the glyph of
    // output code `code`, or nothing when the input's range has none.
    std::optional<qint32> source(quint16 code)
    {
        std::optional<quint16> fromCode = code;
        if (m_byCharacter) {
            const std::optional<char32_t> character = m_toConverter.toCodePoint(code >> 8, code & 0xFF);
            fromCode = character ? m_fromConverter.fromCodePoint(*character) : std::nullopt;
        }
        const std::optional<qint32> position = fromCode ? m_options.fromOrder.recordOf(*fromCode) : std::nullopt;
        if (!position || *position < m_offset)
            return std::nullopt;
        const qint64 record = qint64(*position) - m_offset;
        const qint64 end = qint64(m_options.first) + m_options.count.value_or(INT_MAX);
        return record >= m_options.first && record < end ? std::optional<qint32>(qint32(record)) : std::nullopt;
    }

    CodeConverter &toConverter() { return m_toConverter; }

private:
    const ConvertOptions &m_options;
    bool m_byCharacter;
    CodeConverter m_fromConverter;
    CodeConverter m_toConverter;
    qint32 m_offset = 0;
};

// Moves input records into output records of another layout and cell.
class RecordTransfer
{
public:
    RecordTransfer(const RawFont &input, const ConvertOptions &options)
        : m_input(input),
          m_to(options.to),
          m_crops(options.to.width < options.from.width || options.to.height < options.from.height),
          // The same layout with no spare bits, whose stray values unpacking
          // would clear: the bytes are the glyph.
          m_copies(options.from == options.to
                   && options.to.recordSize() * 8 == qint64(options.to.width) * options.to.height),
          m_blank(packGlyph(GlyphBitmap(), options.from))
    {
    }

    bool hasDots(qint32 record) const
    {
        const QByteArrayView bytes = m_input.record(record);
        return copiable(bytes) ? bytes != QByteArrayView(m_blank) : !m_input.glyph(record).isBlank();
    }

    // Writes the record's glyph into `target`, a blank output record; true
    // when it has dots. A glyph that loses dots to a smaller cell counts
    // in `clipped`.
    bool put(qint32 record, char *target, int *clipped) const
    {
        const QByteArrayView bytes = m_input.record(record);
        if (copiable(bytes)) {
            std::copy(bytes.begin(), bytes.end(), target);
            return bytes != QByteArrayView(m_blank);
        }
        const GlyphBitmap glyph = m_input.glyph(record);
        const GlyphBitmap cell = glyph.resized(m_to.width, m_to.height);
        if (m_crops && cell.resized(glyph.width(), glyph.height()) != glyph)
            ++*clipped;
        if (cell.isBlank())
            return false;
        packGlyphInto(cell, m_to, target);
        return true;
    }

    // Whether every record of `input` is copied as it is (none is cut short).
    bool copiesWhole(const RawFont &input) const
    {
        return m_copies && input.bytes().size() == qsizetype(input.recordCount()) * m_blank.size();
    }

private:
    // A record cut short at the end of the file is unpacked, its missing
    // bytes blank.
    bool copiable(QByteArrayView bytes) const { return m_copies && bytes.size() == m_blank.size(); }

    const RawFont &m_input;
    RecordLayout m_to;
    bool m_crops;
    bool m_copies;
    QByteArray m_blank;
};

} // namespace

namespace {

// Every input record of the range to its place in the output.
void placeInOrder(ConvertedFont &font, Placement &placement, const RecordTransfer &transfer,
                  const RawFont &input, const ConvertOptions &options)
{
    const qsizetype size = options.to.recordSize();
    const QByteArray blank = packGlyph(GlyphBitmap(), options.to);
    QList<bool> filled;
    auto grow = [&](qint32 records) {
        if (records <= font.records)
            return;
        // Room for twice as many records at a time: a record at a time
        // would move the whole font each time.
        if (qsizetype(records) * size > font.data.capacity())
            font.data.reserve(qMax(qsizetype(records), 2 * qsizetype(font.records)) * size);
        font.data += blank.repeated(records - font.records);
        filled.resize(records);
        font.records = records;
    };
    grow(placement.initialRecords());

    const qint32 first = qMax(options.first, 0);
    const qint32 end = qint32(qMin<qint64>(qint64(first) + options.count.value_or(INT_MAX), input.recordCount()));
    if (first == 0 && end == input.recordCount() && placement.keepsPlaces() && transfer.copiesWhole(input)) {
        // Nothing moves or changes: the output is the input's bytes.
        font.data = input.bytes();
        font.records = end;
        for (qint32 record = 0; record < end; ++record)
            font.placed += transfer.hasDots(record) ? 1 : 0;
        return;
    }
    if (end > first)
        grow(placement.recordsPlacedInOrder(end - 1).value_or(0));  // all at once when records keep their order
    for (qint32 record = first; record < end; ++record) {
        const std::optional<qint32> target = placement.target(record);
        if (!target || (placement.initialRecords() > 0 && filled.value(*target))) {
            font.dropped += transfer.hasDots(record) ? 1 : 0;
            continue;
        }
        grow(*target + 1);
        filled[*target] = true;
        if (transfer.put(record, font.data.data() + qsizetype(*target) * size, &font.clipped))
            ++font.placed;
    }
}

// For each code, the input record of its character.
void placeSubset(ConvertedFont &font, Placement &placement, const RecordTransfer &transfer,
                 const RawFont &input, const ConvertOptions &options, const QList<quint16> &codes)
{
    const qsizetype size = options.to.recordSize();
    font.records = qint32(codes.size());
    font.subsetCodes = codes;
    font.data = packGlyph(GlyphBitmap(), options.to).repeated(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const std::optional<qint32> record = placement.source(codes.at(i));
        if (!record || *record >= input.recordCount())
            ++font.dropped;
        else if (transfer.put(*record, font.data.data() + i * size, &font.clipped))
            ++font.placed;
    }
}

ConvertedFont converted(const RawFont &input, const ConvertOptions &options, const QList<quint16> *subsetCodes)
{
    ConvertedFont font;
    Placement placement(options);
    font.error = placement.error();
    if (!font.error.isEmpty())
        return font;
    const RecordTransfer transfer(input, options);
    if (subsetCodes)
        placeSubset(font, placement, transfer, input, options, *subsetCodes);
    else
        placeInOrder(font, placement, transfer, input, options);
    return font;
}

} // namespace

ConvertedFont convertFont(const RawFont &input, const ConvertOptions &options)
{
    return converted(input, options, nullptr);
}

ConvertedFont subsetFont(const RawFont &input, const ConvertOptions &options, const QList<quint16> &codes)
{
    return converted(input, options, &codes);
}

namespace {

// The converted font, or its subset.
ConvertedFont convertOrSubset(const RawFont &input, const ConvertOptions &options, CodeConverter &converter)
{
    if (!options.subset.isSet())
        return convertFont(input, options);
    if (!options.fromOrder.hasCodes() || !options.toOrder.hasCodes()) {
        ConvertedFont font;
        font.error = QStringLiteral("--chars and --chars-from need an --encoding: a subset is found by codes");
        return font;
    }
    const SubsetChoice choice = chooseSubset(options.subset, converter, options.toOrder.name());
    if (!choice.error.isEmpty()) {
        ConvertedFont font;
        font.error = choice.error;
        return font;
    }
    ConvertedFont font = subsetFont(input, options, choice.subset.codes);
    font.missingCharacters = choice.missing;
    return font;
}

// What each output record stands for.
QList<ExportGlyph> outputGlyphs(const ConvertOptions &options, const ConvertedFont &font,
                                CodeConverter &converter, QString *error)
{
    if (options.subset.isSet())
        return glyphsOfCodes(font.subsetCodes, converter);
    if (!options.toOrder.hasCodes())
        return glyphsOfBytes(font.records, options.toCharset, error);
    QList<ExportGlyph> glyphs = glyphsOfCodes(options.toOrder.codes().mid(0, font.records), converter);
    glyphs.resize(font.records);  // records past the order's last code stand for nothing
    return glyphs;
}

} // namespace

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
    const QByteArray charset = options.toOrder.encoding() ? charsetFor(*options.toOrder.encoding(), options.toCharset)
                                                          : QByteArray();
    CodeConverter converter(charset);
    font = convertOrSubset(*input, options, converter);
    if (!font.error.isEmpty())
        return font;
    const QList<ExportGlyph> glyphs = outputGlyphs(options, font, converter, &font.error);
    if (!font.error.isEmpty())
        return font;
    const FontToWrite toWrite{font.data, options.to, options.toOrder.encoding(), charset, glyphs,
                              options.subset.isSet(), QFileInfo(options.inputPath).completeBaseName(),
                              defaultAscent(options.to.height),
                              QStringLiteral("%1, %2 %3").arg(layoutDescription(options.to), options.toOrder.name(),
                                                             orderWord(options.subset.isSet()))};
    const FormattedFont formatted = formatFont(toWrite, options.format, options.outputPath, options.bdfNative);
    font.notes = formatted.notes;
    font.written = writtenDescription(formatted, options.toOrder.name(), options.subset.isSet());
    font.error = writeFormattedFont(formatted, {options.inputPath});
    return font;
}

QString convertSummary(const ConvertOptions &options, const ConvertedFont &font)
{
    return QStringLiteral("%1: %2, %3 glyphs placed, %4 dropped, %5 clipped")
        .arg(options.outputPath, font.written)
        .arg(font.placed)
        .arg(font.dropped)
        .arg(font.clipped);
}
