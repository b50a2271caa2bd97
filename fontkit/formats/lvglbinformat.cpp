// The "lvgl-bin" format: LVGL's binary font, which LVGL loads from a file
// at run time (lv_binfont_create in LVGL 9, lv_font_load in 8), with the
// glyphs of the "lvgl" format: each record that stands for a character,
// cropped to its inked box, under its code point, 1 bit a dot.
//
// LVGL reads such a file into its ordinary glyph descriptions, whatever
// the font needs: unlike the C file, the binary one cannot ask for the
// large ones (LV_FONT_FMT_TXT_LARGE), and a field that does not fit would
// be cut short without a word. A font that needs them is refused.

#include "formats/lvglbinary.h"
#include "formats/lvglfont.h"
#include "formats/lvglrecords.h"
#include "formats/outputformat.h"

#include "model/toolerror.h"

#include <QCoreApplication>

namespace {

QString codePointName(char32_t codePoint)
{
    return QStringLiteral("U+") + QString::number(uint(codePoint), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// A glyph or a bitmap LVGL's ordinary glyph descriptions cannot hold;
// the glyph named is the first that does not fit, looked for only when
// the boxes' reach tells there is one.
void refuseLargeGlyphs(const LvglCroppedGlyphs &glyphs, const LvglBoxReach &reach, int advance)
{
    const bool allFit = lvglFitsOrdinaryDescription(reach.maxSide, reach.maxSide, reach.minXY, reach.minXY, advance)
                        && lvglFitsOrdinaryDescription(reach.maxSide, reach.maxSide, reach.maxXY, reach.maxXY, advance);
    for (size_t id = 0; !allFit && id < glyphs.boxes.size(); ++id) {
        const LvglBox &box = glyphs.boxes[id];
        const int offsetY = box.width ? glyphs.offsetY(box) : 0;
        if (!lvglFitsOrdinaryDescription(box.width, box.height, box.left, offsetY, advance))
            throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL binary: the glyph of %1 (%2x%3 dots at %4,%5) "
                                                                         "does not fit LVGL's glyph descriptions (boxes of at most "
                                                                         "%6 dots each way, at most %7 dots from the baseline "
                                                                         "and the cell's left edge); "
                                                                         "use --format lvgl and LV_FONT_FMT_TXT_LARGE")
                                .arg(codePointName(glyphs.codePoints.at(qsizetype(id)))).arg(box.width).arg(box.height)
                                .arg(box.left).arg(offsetY).arg(kLvglLargestBox).arg(kLvglLargestOffset));
    }
    if (reach.dotBytes > kLvglLargestBitmapIndex)
        throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL binary: the glyphs take %1 bytes, more than the %2 "
                                                                     "LVGL's glyph descriptions reach; use --format lvgl and "
                                                                     "LV_FONT_FMT_TXT_LARGE, or a subset")
                            .arg(reach.dotBytes).arg(kLvglLargestBitmapIndex + 1));
}

class LvglBinWriter : public RecordWriter
{
public:
    explicit LvglBinWriter(const FontDescription &font) : m_records(font), m_advance(font.layout.width) {}

    QByteArray record(qint32 index, QByteArrayView bytes) override
    {
        m_records.add(index, bytes);
        return {};
    }
    void records(qint32 first, QByteArrayView run, qsizetype size, int, const std::function<void(QByteArrayView)> &) override
    {
        m_records.add(first, run, size);
    }

    QByteArray end() override
    {
        const LvglCroppedGlyphs glyphs = m_records.takeCropped();
        const LvglBoxReach reach = lvglBoxReach(glyphs);
        refuseLargeGlyphs(glyphs, reach, m_advance);
        m_maps = qsizetype(glyphs.maps.size());
        return lvglBinaryFont(LvglBinaryFont{m_records.height(), m_advance, glyphs, reach});
    }

    QStringList notes() const override { return m_records.notes(); }
    QString amount() const override
    {
        return QCoreApplication::translate("quorvane-font", "LVGL binary font, %1 glyphs in %2 character map(s)")
            .arg(m_records.count()).arg(m_maps);
    }

private:
    LvglRecords m_records;
    int m_advance;
    qsizetype m_maps = 0;
};

// Every glyph advances by the cell's width: a wider cell than the
// description's 12 bits of 1/16 dot hold is refused before any work.
std::unique_ptr<RecordWriter> lvglBinWriter(const FontDescription &font)
{
    if (font.layout.width > kLvglLargestAdvance)
        throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL binary fonts take cells of at most %1 dots wide, not %2x%3")
                            .arg(kLvglLargestAdvance).arg(font.layout.width).arg(font.layout.height));
    return std::make_unique<LvglBinWriter>(font);
}

} // namespace

extern const OutputFormat kLvglBinFormat{
    "lvgl-bin", "bin", QT_TRANSLATE_NOOP("quorvane-font", "LVGL's binary font file, loaded at run time by "
                                         "lv_binfont_create (LVGL 9) or lv_font_load (LVGL 8), 1 bit a dot, each "
                                         "character's glyph cropped to its ink"),
    false, {}, SubsetCodes::Inside, {}, lvglBinWriter};
