#include "formats/lvglrecords.h"

#include "formats/outputformat.h"
#include "model/toolerror.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {

constexpr LvglBox kNotCome{0, 0, 0, -1};

// The records that stand for a character, as keys, the code point above
// the record's number, in code point order: a radix sort, two passes of 11
// bits over the 21 of a code point; each pass keeps the order it is
// given, so of one character's records the first comes first.
std::vector<quint64> inCodePointOrder(const QList<ExportGlyph> &glyphs)
{
    constexpr int kDigitBits = 11;
    constexpr quint64 kDigits = 1 << kDigitBits;
    std::vector<quint64> keys, sorted;
    keys.reserve(size_t(glyphs.size()));
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (const std::optional<char32_t> character = glyphs.at(i).character)
            keys.push_back(quint64(*character) << 32 | quint64(i));
    }
    sorted.resize(keys.size());
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = 32 + pass * kDigitBits;
        std::vector<qsizetype> starts(kDigits + 1, 0);
        for (quint64 key : keys)
            ++starts[(key >> shift & (kDigits - 1)) + 1];
        for (quint64 digit = 0; digit < kDigits; ++digit)
            starts[digit + 1] += starts[digit];
        for (quint64 key : keys)
            sorted[size_t(starts[key >> shift & (kDigits - 1)]++)] = key;
        keys.swap(sorted);
    }
    return keys;
}

} // namespace

// Each record's place: the rank of its character among the font's, a
// character's records all at one place, which the first to come fills.
LvglRecords::LvglRecords(const FontDescription &font)
    : m_layout(font.layout), m_asIs(m_layout == exportLayout(font.layout.width, font.layout.height)),
      m_info(exportInfo(font)), m_rowBytes((m_layout.width + 7) / 8), m_placeOf(size_t(qMax(font.records, 0)), -1)
{
    const std::vector<quint64> keys = inCodePointOrder(m_info.glyphs);
    m_codePoints.reserve(qsizetype(keys.size()));
    for (quint64 key : keys) {
        const char32_t codePoint = char32_t(key >> 32);
        if (m_codePoints.isEmpty() || m_codePoints.constLast() != codePoint)
            m_codePoints << codePoint;
        m_placeOf[size_t(key & 0xFFFFFFFF)] = qint32(m_codePoints.size() - 1);
    }
    m_boxes.assign(size_t(m_codePoints.size()), kNotCome);
    m_rows.assign(size_t(m_codePoints.size()), nullptr);
}

// A record with no character is only looked at for dots, to be counted.
void LvglRecords::place(qint32 index, const char *rows, qsizetype size, const LvglBox &inkBox)
{
    const qint32 place = index < qint32(m_placeOf.size()) ? m_placeOf[size_t(index)] : -1;
    if (place < 0) {
        m_leftOut += QByteArrayView(rows, size).count('\0') != size;
        return;
    }
    LvglBox &box = m_boxes[size_t(place)];
    if (box.height >= 0)
        return;  // a character's first record has come
    box = inkBox;
    if (box.width == 0)
        return;
    const qsizetype bytes = qsizetype(box.height) * m_rowBytes;
    char *kept = m_bitmaps.take(bytes);
    std::memcpy(kept, rows + box.top * m_rowBytes, size_t(bytes));
    m_rows[size_t(place)] = kept;
}

void LvglRecords::add(qint32 index, QByteArrayView bytes)
{
    // Records already in rows, msb first, ink 1 are read where they lie.
    const QByteArray converted = m_asIs ? QByteArray() : recordInExportLayout(bytes, m_layout);
    const QByteArrayView rows = m_asIs ? bytes : QByteArrayView(converted);
    place(index, rows.data(), rows.size(), lvglInkBox(rows.data(), m_layout.width, m_layout.height));
}

// Records in rows have their boxes found a batch at a time, in one call.
void LvglRecords::add(qint32 first, QByteArrayView run, qsizetype size)
{
    if (!m_asIs) {
        for (qsizetype at = 0; at < run.size(); at += size)
            add(qint32(first + at / size), run.sliced(at, size));
        return;
    }
    constexpr qsizetype kBatch = 256;
    LvglBox boxes[kBatch];
    const qsizetype count = run.size() / size;
    for (qsizetype done = 0; done < count; done += kBatch) {
        const qsizetype batch = std::min(kBatch, count - done);
        const char *cells = run.data() + done * size;
        lvglInkBoxes(cells, batch, m_layout.width, m_layout.height, boxes);
        for (qsizetype i = 0; i < batch; ++i)
            place(qint32(first + done + i), cells + i * size, size, boxes[i]);
    }
}

// The places whose record came, in order; those of characters whose
// records never came are left out.
LvglCroppedGlyphs LvglRecords::takeCropped()
{
    LvglCroppedGlyphs glyphs{{}, {}, {}, m_rowBytes, m_info.ascent, {}};
    const auto come = [](const LvglBox &box) { return box.height >= 0; };
    if (std::all_of(m_boxes.begin(), m_boxes.end(), come)) {
        glyphs.codePoints = std::move(m_codePoints);
        glyphs.boxes = std::move(m_boxes);
        glyphs.rows = std::move(m_rows);
    } else {
        for (size_t place = 0; place < m_boxes.size(); ++place) {
            if (come(m_boxes[place])) {
                glyphs.codePoints << m_codePoints.at(qsizetype(place));
                glyphs.boxes.push_back(m_boxes[place]);
                glyphs.rows.push_back(m_rows[place]);
            }
        }
    }
    m_codePoints.clear();
    m_boxes.clear();
    m_rows.clear();
    if (glyphs.codePoints.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL: no record stands for a Unicode character"));
    m_count = glyphs.codePoints.size();
    glyphs.maps = lvglMapRanges(glyphs.codePoints.constData(), qint32(glyphs.codePoints.size()));
    if (glyphs.maps.size() > size_t(kLvglMostCmaps))
        throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL: the characters take %1 character maps, more than the "
                                                                     "%2 LVGL counts; leave some out")
                            .arg(glyphs.maps.size()).arg(kLvglMostCmaps));
    return glyphs;
}

LvglRecords::Glyphs LvglRecords::takeGlyphs()
{
    LvglCroppedGlyphs cropped = takeCropped();
    Glyphs glyphs;
    glyphs.glyphs.reserve(cropped.codePoints.size());
    for (qsizetype id = 0; id < cropped.codePoints.size(); ++id) {
        glyphs.glyphs << lvglGlyph(cropped.codePoints.at(id), cropped.boxes[size_t(id)], cropped.rows[size_t(id)], m_rowBytes,
                                   m_layout.width, m_info.ascent, &m_bitmaps);
    }
    glyphs.maps = lvglCmaps(cropped.codePoints, cropped.maps);
    glyphs.codePoints = std::move(cropped.codePoints);
    return glyphs;
}

QStringList LvglRecords::notes() const
{
    QStringList notes = exportLayoutNotes(m_layout, QStringLiteral("LVGL"));
    if (m_leftOut > 0)
        notes << QCoreApplication::translate("quorvane-font", "%1 record(s) with dots have no Unicode character to go under in LVGL; left out").arg(m_leftOut);
    return notes;
}
