/*
 * Copies glyphs from one raw font into another layout, code order or character set. Conversion
 * decides in its constructor, with the help of Placement, which input record each output record
 * gets: by plain arithmetic when records keep their order, or from a list when they move by
 * character or belong to a subset. Its run() then makes the output records in turn through a
 * RecordMaker, hands them to a sink and counts what was placed, clipped and dropped. runConvert()
 * connects this to the options and the output file, while convertFont() gathers the same bytes in
 * memory.
 */
#include "commands/convert.h"
#include "model/toolmessages.h"

#include "model/charset.h"
#include "encodings.h"
#include "commands/outputsummary.h"
#include "sources/fontxfont.h"
#include "sources/recordmaker.h"
#include "model/toolerror.h"
#include "formats/exportfont.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

#include <QCoreApplication>

namespace {

// Whether records move by their characters rather than by position.
bool movesByCharacter(const ConvertOptions &options)
{
    // Both sides need an encoding, and what is compared is the character set each ends up with,
    // including one given in the options. Two encodings that share a character set are thus copied
    // by position.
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
        // The offset is the place of the first code in the input's order. A code that is not in
        // the order gives 0 here, and check() then refuses it, so call check() before relying on
        // the placement.
        if (options.firstCode)
            m_offset = options.fromOrder.recordOf(*options.firstCode).value_or(0);
    }

    // Throws when the placement cannot be made.
    void check() const
    {
        if (!m_fromConverter.isValid() || !m_toConverter.isValid())
            throw ToolError(toolMessage(ToolMessage::UnknownCharset)
                .arg(QString::fromLatin1(m_fromConverter.isValid() ? m_toConverter.charset() : m_fromConverter.charset())));
        if (m_options.firstCode && !m_options.fromOrder.recordOf(*m_options.firstCode))
            throw ToolError(QCoreApplication::translate("quorvane-font", "--first-code %1 is not a %2 code")
                .arg(codeText(*m_options.firstCode), m_options.fromOrder.name()));
    }

    // Records in the output: the target order's whole font when glyphs
    // move by character; otherwise up to the last input record placed, but
    // never past the last code of a code order.
    qint32 outputRecords(qint32 inputEnd) const
    {
        // Moving by character implies that both orders have an encoding, which is what lets the
        // count be read here without a test.
        if (m_byCharacter)
            return *m_options.toOrder.recordCount();
        // With records 10 to 99 taken (`inputEnd` 100, `first` 10) and an offset of 5, this is 95:
        // five blank records, then the 90 copied ones. It is worked out in 64 bits and kept from
        // going below zero.
        const qint64 placed = qMax<qint64>(0, qint64(inputEnd) - m_options.first + m_offset);
        return qint32(qMin<qint64>(placed, m_options.toOrder.recordCount().value_or(INT_MAX)));
    }

    bool byCharacter() const { return m_byCharacter; }

    // For a subset: the input record (within `first` .. `inputEnd`) that
    // holds the glyph of output code `code`, or -1.
    QList<qint32> sourcesOfCodes(const QList<quint16> &codes, qint32 inputEnd)
    {
        QList<qint32> sources(codes.size(), -1);
        for (qsizetype i = 0; i < codes.size(); ++i) {
            std::optional<quint16> fromCode = codes.at(i);
            // Between different character sets the output code is turned into its character and
            // then into the input's code. Otherwise the same code is looked up on both sides.
            if (m_byCharacter) {
                const std::optional<char32_t> character = m_toConverter.toCodePoint(codes.at(i) >> 8, codes.at(i) & 0xFF);
                fromCode = character ? m_fromConverter.fromCodePoint(*character) : std::nullopt;
            }
            const std::optional<qint32> position = fromCode ? m_options.fromOrder.recordOf(*fromCode) : std::nullopt;
            // If the first code stands at place 94 of the order, a code at place 100 is in input
            // record 6. A code before the first one gives a negative number, fails the range test
            // and stays -1.
            const qint64 record = position ? qint64(*position) - m_offset : -1;
            if (record >= qMax(m_options.first, 0) && record < inputEnd)
                sources[i] = qint32(record);
        }
        return sources;
    }
    qint32 offset() const { return m_offset; }

    // When glyphs move by character: the input record whose glyph each
    // output record gets (-1: blank), for output records 0 .. records - 1.
    // The first input record of a character wins its place.
    QList<qint32> sourcesByCharacter(qint32 inputEnd, qint32 records)
    {
        QList<qint32> source(records, -1);
        // Stops where the input's codes run out: an order of 8178 records and an offset of 94
        // leave codes for records below 8084 only.
        const qint32 last = qint32(qMin<qint64>(inputEnd, qint64(m_options.fromOrder.recordCount().value_or(0)) - m_offset));
        for (qint32 record = m_options.first; record < last; ++record) {
            const std::optional<qint32> place = target(record);
            // `place` is not checked against the list's size, so `records` has to be the target
            // order's full count, as outputRecords() returns it.
            if (place && source[*place] < 0)
                source[*place] = record;
        }
        return source;
    }

private:
    // Goes from input record to code, to character, to output code, to output record. A step that
    // finds nothing ends the chain, and the record has no place.
    std::optional<qint32> target(qint32 inputRecord)
    {
        const std::optional<quint16> code = m_options.fromOrder.codeAt(qint32(inputRecord + m_offset));
        const std::optional<char32_t> character =
            code ? m_fromConverter.toCodePoint(*code >> 8, *code & 0xFF) : std::nullopt;
        const std::optional<quint16> targetCode =
            character ? m_toConverter.fromCodePoint(*character) : std::nullopt;
        return targetCode ? m_options.toOrder.recordOf(*targetCode) : std::nullopt;
    }

    const ConvertOptions &m_options;
    bool m_byCharacter;
    CodeConverter m_fromConverter;
    CodeConverter m_toConverter;
    qint32 m_offset = 0;
};

// Records are numbered in 32 bits: a conversion that copies records as
// they come and would need one past 2^31 - 1 (a file of tens of GiB) is
// refused, rather than cut there with a count that looks whole.
void refuseRecordsPastAddressable(const RawFont &input, const ConvertOptions &options, bool bounded)
{
    // `end` is one past the last input record wanted. For a file of 3,000,000,000 records it is
    // too large, but with a count of 1000 from record 0 it is 1000 and passes.
    const qint64 first = qMax(options.first, 0);
    const qint64 end = options.count ? qMin(first + *options.count, input.fileRecords()) : input.fileRecords();
    // A subset or a move by character has an output of fixed size, and an order with codes cuts
    // the output at its last code, so none of these needs the limit.
    if (bounded || options.toOrder.hasCodes() || end <= std::numeric_limits<qint32>::max())
        return;
    throw ToolError(QCoreApplication::translate("quorvane-font", "%1 holds %2 records, more than a conversion numbers (%3): "
                                                "take part of it with --from and --count")
                        .arg(options.inputPath)
                        .arg(input.fileRecords())
                        .arg(std::numeric_limits<qint32>::max()));
}

// A format that has the device read the records from the input file (lvgl-external)
// reads them there as they are: in the input's layout, in a raw file.
void checkReadAsIs(const ConvertOptions &options)
{
    // The records are not rewritten on this path, so a different output layout would describe
    // bytes that are not in the file.
    if (options.to != options.from)
        throw ToolError(QCoreApplication::translate("quorvane-font", "--format %1 reads the records of %2 as they are, %3: "
                                                    "convert the file to %4 first (without --format), then make the C file from that")
                            .arg(QLatin1StringView(options.format->name), options.inputPath, layoutDescription(options.from),
                                 layoutDescription(options.to)));
    if (readFontxHeader(options.inputPath))
        throw ToolError(QCoreApplication::translate("quorvane-font", "--format %1 reads records from a raw font, and %2 is a FONTX2 font: "
                                                    "convert it to a raw font first (without --format)")
                            .arg(QLatin1StringView(options.format->name), options.inputPath));
}

} // namespace

// Works out the whole mapping up front, so that run(), sourceOf() and isPlaced() only read it.
// Placement and its converters are needed no longer than this constructor.
Conversion::Conversion(const RawFont &input, const ConvertOptions &options, const QList<quint16> *subsetCodes)
    : m_input(input), m_options(options)
{
    Placement placement(options);
    placement.check();
    m_first = qMax(options.first, 0);
    // Must come before the counts below are narrowed to 32 bits.
    refuseRecordsPastAddressable(input, options, subsetCodes || placement.byCharacter());
    // Added in 64 bits: without a count INT_MAX stands in for it, and adding any positive `first`
    // to that would overflow an int.
    m_end = qint32(qMin<qint64>(qint64(m_first) + options.count.value_or(INT_MAX), input.recordCount()));
    m_offset = placement.offset();
    m_subset = subsetCodes != nullptr;
    m_records = subsetCodes ? qint32(subsetCodes->size()) : placement.outputRecords(m_end);
    if (subsetCodes || placement.byCharacter()) {
        m_sources = subsetCodes ? placement.sourcesOfCodes(*subsetCodes, m_end)
                                : placement.sourcesByCharacter(m_end, m_records);
        // Collects the input records in use, without the -1 of blank ones. They are sorted because
        // isPlaced() finds them by binary search.
        for (qint32 source : std::as_const(m_sources)) {
            if (source >= 0)
                m_placed.append(source);
        }
        std::sort(m_placed.begin(), m_placed.end());
    } else {
        m_byPosition = true;
    }
}

// The input record that output record `target` is copied from, or -1 when it stays blank. By
// position, with an offset of 94 and a first record of 10, target 94 gives 10 and target 93 gives
// -1.
qint32 Conversion::sourceOf(qint32 target) const
{
    if (!m_byPosition)
        return m_sources.at(target);
    return target >= m_offset ? target - m_offset + m_first : -1;
}

// The reverse question: whether input record `record` was given a place. By position it is the
// arithmetic of sourceOf() turned round and compared with the output's length.
bool Conversion::isPlaced(qint32 record) const
{
    if (m_byPosition)
        return qint64(record) - m_first + m_offset < m_records;
    return std::binary_search(m_placed.begin(), m_placed.end(), record);
}

// Each output record in turn; by position, a run of them at a time where
// the input holds them as they are.
void Conversion::handOnRecords(RecordMaker &maker, const ConvertedRecordSink &sink) const
{
    const int width = m_options.to.width;
    const qsizetype size = m_options.to.recordSize();
    for (qint32 target = 0; target < m_records;) {
        // A run is tried only by position, since otherwise neighbouring output records need not be
        // neighbours in the input. An empty run means that this record has to be made singly.
        const QByteArrayView run = m_byPosition ? maker.records(target, m_records - target) : QByteArrayView();
        if (!run.isEmpty()) {
            sink.run(target, run, size, width);
            // A run holds whole records: 320 bytes at 32 bytes each move `target` on by 10.
            target += qint32(run.size() / size);
        } else {
            // No code or character is passed, as the source finds the glyph by the record's number
            // alone.
            sink(target, maker.record(WantedGlyph{target, 0, std::nullopt}), width);
            ++target;
        }
    }
}

ConvertedFont Conversion::run(const ConvertedRecordSink &sink) const
{
    ConvertedFont font;
    font.records = m_records;
    // Both forms follow sourceOf(): by position the shift from output to input record is `m_first
    // - m_offset`, otherwise the function is asked for each record.
    RawFontSource source = m_byPosition ? RawFontSource(m_input, m_offset, m_first - m_offset)
                                        : RawFontSource(m_input, [this](const WantedGlyph &wanted) { return sourceOf(wanted.record); });
    RecordMaker maker(source, m_options.to);
    handOnRecords(maker, sink);
    // Read only after all records are handed on, because the maker counts while it works.
    font.placed = maker.counts().drawn;
    font.clipped = maker.counts().clipped;
    // A subset leaves out most of the font by design: what it drops are
    // its characters that the input has no record for, the glyphs missing.
    if (m_subset) {
        font.dropped = maker.counts().missing;
        return font;
    }
    // What found no place is read only to count the glyphs among it; by
    // position, that is only the records past the output's end.
    const qint32 firstUnplaced = m_byPosition ? qint32(qBound(qint64(m_first), qint64(m_records) - m_offset + m_first, qint64(m_end))) : m_first;
    // With `m_first` 0, an offset of 94 and 8178 output records, the search starts at input record
    // 8084. Blank records are not counted as dropped, since no glyph is lost with them.
    for (qint32 record = firstUnplaced; record < m_end; ++record) {
        if (!isPlaced(record) && !m_input.glyph(record).isBlank())
            ++font.dropped;
    }
    return font;
}

// Holds the whole converted font in memory and writes no file. It passes no subset, so records go
// by position or by character.
ConvertedFont convertFont(const RawFont &input, const ConvertOptions &options)
{
    QByteArray data;
    ConvertedFont font = Conversion(input, options).run([&](qint32, QByteArrayView bytes, int) { data.append(bytes); });
    font.data = std::move(data);
    return font;
}

// Chooses the subset, builds the mapping, then writes. An exception on the way leaves before
// commit() is reached.
ConvertedFont runConvert(const ConvertOptions &options)
{
    const bool isSubset = options.subset.isSet();
    FontOutput output({options.outputPath, QStringList{options.inputPath} + options.subset.inputFiles(),
                       options.format, isSubset, false});
    output.open();
    if (options.format->readsRawFont)
        checkReadAsIs(options);
    const RawFont input = readRawOrFontx(options.inputPath, options.from, options.fromOrder, options.first, options.skipBytes);
    const QByteArray charset = options.toOrder.encoding() ? charsetFor(*options.toOrder.encoding(), options.toCharset)
                                                          : QByteArray();
    CodeConverter converter(charset);
    QList<quint16> codes;
    QString missingCharacters;
    if (isSubset) {
        // A subset starts from characters, and without codes on both sides there is no way from a
        // character to a record.
        if (!options.fromOrder.hasCodes() || !options.toOrder.hasCodes())
            throw ToolError(QCoreApplication::translate("quorvane-font", "--chars and --chars-from need an --encoding: a subset is found by codes"));
        // The codes chosen are those of the output order; Conversion traces them back to input
        // records.
        const SubsetChoice choice = chooseSubset(options.subset, converter, options.toOrder.name());
        codes = choice.subset.codes;
        missingCharacters = choice.missing;
    }
    // Built only once `codes` is filled, since its size sets the number of output records.
    const Conversion conversion(input, options, isSubset ? &codes : nullptr);
    const FontDescription description{
        options.to, options.toOrder, converter,
        QStringLiteral("%1, %2 %3").arg(layoutDescription(options.to), options.toOrder.name(), orderWord(isSubset)),
        options.outputPath, conversion.records(),
        isSubset ? &codes : nullptr, QFileInfo(options.inputPath).completeBaseName(),
        defaultAscent(options.to.height), options.formatValues, charset.isEmpty() ? options.toCharset : QByteArray(),
        RawFontFile{options.inputPath, options.skipBytes, [&](qint32 record) -> qint64 {
            // For formats that leave the records in the input file: tells which input record an
            // output record is read from, with -1 for a blank one.
            const qint32 source = conversion.sourceOf(record);
            return source < input.recordCount() ? source : -1;
        }}};
    ConvertedFont font;
    const WrittenFont written = output.write(description, options.toOrder.name(),
                                             [&](const RecordSink &sink) { font = conversion.run(sink); });
    // These fields are set after write(), because the callback assigns the whole of `font` and
    // would wipe out anything stored earlier.
    font.missingCharacters = missingCharacters;
    font.notes = written.notes;
    font.written = written.written;
    output.commit(codes);
    return font;
}

// `options.fromOrder` has to be set before this call, as the text is read as a code of that order.
void setFirstCode(ConvertOptions &options, const QString &text)
{
    const std::optional<quint16> code = codeFromText(text, options.fromOrder);
    if (!code || !options.fromOrder.hasCodes())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "convert: --first-code needs an --encoding and a code such as B0A1"));
    options.firstCode = code;
}

// Carries the input's character set over to the output when both have the same encoding and none
// was given for the output. Without this the two sets could differ, and movesByCharacter() would
// convert between them instead of copying by position.
void completeConvertOptions(ConvertOptions &options)
{
    if (options.toCharset.isEmpty() && options.toOrder.encoding() == options.fromOrder.encoding())
        options.toCharset = options.fromCharset;
}

QStringList convertWarnings(const ConvertedFont &font)
{
    QStringList lines = font.notes;
    if (!font.missingCharacters.isEmpty())
        lines << font.missingCharacters;
    return lines;
}

// "Dropped" depends on the conversion: for a subset it counts wanted characters the input has no
// glyph for, otherwise input glyphs that found no place.
QString convertSummary(const ConvertOptions &options, const ConvertedFont &font)
{
    return QCoreApplication::translate("quorvane-font", "%1: %2, %3 glyphs placed, %4 dropped, %5 clipped")
        .arg(options.outputPath, font.written)
        .arg(font.placed)
        .arg(font.dropped)
        .arg(font.clipped);
}
