// The "bdf" format: BDF 2.1, for X11, FontForge, u8g2 and FreeType.

#include "formats/bdf.h"
#include "formats/outputformat.h"

#include "encodings.h"

#include <QCoreApplication>

namespace {

// Turns a font's records into BDF text by passing each one to a BdfText, which gathers the text
// and keeps the counts. The header comes first, then the glyphs, then end(), which also returns
// text still gathered. Rows reach BdfText in the export layout, converted first where the font
// stores them otherwise. Whether the native option is present is settled once, at construction.
constexpr char kNativeOption[] = "bdf-native";  // glyphs under the encoding's own codes

class BdfWriter final : public RecordWriter
{
public:
    explicit BdfWriter(const FontDescription &font)
        : m_layout(font.layout), m_native(font.formatValues.contains(QLatin1StringView(kNativeOption))), m_info(exportInfo(font)), m_text(m_info, m_native),
          m_rowsAsTheyAre(m_layout == exportLayout(m_layout.width, m_layout.height))
    {
    }

    QByteArray begin() override { return m_text.header(); }
    QByteArray record(qint32 index, QByteArrayView bytes) override { return glyph(index, bytes, m_layout.width); }
    // A glyph narrower than the cell keeps its own width: BDF gives each
    // glyph its own (Unifont's ASCII is 8 dots wide beside 16-dot hanzi).
    QByteArray glyph(qint32 index, QByteArrayView bytes, int width) override
    {
        // BdfText::glyph() gets a bare pointer without a length, so rows are lent directly only
        // when the record has exactly glyphSize() bytes; another size takes the conversion even if
        // the layouts match.
        if (m_rowsAsTheyAre && bytes.size() == m_info.glyphSize())
            return m_text.glyph(index, bytes.data(), width);
        return m_text.glyph(index, recordInExportLayout(bytes, m_layout).constData(), width);
    }
    QByteArray end() override { return m_text.end(); }

    QStringList notes() const override
    {
        QStringList notes = exportLayoutNotes(m_layout, QStringLiteral("BDF"));
        // The count grows as glyphs are passed in, so it is complete only after the last record.
        if (m_text.leftOut() > 0)
            notes << (m_native
                          ? QCoreApplication::translate("quorvane-font", "%1 record(s) with dots have no code to go under in BDF; left out")
                          : QCoreApplication::translate("quorvane-font", "%1 record(s) with dots have no Unicode character to go under in BDF; left out"))
                         .arg(m_text.leftOut());
        return notes;
    }

    QString amount() const override
    {
        // Without an encoding this reports code points even when the option was given, and the
        // registry below is not dereferenced.
        const bool native = m_native && m_info.encoding;
        return QCoreApplication::translate("quorvane-font", "BDF, %1 glyphs under %2").arg(m_text.glyphs())
            .arg(native ? QCoreApplication::translate("quorvane-font", "%1 codes").arg(QLatin1StringView(m_info.encoding->x11.registry))
                        : QCoreApplication::translate("quorvane-font", "Unicode code points"));
    }

private:
    // Declaration order matters: m_text is built from m_info and m_native, and m_rowsAsTheyAre
    // from m_layout, so those must stay ahead of them.
    RecordLayout m_layout;
    bool m_native;
    ExportFont m_info;
    BdfText m_text;
    bool m_rowsAsTheyAre;  // records already in the rows BDF stores
};

const FormatOption kOptions[] = {
    {kNativeOption, nullptr,
     QT_TRANSLATE_NOOP("quorvane-font", "each glyph under the encoding's own code, as X11 fonts of it store it "
                                        "(GB2312.1980, GBK, BIG5, JISX0208.1983), not its code point.")},
};

} // namespace

extern const OutputFormat kBdfFormat{
    "bdf", "bdf", QT_TRANSLATE_NOOP("quorvane-font", "BDF 2.1 (X11, FontForge, u8g2), each character under its code point, or its own code with --bdf-native"),
    false, {}, SubsetCodes::Inside, kOptions,
    [](const FontDescription &font) -> std::unique_ptr<RecordWriter> { return std::make_unique<BdfWriter>(font); }};
