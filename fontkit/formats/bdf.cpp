#include "formats/bdf.h"

#include "model/toolerror.h"

#include <QCoreApplication>
#include <QtEndian>

#include "encodings.h"
#include "model/nativecode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// At 72 dots per inch a point is a dot, so the point size is the pixel size.
constexpr int kResolution = 72;

// Glyphs' text is handed on in windows of this much: the output writes a
// window straight to its file, with no copy of its own. Half a MiB a
// window: a whole GB2312 font's text (1.26 MB) is three writes, not
// twenty, and writing it measured about a tenth faster.
constexpr qsizetype kTextWindow = 512 * 1024;

struct Registry
{
    QByteArray registry;
    QByteArray encoding;
};

Registry registryOf(const ExportFont &font, bool native)
{
    if (!native || !font.encoding)
        return {"ISO10646", "1"};
    return {font.encoding->x11.registry, font.encoding->x11.encoding};
}

// What an XLFD field may hold: no '-' (the separator), no wildcards, no
// quotes; printable ASCII, as X's font server compares names.
QByteArray xlfdField(const QString &text)
{
    QByteArray field;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = u > 0x20 && u < 0x7F && u != '-' && u != '*' && u != '?' && u != ','
                             && u != '"';
        field += allowed ? char(u) : ' ';
    }
    field = field.simplified();
    return field.isEmpty() ? QByteArray("Raw") : field;
}

// The ENCODING of record `record`, or nothing when it has none.
std::optional<quint32> encodingOf(const ExportFont &font, const ExportGlyph &glyph, bool native)
{
    if (!native || !font.encoding)
        return glyph.character ? std::optional<quint32>(*glyph.character) : std::nullopt;
    if (!glyph.code)
        return std::nullopt;
    const quint32 code = nativeCode(*font.encoding, *glyph.code, font.encoding->x11.sevenBit);
    return code != 0 ? std::optional<quint32>(code) : std::nullopt;
}

// A blank glyph stands in for characters a font lacks: the space, or the
// ideographic space, or else the first glyph.
quint32 defaultChar(const std::vector<std::pair<qsizetype, quint32>> &written, const ExportFont &font)
{
    for (char32_t blank : {U' ', U'\u3000'}) {
        for (const auto &[record, encoding] : written) {
            if (font.glyphs.at(record).character == blank)
                return encoding;
        }
    }
    return written.front().second;
}

QByteArray quoted(const QByteArray &text)
{
    return '"' + QByteArray(text).replace('"', "\"\"") + '"';
}

// "-misc-Unifont-Medium-R-Normal--16-160-72-72-C-160-ISO10646-1"
QByteArray xlfdName(const ExportFont &font, bool native)
{
    const Registry registry = registryOf(font, native);
    const QByteArray pixels = QByteArray::number(font.height);
    const QByteArray resolution = QByteArray::number(kResolution);
    return "-misc-" + xlfdField(font.name) + "-Medium-R-Normal--" + pixels + '-'
           + QByteArray::number(font.height * 10) + '-' + resolution + '-' + resolution + "-C-"
           + QByteArray::number(font.width * 10) + '-' + registry.registry + '-' + registry.encoding;
}

QByteArray header(const ExportFont &font, bool native, int glyphs, quint32 defaultCode)
{
    const Registry registry = registryOf(font, native);
    const QByteArray family = xlfdField(font.name);
    const QByteArray pixels = QByteArray::number(font.height);
    const QByteArray resolution = QByteArray::number(kResolution);
    const QList<std::pair<QByteArray, QByteArray>> properties = {
        {"FOUNDRY", quoted("misc")},
        {"FAMILY_NAME", quoted(family)},
        {"WEIGHT_NAME", quoted("Medium")},
        {"SLANT", quoted("R")},
        {"SETWIDTH_NAME", quoted("Normal")},
        {"ADD_STYLE_NAME", quoted("")},
        {"PIXEL_SIZE", pixels},
        {"POINT_SIZE", QByteArray::number(font.height * 10)},
        {"RESOLUTION_X", resolution},
        {"RESOLUTION_Y", resolution},
        {"SPACING", quoted("C")},
        {"AVERAGE_WIDTH", QByteArray::number(font.width * 10)},
        {"CHARSET_REGISTRY", quoted(registry.registry)},
        {"CHARSET_ENCODING", quoted(registry.encoding)},
        {"FONT_ASCENT", QByteArray::number(font.ascent)},
        {"FONT_DESCENT", QByteArray::number(font.height - font.ascent)},
        {"DEFAULT_CHAR", QByteArray::number(defaultCode)},
    };
    QByteArray text = "STARTFONT 2.1\nFONT " + xlfdName(font, native) + "\nSIZE " + pixels + ' '
                      + resolution + ' ' + resolution + "\nFONTBOUNDINGBOX "
                      + QByteArray::number(font.width) + ' ' + pixels + " 0 "
                      + QByteArray::number(font.ascent - font.height) + "\nSTARTPROPERTIES "
                      + QByteArray::number(properties.size()) + '\n';
    for (const auto &[name, value] : properties)
        text += name + ' ' + value + '\n';
    return text + "ENDPROPERTIES\nCHARS " + QByteArray::number(glyphs) + '\n';
}

// Writes `value` in hex, upper case, at least `digits` long, at `out`; returns the end.
char *putHex(char *out, quint32 value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    char reversed[8];
    int count = 0;
    do {
        reversed[count++] = hex[value & 15];
        value >>= 4;
    } while (value != 0 || count < digits);
    while (count > 0)
        *out++ = reversed[--count];
    return out;
}

// The four hex digits of a 16-bit value, most significant first, as the
// bytes of one word, worked out in registers: a font's bitmaps are most of
// its text, and a table of every pair would not stay in the cache. Each
// nibble is spread to a byte of its own, then made a digit, '0' to '9' or
// 'A' to 'F' (a nibble over 9 gets the 7 characters between).
inline quint32 hexDigits(quint32 value)
{
    quint32 x = (value & 0xFF00u) << 8 | (value & 0x00FFu);
    x = (x & 0x00F000F0u) << 4 | (x & 0x000F000Fu);
    const quint32 letters = ((x + 0x06060606u) >> 4) & 0x01010101u;
    return qToBigEndian(x + 0x30303030u + letters * 7);
}

// The eight hex digits of a 32-bit value, as hexDigits() makes four, in
// a 64-bit word.
inline quint64 hexDigits8(quint32 value)
{
    quint64 x = (quint64(value) & 0xFFFF0000u) << 16 | (value & 0x0000FFFFu);
    x = (x & 0x0000FF000000FF00u) << 8 | (x & 0x000000FF000000FFu);
    x = (x & 0x00F000F000F000F0u) << 4 | (x & 0x000F000F000F000Fu);
    const quint64 letters = ((x + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
    return qToBigEndian(x + 0x3030303030303030u + letters * 7);
}

quint32 bigEndian32(const unsigned char *bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
}

// One row of a bitmap in hex, four bytes a word, then two, then one.
char *putHexRow(char *out, const unsigned char *bytes, qsizetype count)
{
    for (; count >= 4; count -= 4, bytes += 4, out += 8) {
        const quint64 digits = hexDigits8(bigEndian32(bytes));
        std::memcpy(out, &digits, 8);
    }
    if (count >= 2) {
        const quint32 digits = hexDigits(quint32(bytes[0]) << 8 | bytes[1]);
        std::memcpy(out, &digits, 4);
        out += 4;
        bytes += 2;
        count -= 2;
    }
    if (count == 1) {
        const quint32 digits = hexDigits(quint32(bytes[0]) << 8);
        std::memcpy(out, &digits, 2);  // the byte's two digits
        out += 2;
    }
    return out;
}

#if defined(__SSE2__)
// Eight rows of two bytes in hex, a line each, sixteen bytes a step: each
// byte's nibbles spread to bytes of their own and made digits together.
char *putEightShortRows(char *out, const unsigned char *bytes)
{
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(in, 4), nibble);
    const __m128i low = _mm_and_si128(in, nibble);
    const auto digits = [](__m128i values) {
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(values, _mm_set1_epi8(9)), _mm_set1_epi8(7));
        return _mm_add_epi8(_mm_add_epi8(values, _mm_set1_epi8('0')), letters);
    };
    alignas(16) char text[32];
    _mm_store_si128(reinterpret_cast<__m128i *>(text), digits(_mm_unpacklo_epi8(high, low)));
    _mm_store_si128(reinterpret_cast<__m128i *>(text + 16), digits(_mm_unpackhi_epi8(high, low)));
    for (int row = 0; row < 8; ++row, out += 5) {
        std::memcpy(out, text + 4 * row, 4);
        out[4] = '\n';
    }
    return out;
}
#endif

// The rows of a bitmap in hex, a line each. Rows of two bytes (cells 9 to
// 16 dots wide, the most common) go eight at a time where the processor
// has SSE2, then two at a time, four bytes a word.
char *putHexRows(char *out, const unsigned char *bytes, qsizetype rowBytes, qsizetype kept, int rows)
{
    int row = 0;
    if (rowBytes == 2 && kept == 2) {
#if defined(__SSE2__)
        for (; row + 8 <= rows; row += 8, bytes += 16)
            out = putEightShortRows(out, bytes);
#endif
        for (; row + 2 <= rows; row += 2, bytes += 4, out += 10) {
            const quint64 digits = hexDigits8(bigEndian32(bytes));
            std::memcpy(out, &digits, 4);
            out[4] = '\n';
            std::memcpy(out + 5, reinterpret_cast<const char *>(&digits) + 4, 4);
            out[9] = '\n';
        }
    }
    for (; row < rows; ++row, bytes += rowBytes) {
        out = putHexRow(out, bytes, kept);
        *out++ = '\n';
    }
    return out;
}

// `value` in decimal, two digits a step.
char *putDecimal(char *out, quint32 value)
{
    static constexpr auto kPairs = [] {
        std::array<char, 200> pairs{};
        for (int n = 0; n < 100; ++n) {
            pairs[size_t(2 * n)] = char('0' + n / 10);
            pairs[size_t(2 * n + 1)] = char('0' + n % 10);
        }
        return pairs;
    }();
    char reversed[10];
    int count = 0;
    for (; value >= 100; value /= 100, count += 2)
        std::memcpy(reversed + 8 - count, kPairs.data() + 2 * (value % 100), 2);
    if (value >= 10) {
        std::memcpy(reversed + 8 - count, kPairs.data() + 2 * value, 2);
        count += 2;
    } else {
        reversed[9 - count] = char('0' + value);
        ++count;
    }
    std::memcpy(out, reversed + 10 - count, size_t(count));
    return out + count;
}

char *putText(char *out, const char *text, qsizetype size)
{
    std::memcpy(out, text, size_t(size));
    return out + size;
}

// A glyph's metrics: `width` dots wide from the left edge of the cell,
// the cell's height on the font's baseline.
QByteArray metricsOf(const ExportFont &font, int width)
{
    return "SWIDTH " + QByteArray::number(qRound(1000.0 * width / font.height)) + " 0\nDWIDTH "
           + QByteArray::number(width) + " 0\nBBX " + QByteArray::number(width) + ' ' + QByteArray::number(font.height)
           + " 0 " + QByteArray::number(font.ascent - font.height) + '\n';
}

// One glyph, STARTCHAR to ENDCHAR, written straight into `out` (which has
// room for it: a whole font is tens of thousands of these).
char *putGlyph(char *out, const ExportFont &font, qsizetype record, quint32 encoding, const QByteArray &metrics,
               const char *rows, int width)
{
    const ExportGlyph &glyph = font.glyphs.at(record);
    out = putText(out, "STARTCHAR ", 10);
    if (glyph.character && *glyph.character <= 0xFFFF) {
        out = putText(out, "uni", 3);
        const quint32 digits = hexDigits(*glyph.character);
        std::memcpy(out, &digits, 4);
        out += 4;
    } else if (glyph.character) {
        out = putHex(putText(out, "u", 1), *glyph.character, 4);
    } else
        out = putHex(putText(out, "code", 4), encoding, 4);
    out = putDecimal(putText(out, "\nENCODING ", 10), encoding);
    *out++ = '\n';
    out = putText(out, metrics.constData(), metrics.size());
    out = putText(out, "BITMAP\n", 7);
    const qsizetype kept = (width + 7) / 8;  // a narrower glyph's bytes of each row
    out = putHexRows(out, reinterpret_cast<const unsigned char *>(rows), font.rowBytes(), kept, font.height);
    return putText(out, "ENDCHAR\n", 8);
}


} // namespace


BdfText::BdfText(const ExportFont &font, bool native)
    : m_font(font), m_native(native)
{
    // Each ENCODING once: the first record that stands for it keeps it.
    // Marks as many as the largest ENCODING needs, not one a code point:
    // most fonts stay in the BMP, and the marks are made for every font.
    m_encodings.resize(size_t(font.glyphs.size()));
    quint32 largest = 0;
    for (qsizetype record = 0; record < font.glyphs.size(); ++record) {
        m_encodings[size_t(record)] = encodingOf(font, font.glyphs.at(record), native);
        largest = qMax(largest, m_encodings[size_t(record)].value_or(0));
    }
    std::vector<std::pair<qsizetype, quint32>> written;
    written.reserve(size_t(font.glyphs.size()));
    std::vector<bool> taken(qMin<size_t>(size_t(largest) + 1, 0x110000));  // native codes are smaller
    for (qsizetype record = 0; record < font.glyphs.size(); ++record) {
        std::optional<quint32> &encoding = m_encodings[size_t(record)];
        if (encoding && *encoding < taken.size() && !taken[*encoding]) {
            taken[*encoding] = true;
            written.emplace_back(record, *encoding);
        } else {
            encoding.reset();
        }
    }
    if (written.empty())
        throw ToolError(native ? QCoreApplication::translate("quorvane-font", "BDF: no record has a code to write it under")
                               : QCoreApplication::translate("quorvane-font", "BDF: no record stands for a Unicode character"));
    m_glyphs = int(written.size());
    m_default = defaultChar(written, font);
    // Every glyph is the whole cell, its origin at the cell's left edge on the baseline.
    m_metrics = metricsOf(font, font.width);
    // The most a glyph takes: its name and ENCODING lines, the metrics, hex rows.
    m_text.resize(size_t(kTextWindow + 64 + m_metrics.size() + font.height * (font.rowBytes() * 2 + 1)));
}

QByteArray BdfText::header() const
{
    return ::header(m_font, m_native, m_glyphs, m_default);
}

QByteArray BdfText::glyph(qsizetype record, const char *rows, int width)
{
    if (m_gathered >= kTextWindow)
        m_gathered = 0;  // the window lent last time is written by now
    if (width <= 0 || width > m_font.width)
        width = m_font.width;
    const std::optional<quint32> encoding = m_encodings.at(size_t(record));
    if (!encoding) {
        const qsizetype size = m_font.glyphSize();
        if (std::any_of(rows, rows + size, [](char byte) { return byte != 0; }))
            ++m_leftOut;
        return {};
    }
    // The text goes in the same buffer each time: no glyph of the cell's
    // width allocates, nor copies the metrics (whose count of users every
    // copy would change).
    QByteArray narrower;
    const QByteArray &metrics = width == m_font.width ? m_metrics : (narrower = metricsOf(m_font, width));
    const char *end = putGlyph(m_text.data() + m_gathered, m_font, record, *encoding, metrics, rows, width);
    m_gathered = end - m_text.data();
    return m_gathered >= kTextWindow ? QByteArray::fromRawData(m_text.data(), m_gathered) : QByteArray();
}

QByteArray BdfText::end()
{
    const qsizetype left = m_gathered >= kTextWindow ? 0 : m_gathered;
    m_gathered = 0;
    return QByteArray(m_text.data(), left) + "ENDFONT\n";
}
