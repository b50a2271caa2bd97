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

namespace {

constexpr char kShiftJis[] = "SHIFT_JIS";
constexpr int kCodes = 0x10000;  // every two-byte code

void refuseLargeCells(const RecordLayout &layout)
{
    if (layout.width > kFontxLargestCell || layout.height > kFontxLargestCell)
        throw ToolError(QCoreApplication::translate("quorvane-font", "FONTX2 takes cells of at most %1 dots each way, not %2x%3")
                            .arg(kFontxLargestCell).arg(layout.width).arg(layout.height));
}

// Where a record of a font of codes goes: its Shift-JIS code (its own
// in Shift-JIS order, else its character's), and its character.
struct Place
{
    std::optional<quint16> code;
    std::optional<char32_t> character;
};

QList<Place> placesOf(const FontDescription &font)
{
    QList<Place> places(font.records);
    if (!font.order.hasCodes())
        return places;
    const bool sameCodes = font.order.encoding() == findEncoding(u"SJIS");
    CodeConverter shiftJis(kShiftJis);
    const ExportFont info = exportInfo(font);
    for (qint32 record = 0; record < font.records; ++record) {
        const ExportGlyph &glyph = info.glyphs.at(record);
        places[record].character = glyph.character;
        if (sameCodes)
            places[record].code = glyph.code;
        else if (glyph.character)
            places[record].code = shiftJis.fromCodePoint(*glyph.character);
    }
    return places;
}

bool isInked(QByteArrayView rows)
{
    return std::any_of(rows.begin(), rows.end(), [](char byte) { return byte != 0; });
}

// Glyphs are held until the end: a double-byte font's glyphs follow its
// Shift-JIS codes, not the records' order, and its blocks are those of the
// glyphs present, which only the last record settles.
class FontxWriter : public RecordWriter
{
public:
    explicit FontxWriter(const FontDescription &font)
        : m_layout(font.layout), m_target(exportLayout(font.layout.width, font.layout.height)),
          m_doubleByte(font.order.hasCodes()), m_name(fontxName(font.family))
    {
        refuseLargeCells(font.layout);
        if (m_doubleByte) {
            m_places = placesOf(font);
            m_slots = QList<qint32>(kCodes, -1);
            m_rows.reserve(qint64(font.records) * m_target.recordSize());
        } else {
            m_rows = QByteArray(kFontxAnkGlyphs * m_target.recordSize(), '\0');
        }
    }

    QByteArray record(qint32 index, QByteArrayView bytes) override
    {
        const QByteArray converted = m_layout == m_target ? QByteArray() : recordInExportLayout(bytes, m_layout);
        const QByteArrayView rows = m_layout == m_target ? bytes : QByteArrayView(converted);
        if (m_doubleByte)
            placeGlyph(m_places.at(index), rows);
        else if (index < kFontxAnkGlyphs)
            std::copy(rows.begin(), rows.end(), m_rows.begin() + index * rows.size());
        else
            m_leftOut += isInked(rows);
        return {};
    }

    QByteArray end() override
    {
        if (!m_doubleByte)
            return fontxHeaderBytes(m_name, m_layout.width, m_layout.height, false) + m_rows;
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
    void placeGlyph(const Place &place, QByteArrayView rows);
    QByteArray doubleByteFont();

    RecordLayout m_layout;
    RecordLayout m_target;
    bool m_doubleByte;
    QByteArray m_name;
    QList<Place> m_places;              // a double-byte font's, per record
    QList<qint32> m_slots;  // by code: its glyph's number in m_rows, -1 for none
    QByteArray m_rows;
    QList<char32_t> m_noCode;  // characters drawn that have no Shift-JIS code
    int m_leftOut = 0;         // records with dots and no code
    qint64 m_written = 0;
    qsizetype m_blocks = 0;
};

// A character's glyph is written drawn or blank, as BDF writes one; a code
// without a character only when it has dots (a user-defined glyph). The
// first record of a code keeps it.
void FontxWriter::placeGlyph(const Place &place, QByteArrayView rows)
{
    const bool inked = isInked(rows);
    if (!place.code) {
        if (inked && place.character)
            m_noCode.append(*place.character);
        else if (inked)
            ++m_leftOut;
        return;
    }
    if (m_slots.at(*place.code) >= 0 || (!inked && !place.character))
        return;
    m_slots[*place.code] = qint32(m_rows.size() / m_target.recordSize());
    m_rows += rows;
}

QByteArray FontxWriter::doubleByteFont()
{
    QList<quint16> codes;
    for (int code = 0; code < kCodes; ++code) {
        if (m_slots.at(code) >= 0)
            codes << quint16(code);
    }
    if (codes.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "FONTX2: no record has a Shift-JIS code to go under"));
    const QList<FontxBlock> blocks = fontxBlocks(codes);
    const qsizetype size = m_target.recordSize();
    QByteArray font = fontxHeaderBytes(m_name, m_layout.width, m_layout.height, true, blocks);
    qint64 glyphs = 0;
    for (const FontxBlock &block : blocks)
        glyphs += block.last - block.first + 1;
    font.reserve(font.size() + glyphs * size);
    for (const FontxBlock &block : blocks) {
        for (int code = block.first; code <= block.last; ++code) {
            const qint32 slot = m_slots.at(code);
            if (slot >= 0)
                font += QByteArrayView(m_rows).sliced(slot * size, size);
            else
                font.append(size, '\0');
        }
    }
    m_written = glyphs;
    m_blocks = blocks.size();
    return font;
}

} // namespace

extern const OutputFormat kFontxFormat{
    "fontx", "fnt", QT_TRANSLATE_NOOP("quorvane-font", "FONTX2 (DOS/V, small displays): single-byte (ANK) by record number, "
                                      "else double-byte under Shift-JIS codes, in code blocks"),
    false, {}, SubsetCodes::Inside, {},
    [](const FontDescription &font) -> std::unique_ptr<RecordWriter> { return std::make_unique<FontxWriter>(font); }};
