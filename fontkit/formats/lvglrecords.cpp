#include "formats/lvglrecords.h"

#include "formats/outputformat.h"
#include "model/toolerror.h"

#include <QCoreApplication>

#include <vector>

LvglRecords::LvglRecords(const FontDescription &font)
    : m_layout(font.layout), m_target(exportLayout(font.layout.width, font.layout.height)), m_asIs(m_layout == m_target),
      m_info(exportInfo(font))
{
    m_glyphs.reserve(font.records);
}

void LvglRecords::add(qint32 index, QByteArrayView bytes)
{
    const std::optional<char32_t> character = index < m_info.glyphs.size() ? m_info.glyphs.at(index).character : std::nullopt;
    // Records already in rows, msb first, ink 1 are read where they lie.
    const QByteArray converted = m_asIs ? QByteArray() : recordInExportLayout(bytes, m_layout);
    const QByteArrayView rows = m_asIs ? bytes : QByteArrayView(converted);
    if (!character) {
        m_leftOut += rows.count('\0') != rows.size();
        return;
    }
    m_glyphs << lvglGlyph(*character, rows.data(), m_layout.width, m_layout.height, m_info.ascent, &m_bitmaps);
}

void LvglRecords::add(qint32 first, QByteArrayView run, qsizetype size)
{
    for (qsizetype at = 0; at < run.size(); at += size)
        add(qint32(first + at / size), run.sliced(at, size));
}

// Gathered in a list and put in order at the end rather than kept in
// order as they come: a whole font's glyphs cost no allocation each. The
// order is a radix sort of keys, the code point above the record's place,
// two passes of 11 bits over the 21 of a code point: each pass keeps the
// order it is given, so of one character's records the first comes first.
namespace {

QList<quint64> inCodePointOrder(const QList<LvglGlyph> &glyphs)
{
    constexpr int kDigitBits = 11;
    constexpr quint64 kDigits = 1 << kDigitBits;
    QList<quint64> keys(glyphs.size()), sorted(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        keys[i] = quint64(glyphs.at(i).codePoint) << 32 | quint64(i);
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = 32 + pass * kDigitBits;
        std::vector<qsizetype> starts(kDigits + 1, 0);
        for (quint64 key : std::as_const(keys))
            ++starts[(key >> shift & (kDigits - 1)) + 1];
        for (quint64 digit = 0; digit < kDigits; ++digit)
            starts[digit + 1] += starts[digit];
        for (quint64 key : std::as_const(keys))
            sorted[starts[key >> shift & (kDigits - 1)]++] = key;
        keys.swap(sorted);
    }
    return keys;
}

} // namespace

LvglRecords::Glyphs LvglRecords::takeGlyphs()
{
    if (m_glyphs.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL: no record stands for a Unicode character"));
    const QList<quint64> keys = inCodePointOrder(m_glyphs);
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
    glyphs.maps = lvglCmaps(glyphs.codePoints);
    if (glyphs.maps.size() > kLvglMostCmaps)
        throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL: the characters take %1 character maps, more than the "
                                                                     "%2 LVGL counts; leave some out")
                            .arg(glyphs.maps.size()).arg(kLvglMostCmaps));
    return glyphs;
}

QStringList LvglRecords::notes() const
{
    QStringList notes = exportLayoutNotes(m_layout, QStringLiteral("LVGL"));
    if (m_leftOut > 0)
        notes << QCoreApplication::translate("quorvane-font", "%1 record(s) with dots have no Unicode character to go under in LVGL; left out").arg(m_leftOut);
    return notes;
}
