#include "formats/lvglrecords.h"

#include "formats/outputformat.h"
#include "model/toolerror.h"

#include <QCoreApplication>

LvglRecords::LvglRecords(const FontDescription &font)
    : m_layout(font.layout), m_target(exportLayout(font.layout.width, font.layout.height)), m_info(exportInfo(font))
{
}

void LvglRecords::add(qint32 index, QByteArrayView bytes)
{
    const std::optional<char32_t> character = m_info.glyphs.value(index).character;
    // Records already in rows, msb first, ink 1 are read where they lie.
    const QByteArray converted = m_layout == m_target ? QByteArray() : recordInExportLayout(bytes, m_layout);
    const QByteArrayView rows = m_layout == m_target ? bytes : QByteArrayView(converted);
    if (!character) {
        m_leftOut += rows.count('\0') != rows.size();
        return;
    }
    if (!m_glyphs.count(*character))
        m_glyphs.emplace(*character, lvglGlyph(*character, rows.data(), m_layout.width, m_layout.height, m_info.ascent));
}

LvglRecords::Glyphs LvglRecords::glyphs() const
{
    if (m_glyphs.empty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL: no record stands for a Unicode character"));
    Glyphs glyphs;
    glyphs.glyphs.reserve(qsizetype(m_glyphs.size()));
    glyphs.codePoints.reserve(qsizetype(m_glyphs.size()));
    for (const auto &[codePoint, glyph] : m_glyphs) {
        glyphs.glyphs << glyph;
        glyphs.codePoints << codePoint;
    }
    return glyphs;
}

QStringList LvglRecords::notes() const
{
    QStringList notes = exportLayoutNotes(m_layout, QStringLiteral("LVGL"));
    if (m_leftOut > 0)
        notes << QCoreApplication::translate("quorvane-font", "%1 record(s) with dots have no Unicode character to go under in LVGL; left out").arg(m_leftOut);
    return notes;
}
