#include "formats/lvglrecords.h"

#include "formats/outputformat.h"
#include "model/recordlayout.h"
#include "model/toolerror.h"

#include <QCoreApplication>

#include <algorithm>
#include <bit>
#include <cstring>

// Where the processor counts bits in one instruction, a copy of what
// counts them takes it (GCC only: clang does not give a cloned function
// its plain name).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUORVANE_LVGL_COUNTS_BITS __attribute__((target_clones("popcnt", "default")))
#else
#define QUORVANE_LVGL_COUNTS_BITS
#endif

namespace {

// The characters of a font, as a set of code points: a bit each, up to
// the highest, and the count of those below each word, so that a code
// point's rank among them is a count of bits. The set is the sorted list
// of the characters without a sort: the bits are read in order.
class CodePointSet
{
public:
    // Words for the Basic Multilingual Plane at first, more for a higher
    // character.
    explicit CodePointSet(const QList<std::optional<char32_t>> &characters) : m_words(0x10000 / 64, 0)
    {
        for (const std::optional<char32_t> &character : characters) {
            if (!character)
                continue;
            const size_t word = *character / 64;
            if (word >= m_words.size())
                m_words.resize(word + 1, 0);
            m_words[word] |= quint64(1) << (*character % 64);
        }
        m_count = countBelow(m_words, m_below);
    }

    // The rank of `codePoint`, one of the set.
    qint32 rank(char32_t codePoint) const
    {
        const quint64 lower = (quint64(1) << (codePoint % 64)) - 1;
        return m_below[codePoint / 64] + std::popcount(m_words[codePoint / 64] & lower);
    }
    // The code points, ascending.
    QList<char32_t> codePoints() const
    {
        QList<char32_t> codePoints(m_count);
        char32_t *next = codePoints.data();
        for (size_t word = 0; word < m_words.size(); ++word) {
            for (quint64 bits = m_words[word]; bits; bits &= bits - 1)
                *next++ = char32_t(word * 64 + size_t(std::countr_zero(bits)));
        }
        return codePoints;
    }

private:
    // The bits set below each word, into `below`; all of them.
    QUORVANE_LVGL_COUNTS_BITS
    static qint32 countBelow(const std::vector<quint64> &words, std::vector<qint32> &below)
    {
        below.resize(words.size());
        qint32 count = 0;
        for (size_t word = 0; word < words.size(); ++word) {
            below[word] = count;
            count += std::popcount(words[word]);
        }
        return count;
    }

    std::vector<quint64> m_words;
    std::vector<qint32> m_below;
    qint32 m_count = 0;
};

// Each record's place: the rank of its character, -1 for none.
QUORVANE_LVGL_COUNTS_BITS
void rankRecords(const CodePointSet &set, const QList<std::optional<char32_t>> &characters, std::vector<qint32> &placeOf)
{
    const qsizetype records = std::min(qsizetype(placeOf.size()), characters.size());
    for (qsizetype record = 0; record < records; ++record) {
        if (const std::optional<char32_t> character = characters.at(record))
            placeOf[size_t(record)] = set.rank(*character);
    }
}

} // namespace

// Each record's place: the rank of its character among the font's, a
// character's records all at one place, which the first to come fills.
LvglRecords::LvglRecords(const FontDescription &font)
    : m_layout(font.layout), m_asIs(m_layout == exportLayout(font.layout.width, font.layout.height)),
      m_ascent(qBound(0, font.ascent, font.layout.height)), m_rowBytes((m_layout.width + 7) / 8),
      m_placeOf(size_t(qMax(font.records, 0)), -1)
{
    const QList<std::optional<char32_t>> characters = exportCharacters(font);
    const CodePointSet set(characters);
    m_codePoints = set.codePoints();
    rankRecords(set, characters, m_placeOf);
    m_come.assign(size_t(m_codePoints.size()), false);
    // each cell a whole number of 16 bytes, with room to read a word past the last
    m_cellStride = (qsizetype(m_rowBytes) * m_layout.height + 15) / 16 * 16;
    m_cells = std::make_unique_for_overwrite<char[]>(size_t(m_cellStride * m_codePoints.size() + kRoomPast));
    std::memset(m_cells.get() + m_cellStride * m_codePoints.size(), 0, kRoomPast);
}

// A record with no character is only looked at for dots, to be counted.
// Of the others, each character's first is kept whole in its place's
// cell, and cropped when the last has come, the cells then in order.
void LvglRecords::keep(qint32 index, const char *rows, qsizetype size)
{
    const qint32 place = index < qint32(m_placeOf.size()) ? m_placeOf[size_t(index)] : -1;
    if (place < 0) {
        m_leftOut += allZero(QByteArrayView(rows, size)) ? 0 : 1;
        return;
    }
    if (m_come[size_t(place)])
        return;  // a character's first record has come
    m_come[size_t(place)] = true;
    std::memcpy(cell(place), rows, size_t(size));
}

void LvglRecords::add(qint32 index, QByteArrayView bytes)
{
    // Records already in rows, msb first, ink 1 are kept as they lie.
    const QByteArray converted = m_asIs ? QByteArray() : recordInExportLayout(bytes, m_layout);
    const QByteArrayView rows = m_asIs ? bytes : QByteArrayView(converted);
    keep(index, rows.data(), rows.size());
}

// Records in rows are copied into their cells 16 bytes at a time, a
// cell's padding taking what follows its record in the run, but for the
// run's last few, which are copied as they are: nothing past the run is
// read.
void LvglRecords::add(qint32 first, QByteArrayView run, qsizetype size)
{
    if (!m_asIs || run.isEmpty()) {
        for (qsizetype at = 0; at < run.size(); at += size)
            add(qint32(first + at / size), run.sliced(at, size));
        return;
    }
    const qsizetype count = run.size() / size;
    const qint32 places = qint32(m_placeOf.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint32 index = qint32(first + i);
        const char *rows = run.data() + i * size;
        const qint32 place = index < places ? m_placeOf[size_t(index)] : -1;
        if (place < 0 || m_come[size_t(place)] || (count - i) * size < m_cellStride) {
            keep(index, rows, size);
            continue;
        }
        m_come[size_t(place)] = true;
        char *to = cell(place);
        for (qsizetype k = 0; k < m_cellStride; k += 16)
            std::memcpy(to + k, rows + k, 16);
    }
}

// The places whose record came, in order, cropped to their ink; those of
// characters whose records never came are left out.
LvglCroppedGlyphs LvglRecords::takeCropped()
{
    LvglCroppedGlyphs glyphs{{}, {}, {}, m_rowBytes, m_ascent, {}};
    const qsizetype places = m_codePoints.size();
    for (qsizetype place = 0; place < places; ++place) {
        if (!m_come[size_t(place)])
            std::memset(cell(qint32(place)), 0, size_t(m_cellStride));  // looked at below, then left out
    }
    std::vector<LvglBox> boxes(static_cast<size_t>(places));
    lvglInkBoxes(m_cells.get(), places, m_cellStride, m_layout.width, m_layout.height, boxes.data());
    const auto rowsOf = [this](qint32 place, const LvglBox &box) -> const char * {
        return box.width ? cell(place) + box.top * m_rowBytes : nullptr;
    };
    if (std::all_of(m_come.begin(), m_come.end(), [](quint8 come) { return come != 0; })) {
        glyphs.codePoints = std::move(m_codePoints);
        glyphs.boxes = std::move(boxes);
        glyphs.rows.resize(size_t(places));
        for (qsizetype place = 0; place < places; ++place)
            glyphs.rows[size_t(place)] = rowsOf(qint32(place), glyphs.boxes[size_t(place)]);
    } else {
        for (qsizetype place = 0; place < places; ++place) {
            if (m_come[size_t(place)]) {
                glyphs.codePoints << m_codePoints.at(place);
                glyphs.boxes.push_back(boxes[size_t(place)]);
                glyphs.rows.push_back(rowsOf(qint32(place), boxes[size_t(place)]));
            }
        }
    }
    m_codePoints.clear();
    m_come.clear();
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
                                   m_layout.width, m_ascent, &m_bitmaps);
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
