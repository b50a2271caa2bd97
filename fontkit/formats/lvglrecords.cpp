#include "formats/lvglrecords.h"

#include "formats/outputformat.h"
#include "model/toolerror.h"

#include <QCoreApplication>

#include <algorithm>

LvglRecords::LvglRecords(const FontDescription &font)
    : m_layout(font.layout), m_target(exportLayout(font.layout.width, font.layout.height)), m_info(exportInfo(font))
{
    m_glyphs.reserve(font.records);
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
    m_glyphs << lvglGlyph(*character, rows.data(), m_layout.width, m_layout.height, m_info.ascent);
}

// Gathered in a list and sorted at the end rather than kept in order as
// they come: a whole font's glyphs cost no allocation each.
LvglRecords::Glyphs LvglRecords::takeGlyphs()
{
    if (m_glyphs.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL: no record stands for a Unicode character"));
    const auto byCodePoint = [](const LvglGlyph &a, const LvglGlyph &b) { return a.codePoint < b.codePoint; };
    std::stable_sort(m_glyphs.begin(), m_glyphs.end(), byCodePoint);
    const auto sameCodePoint = [](const LvglGlyph &a, const LvglGlyph &b) { return a.codePoint == b.codePoint; };
    m_glyphs.erase(std::unique(m_glyphs.begin(), m_glyphs.end(), sameCodePoint), m_glyphs.end());
    Glyphs glyphs;
    glyphs.codePoints.reserve(m_glyphs.size());
    for (const LvglGlyph &glyph : std::as_const(m_glyphs))
        glyphs.codePoints << glyph.codePoint;
    glyphs.glyphs = std::move(m_glyphs);
    m_count = glyphs.glyphs.size();
    return glyphs;
}

QStringList LvglRecords::notes() const
{
    QStringList notes = exportLayoutNotes(m_layout, QStringLiteral("LVGL"));
    if (m_leftOut > 0)
        notes << QCoreApplication::translate("quorvane-font", "%1 record(s) with dots have no Unicode character to go under in LVGL; left out").arg(m_leftOut);
    return notes;
}
