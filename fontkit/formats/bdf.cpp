#include "formats/bdf.h"

#include "model/toolerror.h"

#include <QCoreApplication>

#include "encodings.h"
#include "model/nativecode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// At 72 dots per inch a point is a dot, so the point size is the pixel size.
constexpr int kResolution = 72;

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

// Every byte's two hex digits, looked up rather than worked out: a font's
// bitmaps are most of its text.
struct HexBytes
{
    HexBytes()
    {
        for (int byte = 0; byte < 256; ++byte)
            putHex(digits[byte], quint32(byte), 2);
    }
    char digits[256][2];
};

char *putDecimal(char *out, quint32 value)
{
    char reversed[10];
    int count = 0;
    do {
        reversed[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *out++ = reversed[--count];
    return out;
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
    if (glyph.character)
        out = putHex(*glyph.character > 0xFFFF ? putText(out, "u", 1) : putText(out, "uni", 3), *glyph.character, 4);
    else
        out = putHex(putText(out, "code", 4), encoding, 4);
    out = putDecimal(putText(out, "\nENCODING ", 10), encoding);
    *out++ = '\n';
    out = putText(out, metrics.constData(), metrics.size());
    out = putText(out, "BITMAP\n", 7);
    static const HexBytes hexBytes;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(rows);
    const qsizetype rowBytes = font.rowBytes();
    const qsizetype kept = (width + 7) / 8;  // a narrower glyph's bytes of each row
    for (int row = 0; row < font.height; ++row, bytes += rowBytes) {
        for (qsizetype i = 0; i < kept; ++i, out += 2)
            std::memcpy(out, hexBytes.digits[bytes[i]], 2);
        *out++ = '\n';
    }
    return putText(out, "ENDCHAR\n", 8);
}

} // namespace

QByteArray xlfdName(const ExportFont &font, bool native)
{
    const Registry registry = registryOf(font, native);
    const QByteArray pixels = QByteArray::number(font.height);
    const QByteArray resolution = QByteArray::number(kResolution);
    return "-misc-" + xlfdField(font.name) + "-Medium-R-Normal--" + pixels + '-'
           + QByteArray::number(font.height * 10) + '-' + resolution + '-' + resolution + "-C-"
           + QByteArray::number(font.width * 10) + '-' + registry.registry + '-' + registry.encoding;
}

BdfText::BdfText(const ExportFont &font, bool native)
    : m_font(font), m_native(native)
{
    // Each ENCODING once: the first record that stands for it keeps it.
    std::vector<std::pair<qsizetype, quint32>> written;
    written.reserve(size_t(font.glyphs.size()));
    std::vector<bool> taken(0x110000);  // every code point; native codes are smaller
    m_encodings.resize(size_t(font.glyphs.size()));
    for (qsizetype record = 0; record < font.glyphs.size(); ++record) {
        const std::optional<quint32> encoding = encodingOf(font, font.glyphs.at(record), native);
        if (encoding && *encoding < taken.size() && !taken[*encoding]) {
            taken[*encoding] = true;
            written.emplace_back(record, *encoding);
            m_encodings[size_t(record)] = encoding;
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
    m_glyphRoom = 64 + m_metrics.size() + font.height * (font.rowBytes() * 2 + 1);
}

QByteArray BdfText::header() const
{
    return ::header(m_font, m_native, m_glyphs, m_default);
}

QByteArray BdfText::glyph(qsizetype record, const char *rows, int width)
{
    if (width <= 0 || width > m_font.width)
        width = m_font.width;
    const std::optional<quint32> encoding = m_encodings.at(size_t(record));
    if (!encoding) {
        const qsizetype size = m_font.glyphSize();
        if (std::any_of(rows, rows + size, [](char byte) { return byte != 0; }))
            ++m_leftOut;
        return {};
    }
    // The text goes in the same buffer each time: once the caller has let
    // the last glyph's text go, no glyph allocates.
    m_glyph.resize(m_glyphRoom);
    const char *end = putGlyph(m_glyph.data(), m_font, record, *encoding,
                               width == m_font.width ? m_metrics : metricsOf(m_font, width), rows, width);
    m_glyph.truncate(end - m_glyph.constData());
    return m_glyph;
}

BdfFont writeBdf(const ExportFont &font, bool native)
{
    BdfFont bdf;
    BdfText text(font, native);
    bdf.text = text.header();
    bdf.text.reserve(bdf.text.size() + font.glyphs.size() * (100 + font.glyphSize() * 2 + font.height));
    for (qsizetype record = 0; record < font.glyphs.size(); ++record)
        bdf.text += text.glyph(record, font.glyphRows(record), font.width);
    bdf.text += text.end();
    bdf.glyphs = text.glyphs();
    bdf.leftOut = text.leftOut();
    return bdf;
}
