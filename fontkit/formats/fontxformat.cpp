// The "fontx" format: FONTX2, the DOS/V bitmap font of Japanese PCs and of
// many small displays' libraries. A font by record number becomes a
// single-byte (ANK) font of 256 glyphs, record n under code n; a font of
// codes a double-byte one, each glyph under its Shift-JIS code (another
// encoding's codes reach Shift JIS through their characters, as BDF's
// reach Unicode), in code blocks of the glyphs present.

#include "formats/exportfont.h"
#include "formats/fontx.h"
#include "formats/outputformat.h"

#include "encodings.h"
#include "model/charset.h"
#include "model/subset.h"
#include "model/toolerror.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char kShiftJis[] = "SHIFT_JIS";
constexpr int kCodes = 0x10000;  // every two-byte code

void refuseLargeCells(const RecordLayout &layout)
{
    if (layout.width > kFontxLargestCell || layout.height > kFontxLargestCell)
        throw ToolError(QCoreApplication::translate("quorvane-font", "FONTX2 takes cells of at most %1 dots each way, not %2x%3")
                            .arg(kFontxLargestCell).arg(layout.width).arg(layout.height));
}

// The Shift-JIS code of each record of a font of another encoding: its
// character's.
QList<std::optional<quint16>> codesOfCharacters(const ExportFont &info)
{
    CodeConverter shiftJis(kShiftJis);
    QList<std::optional<quint16>> codes(info.glyphs.size());
    for (qsizetype record = 0; record < codes.size(); ++record) {
        if (const std::optional<char32_t> character = info.glyphs.at(record).character)
            codes[record] = shiftJis.fromCodePoint(*character);
    }
    return codes;
}

bool isInked(QByteArrayView rows)
{
    return !allZero(rows);
}

// The most a double-byte header takes: its blocks are counted in a byte.
constexpr qsizetype kLargestHeader = kFontxHeaderSize + 1 + 4 * 255;

// The codes of a Shift-JIS font's records, or of its subset's: rising,
// each once.
QList<quint16> ownShiftJisCodes(const FontDescription &font)
{
    QList<quint16> codes = font.subsetCodes ? *font.subsetCodes : font.order.codes();
    if (codes.size() > font.records)
        codes.resize(font.records);
    return codes;
}

// Glyphs are held until the end: a double-byte font's glyphs follow its
// Shift-JIS codes, not the records' order, and its blocks are those of the
// glyphs present, which only the last record settles. They are held after
// room for the largest header, so that a font whose records come in code
// order, as a Shift-JIS font's do, is written from where they are held.
//
// A Shift-JIS font's records are held each in its own slot, and iconv is
// asked for the characters of its blank records only, all at the end: an
// inked record goes under its code whatever its character, and a blank
// one's character decides only whether its code is in a block. Most of
// those codes have none, which iconv is slowest to tell; asking for every
// record's character would add half again to the time the font takes.
class FontxWriter final : public RecordWriter
{
public:
    explicit FontxWriter(const FontDescription &font)
        : m_layout(font.layout), m_target(exportLayout(font.layout.width, font.layout.height)),
          m_asIs(m_layout == m_target), m_size(m_target.recordSize()), m_doubleByte(font.order.hasCodes()),
          m_name(fontxName(font.family)), m_converter(font.converter)
    {
        refuseLargeCells(font.layout);
        if (m_doubleByte) {
            m_ownCodes = font.order.encoding() == findEncoding(u"SJIS");
            if (m_ownCodes) {
                m_shiftJisCodes = ownShiftJisCodes(font);
                m_blankRecords.reserve(size_t(font.records));
            } else {
                m_info = exportInfo(font);
                m_codesOfCharacters = codesOfCharacters(m_info);
                m_taken.resize(kCodes);
            }
            m_held.reserve(size_t(font.records));
            m_rows = QByteArray(kLargestHeader + qsizetype(font.records) * m_size, Qt::Uninitialized);
        } else {
            m_rows = QByteArray(kFontxAnkGlyphs * m_size, '\0');
        }
    }

    QByteArray record(qint32 index, QByteArrayView bytes) override
    {
        if (!m_asIs)
            m_converted = recordInExportLayout(bytes, m_layout);
        const QByteArrayView rows = m_asIs ? bytes : QByteArrayView(m_converted);
        if (m_doubleByte && m_ownCodes) {
            std::memcpy(slot(index), rows.data(), size_t(m_size));
            sortHeld(index, 1);
        } else if (m_doubleByte) {
            placeGlyph(m_codesOfCharacters.at(index), m_info.glyphs.at(index).character, rows);
        } else if (index < kFontxAnkGlyphs) {
            std::copy(rows.begin(), rows.end(), m_rows.begin() + index * rows.size());
        } else {
            m_leftOut += isInked(rows);
        }
        return {};
    }

    QByteArray glyph(qint32 index, QByteArrayView bytes, int width) override
    {
        Q_UNUSED(width);
        return record(index, bytes);
    }

    // A double-byte font's records as they are, a run in one call.
    void records(qint32 first, QByteArrayView run, qsizetype size, int width,
                 const std::function<void(QByteArrayView)> &out) override
    {
        if (!m_doubleByte || !m_asIs) {
            RecordWriter::records(first, run, size, width, out);
            return;
        }
        if (m_ownCodes) {
            std::memcpy(slot(first), run.data(), size_t(run.size()));
            sortHeld(first, qint32(run.size() / size));
            return;
        }
        for (qsizetype at = 0; at < run.size(); at += size, ++first)
            placeGlyph(m_codesOfCharacters.at(first), m_info.glyphs.at(first).character, run.sliced(at, size));
    }

    // A double-byte font may be lent from where its glyphs are held.
    QByteArray end() override
    {
        if (!m_doubleByte)
            return fontxHeaderBytes(m_name, m_layout.width, m_layout.height, false) + m_rows;
        if (m_ownCodes)
            holdBlanksWithCharacters();
        return doubleByteFont();
    }

    QStringList notes() const override
    {
        QStringList notes = exportLayoutNotes(m_layout, QStringLiteral("FONTX2"));
        Subset unplaced;
        unplaced.missing = m_noCode;
        if (!m_noCode.isEmpty())
            notes << missingLine(unplaced, QStringLiteral("Shift-JIS"));
        if (m_leftOut > 0)
            notes << QCoreApplication::translate("quorvane-font", "%1 record(s) with dots have no code to go under in FONTX2; left out").arg(m_leftOut);
        return notes;
    }

    QString amount() const override
    {
        return m_doubleByte ? QCoreApplication::translate("quorvane-font", "FONTX2, double-byte, %1 glyphs in %2 block(s) of Shift-JIS codes")
                                  .arg(m_written).arg(m_blocks)
                            : QCoreApplication::translate("quorvane-font", "FONTX2, single-byte (ANK), %1 glyphs").arg(kFontxAnkGlyphs);
    }

private:
    // A glyph held: its code and the slot of m_rows that holds it.
    struct Held
    {
        quint16 code;
        qint32 glyph;
    };

    void placeGlyph(std::optional<quint16> code, std::optional<char32_t> character, QByteArrayView rows);
    void sortHeld(qint32 first, qint32 count);
    void holdBlanksWithCharacters();
    char *slot(qint32 glyph) { return m_rows.data() + kLargestHeader + glyph * m_size; }
    const char *heldGlyph(qint32 glyph) const { return m_rows.constData() + kLargestHeader + glyph * m_size; }
    void closeUp(qsizetype glyphs);
    QByteArray doubleByteFont();

    RecordLayout m_layout;
    RecordLayout m_target;
    bool m_asIs;        // records come in the layout FONTX2 stores
    qsizetype m_size;   // of a glyph
    bool m_doubleByte;
    QByteArray m_name;
    QByteArray m_converted;       // the last record, in the layout stored
    CodeConverter &m_converter;   // the codes' characters
    bool m_ownCodes = false;      // a Shift-JIS font: its records' codes are theirs in FONTX2
    QList<quint16> m_shiftJisCodes;      // those codes, per record
    std::vector<qint32> m_blankRecords;  // its blank records, in code order, until their characters are known
    ExportFont m_info;            // a font of another encoding: its codes and characters, per record
    QList<std::optional<quint16>> m_codesOfCharacters;  // its records' Shift-JIS codes, through their characters
    std::vector<bool> m_taken;    // by code: whether a glyph is held for it
    std::vector<Held> m_held;     // in the order held
    QByteArray m_rows;            // a double-byte font's: room for its header, then the glyphs held, in slots
    QList<char32_t> m_noCode;  // characters drawn that have no Shift-JIS code
    int m_leftOut = 0;         // records with dots and no code
    qint64 m_written = 0;
    qsizetype m_blocks = 0;
};

// A character's glyph is written drawn or blank, as BDF writes one; a code
// without a character only when it has dots (a user-defined glyph). The
// first record of a code keeps it.
void FontxWriter::placeGlyph(std::optional<quint16> code, std::optional<char32_t> character, QByteArrayView rows)
{
    const bool inked = isInked(rows);
    if (!code) {
        if (inked && character)
            m_noCode.append(*character);
        else if (inked)
            ++m_leftOut;
        return;
    }
    if (m_taken[*code] || (!inked && !character))
        return;
    m_taken[*code] = true;
    const qint32 glyph = qint32(m_held.size());
    m_held.push_back({*code, glyph});
    std::memcpy(slot(glyph), rows.data(), size_t(m_size));
}

// A Shift-JIS font's records, held each in the slot of its number, each
// code once and in code order: an inked one is a glyph at once, a blank
// one waits for its character.
void FontxWriter::sortHeld(qint32 first, qint32 count)
{
    for (qint32 record = first; record < first + count; ++record) {
        const bool inked = isInked(QByteArrayView(heldGlyph(record), m_size));
        if (record >= m_shiftJisCodes.size())
            m_leftOut += inked;  // past the last code
        else if (inked)
            m_held.push_back({m_shiftJisCodes.at(record), record});
        else
            m_blankRecords.push_back(record);
    }
}

// The blank records whose codes have a character join the inked ones, in
// code order: both lists are in it already. iconv is asked for them all in
// one pass.
void FontxWriter::holdBlanksWithCharacters()
{
    QList<quint16> codes(qsizetype(m_blankRecords.size()));
    std::transform(m_blankRecords.begin(), m_blankRecords.end(), codes.begin(),
                   [this](qint32 record) { return m_shiftJisCodes.at(record); });
    const QList<ExportGlyph> blanks = glyphsOfCodes(codes, m_converter);
    const auto inked = qsizetype(m_held.size());
    for (qsizetype i = 0; i < blanks.size(); ++i) {
        if (blanks.at(i).character)
            m_held.push_back({codes.at(i), m_blankRecords[size_t(i)]});
    }
    const auto byCode = [](const Held &a, const Held &b) { return a.code < b.code; };
    std::inplace_merge(m_held.begin(), m_held.begin() + inked, m_held.end(), byCode);
}

// The first `glyphs` glyphs held, in code order and in slots that rise
// with it, moved into the first slots: a stretch of slots at a time.
void FontxWriter::closeUp(qsizetype glyphs)
{
    for (qsizetype k = 0; k < glyphs;) {
        qsizetype end = k + 1;
        while (end < glyphs && m_held[size_t(end)].glyph == m_held[size_t(end - 1)].glyph + 1)
            ++end;
        const qint32 from = m_held[size_t(k)].glyph;
        if (from != k)
            std::memmove(slot(qint32(k)), heldGlyph(from), size_t((end - k) * m_size));
        k = end;
    }
}

// The header, then each block's glyphs, blank at a code of a block with
// none. Glyphs held in code order, in slots that rise with it, with no
// such code, are the font's already once closed up: the header is written
// in the room before them, and the font is lent from there.
QByteArray FontxWriter::doubleByteFont()
{
    const auto byCode = [](const Held &a, const Held &b) { return a.code < b.code; };
    const bool inCodeOrder = std::is_sorted(m_held.begin(), m_held.end(), byCode);
    if (!inCodeOrder)
        std::sort(m_held.begin(), m_held.end(), byCode);  // codes held are distinct
    QList<quint16> codes(qsizetype(m_held.size()));
    std::transform(m_held.begin(), m_held.end(), codes.begin(), [](const Held &held) { return held.code; });
    if (codes.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "FONTX2: no record has a Shift-JIS code to go under"));
    const QList<FontxBlock> blocks = fontxBlocks(codes);
    const QByteArray header = fontxHeaderBytes(m_name, m_layout.width, m_layout.height, true, blocks);
    m_written = 0;
    for (const FontxBlock &block : blocks)
        m_written += block.last - block.first + 1;
    m_blocks = blocks.size();
    const auto bySlot = [](const Held &a, const Held &b) { return a.glyph < b.glyph; };
    if (inCodeOrder && m_written == qint64(m_held.size()) && std::is_sorted(m_held.begin(), m_held.end(), bySlot)) {
        closeUp(qsizetype(m_held.size()));
        char *start = m_rows.data() + kLargestHeader - header.size();
        std::memcpy(start, header.constData(), size_t(header.size()));
        return QByteArray::fromRawData(start, header.size() + m_written * m_size);
    }
    QByteArray font(header.size() + m_written * m_size, Qt::Uninitialized);
    std::memcpy(font.data(), header.constData(), size_t(header.size()));
    char *out = font.data() + header.size();
    auto held = m_held.cbegin();
    for (const FontxBlock &block : blocks) {
        for (int code = block.first; code <= block.last; ++code, out += m_size) {
            if (held != m_held.cend() && held->code == code)
                std::memcpy(out, heldGlyph((held++)->glyph), size_t(m_size));
            else
                std::memset(out, 0, size_t(m_size));
        }
    }
    return font;
}

} // namespace

extern const OutputFormat kFontxFormat{
    "fontx", "fnt", QT_TRANSLATE_NOOP("quorvane-font", "FONTX2 (DOS/V, small displays): single-byte (ANK) by record number, "
                                      "else double-byte under Shift-JIS codes, in code blocks"),
    false, {}, SubsetCodes::Inside, {},
    [](const FontDescription &font) -> std::unique_ptr<RecordWriter> { return std::make_unique<FontxWriter>(font); }};
