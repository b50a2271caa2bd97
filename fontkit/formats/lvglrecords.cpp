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

// Gathered in a list and put in order at the end rather than kept in
// order as they come: a whole font's glyphs cost no allocation each, and
// the sort moves keys, not glyphs.
LvglRecords::Glyphs LvglRecords::takeGlyphs()
{
    if (m_glyphs.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL: no record stands for a Unicode character"));
    QList<quint64> keys(m_glyphs.size());  // the code point, then the record's place: the first record wins
    for (qsizetype i = 0; i < m_glyphs.size(); ++i)
        keys[i] = quint64(m_glyphs.at(i).codePoint) << 32 | quint64(i);
    std::sort(keys.begin(), keys.end());
    Glyphs glyphs;
    glyphs.glyphs.reserve(keys.size());
    glyphs.codePoints.reserve(keys.size());
    for (quint64 key : std::as_const(keys)) {
        const char32_t codePoint = char32_t(key >> 32);
        if (glyphs.codePoints.isEmpty() || glyphs.codePoints.constLast() != codePoint) {
            glyphs.codePoints << codePoint;
            glyphs.glyphs << std::move(m_glyphs[qsizetype(key & 0xFFFFFFFF)]);
        }
    }
    m_glyphs.clear();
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
