#include "bdf.h"

#include "encodings.h"
#include "nativecode.h"

#include <QSet>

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

QByteArray glyphName(const ExportGlyph &glyph, quint32 encoding)
{
    if (glyph.character)
        return (*glyph.character > 0xFFFF ? "u" : "uni")
               + QByteArray::number(uint(*glyph.character), 16).toUpper().rightJustified(4, '0');
    return "code" + QByteArray::number(encoding, 16).toUpper().rightJustified(4, '0');
}

// A blank glyph stands in for characters a font lacks: the space, or the
// ideographic space, or else the first glyph.
quint32 defaultChar(const QList<std::pair<qsizetype, quint32>> &written, const ExportFont &font)
{
    for (char32_t blank : {U' ', U'\u3000'}) {
        for (const auto &[record, encoding] : written) {
            if (font.glyphs.at(record).character == blank)
                return encoding;
        }
    }
    return written.first().second;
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

void appendGlyph(QByteArray &text, const ExportFont &font, qsizetype record, quint32 encoding,
                 const QByteArray &metrics)
{
    static const char digits[] = "0123456789ABCDEF";
    text += "STARTCHAR " + glyphName(font.glyphs.at(record), encoding) + "\nENCODING "
            + QByteArray::number(encoding) + '\n' + metrics + "BITMAP\n";
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(font.glyphRows(record));
    const qsizetype rowBytes = font.rowBytes();
    for (int row = 0; row < font.height; ++row) {
        for (qsizetype i = 0; i < rowBytes; ++i, ++bytes) {
            text += digits[*bytes >> 4];
            text += digits[*bytes & 15];
        }
        text += '\n';
    }
    text += "ENDCHAR\n";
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

BdfFont writeBdf(const ExportFont &font, bool native)
{
    BdfFont bdf;
    // Each ENCODING once: the first record that stands for it keeps it.
    QList<std::pair<qsizetype, quint32>> written;
    QSet<quint32> taken;
    for (qsizetype record = 0; record < font.glyphs.size(); ++record) {
        const std::optional<quint32> encoding = encodingOf(font, font.glyphs.at(record), native);
        if (encoding && !taken.contains(*encoding)) {
            taken.insert(*encoding);
            written.append({record, *encoding});
        } else if (!font.glyphIsBlank(record)) {
            ++bdf.leftOut;
        }
    }
    if (written.isEmpty()) {
        bdf.error = native ? QStringLiteral("BDF: no record has a code to write it under")
                           : QStringLiteral("BDF: no record stands for a Unicode character");
        return bdf;
    }
    bdf.glyphs = int(written.size());
    // Every glyph is the whole cell, its origin at the cell's left edge on the baseline.
    const QByteArray metrics = "SWIDTH " + QByteArray::number(qRound(1000.0 * font.width / font.height))
                               + " 0\nDWIDTH " + QByteArray::number(font.width) + " 0\nBBX "
                               + QByteArray::number(font.width) + ' ' + QByteArray::number(font.height)
                               + " 0 " + QByteArray::number(font.ascent - font.height) + '\n';
    bdf.text = header(font, native, bdf.glyphs, defaultChar(written, font));
    bdf.text.reserve(bdf.text.size() + written.size() * (80 + metrics.size() + font.glyphSize() * 2 + font.height));
    for (const auto &[record, encoding] : written)
        appendGlyph(bdf.text, font, record, encoding, metrics);
    bdf.text += "ENDFONT\n";
    return bdf;
}
