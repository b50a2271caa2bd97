// The "lvgl" format: a C file that defines an lv_font_t over LVGL's text
// font structures (lv_font_fmt_txt.h), 1 bit a dot, uncompressed, for
// LVGL 8 and 9: what differs between them is chosen by the preprocessor,
// as in the files of LVGL's own converter, lv_font_conv. Each record that
// stands for a character is a glyph under its code point, cropped to its
// inked box; a blank one keeps its advance and has no bitmap.

#include "formats/cidentifier.h"
#include "formats/exportfont.h"
#include "formats/lvglfont.h"
#include "formats/lvglrecords.h"
#include "formats/outputformat.h"

#include <QCoreApplication>

namespace {

// The C file names the map's type by LVGL's own constant rather than by number, so the value is
// the one in the LVGL headers it is compiled with.
const char *cmapTypeName(LvglCmapType type)
{
    // There is no default case, so a compiler that warns of unhandled enumerators will point here
    // when a kind of map is added.
    switch (type) {
    case LvglCmapType::Format0Full: return "LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL";
    case LvglCmapType::SparseFull: return "LV_FONT_FMT_TXT_CMAP_SPARSE_FULL";
    case LvglCmapType::Format0Tiny: return "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY";
    case LvglCmapType::SparseTiny: return "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY";
    }
    return "";
}

// Bytes FF 01 become "    0xff, 0x01". There is no comma or line end after the last byte, so
// glyphTables() can put its own separator between two glyphs.
QByteArray hexList(const QByteArray &bytes, qsizetype perLine = 16)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Unsigned before the shift: where char is signed, a byte of 0x80 or more would otherwise
        // give a negative index into `digits`.
        const quint8 byte = quint8(bytes.at(i));
        text += (i % perLine == 0 ? "    0x" : " 0x");
        text += digits[byte >> 4];
        text += digits[byte & 15];
        // The line is broken after the comma that ends a full line, and not when that byte is also
        // the last.
        text += (i + 1 < bytes.size() ? (i % perLine == perLine - 1 ? ",\n" : ",") : "");
    }
    return text;
}

// Twelve numbers a line, with the comma written before a number rather than after it: i = 0 gets
// the indent alone, i = 12 a comma, a line end and the indent.
QByteArray numberList(const QList<quint16> &values)
{
    QByteArray text;
    for (qsizetype i = 0; i < values.size(); ++i)
        text += (i % 12 == 0 ? (i ? ",\n    " : "    ") : ", ") + QByteArray::number(values.at(i));
    return text;
}

// Pads to four digits and cuts nothing: 0x41 gives U+0041, 0x1F600 gives U+1F600.
QByteArray codePointName(char32_t codePoint)
{
    return "U+" + QByteArray::number(uint(codePoint), 16).toUpper().rightJustified(4, '0');
}

// The bitmaps and the glyph descriptions, id 0 reserved.
QByteArray glyphTables(const QList<LvglGlyph> &glyphs)
{
    // A glyph's id is its place in this table, so the reserved entry has to come first: the first
    // glyph is then id 1, which is where the character maps' glyph ids start.
    QByteArray bitmaps, descriptions = "    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0} /* id = 0 reserved */";
    // Where the next glyph's bits start in glyph_bitmap, in bytes; a glyph starts on a whole byte.
    qint64 index = 0;
    for (const LvglGlyph &glyph : glyphs) {
        // A blank glyph adds nothing to the bitmaps, so the separator depends on whether anything
        // has been written, not on the glyph's place in the list.
        if (!glyph.bits.isEmpty())
            bitmaps += (bitmaps.isEmpty() ? "" : ",\n") + QByteArray("    /* ") + codePointName(glyph.codePoint) + " */\n" + hexList(glyph.bits);
        // LVGL takes the advance in sixteenths of a dot: 8 dots are written as 128. A blank glyph
        // is given the index at which the next bitmap starts, which does no harm with a 0 x 0 box.
        descriptions += ",\n    {.bitmap_index = " + QByteArray::number(index) + ", .adv_w = " + QByteArray::number(glyph.advance * 16)
                        + ", .box_w = " + QByteArray::number(glyph.boxWidth) + ", .box_h = " + QByteArray::number(glyph.boxHeight)
                        + ", .ofs_x = " + QByteArray::number(glyph.offsetX) + ", .ofs_y = " + QByteArray::number(glyph.offsetY)
                        + "} /* " + codePointName(glyph.codePoint) + " */";
        // Added after the description is written, so that holds the glyph's start. A box of 5 x 7
        // dots has 35 bits in 5 bytes; if it starts at 0, the next glyph starts at 5.
        index += glyph.bits.size();
    }
    if (bitmaps.isEmpty())
        bitmaps = "    0x00  /* no glyph has dots; C takes no empty array */";
    return "static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {\n" + bitmaps + "\n};\n\n"
           "static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {\n" + descriptions + "\n};\n\n";
}

// Writes the maps' lists as arrays of their own and the table that points to them. Code points
// 0x41, 0x43 and 0x50 in a SparseTiny map give range_start 65, range_length 16, the list 0, 2, 15
// and list_length 3.
QByteArray cmapTables(const QList<LvglCmap> &maps)
{
    QByteArray lists, entries;
    for (qsizetype i = 0; i < maps.size(); ++i) {
        const LvglCmap &map = maps.at(i);
        const QByteArray n = QByteArray::number(i);
        // Stays NULL for a list the map does not have; a Format0Tiny map has neither, and its
        // list_length stays 0.
        QByteArray unicodeList = "NULL", idList = "NULL";
        qsizetype length = 0;
        if (!map.codeOffsets.isEmpty()) {
            unicodeList = "unicode_list_" + n;
            length = map.codeOffsets.size();
            lists += "static const uint16_t " + unicodeList + "[] = {\n" + numberList(map.codeOffsets) + "\n};\n\n";
        }
        if (!map.glyphOffsets.isEmpty()) {
            idList = "glyph_id_ofs_list_" + n;
            length = map.glyphOffsets.size();
            // The elements are uint8_t, which relies on a Format0Full range keeping to
            // kLvglLongestFormat0: over 255 code points the largest offset is 254.
            lists += "static const uint8_t " + idList + "[] = {\n" + numberList(map.glyphOffsets) + "\n};\n\n";
        }
        entries += QByteArray(i ? ",\n" : "") + "    {\n        .range_start = " + QByteArray::number(uint(map.rangeStart))
                   + ", .range_length = " + QByteArray::number(map.rangeLength) + ", .glyph_id_start = " + QByteArray::number(map.glyphIdStart)
                   + ",\n        .unicode_list = " + unicodeList + ", .glyph_id_ofs_list = " + idList + ", .list_length = "
                   + QByteArray::number(length) + ", .type = " + cmapTypeName(map.type) + "\n    }";
    }
    // The lists go first because C needs a name declared before the table uses it.
    return lists + "static const lv_font_fmt_txt_cmap_t cmaps[] = {\n" + entries + "\n};\n\n";
}

// The font's description and the font itself. LVGL 8 keeps a cache of
// the last glyph looked up, which the font gives it; LVGL 9 has none, and
// the fields that came with later versions are set only where they are.
QByteArray fontTables(const QByteArray &name, qsizetype cmapCount, int height, int ascent)
{
    // The text refers to glyph_bitmap, glyph_dsc and cmaps by the names that glyphTables() and
    // cmapTables() give them, so a change of name must be made in both places. The cache is a
    // variable of its own, which lets font_dsc be const while LVGL 8 writes to the cache. A height
    // of 16 with an ascent of 13 gives base_line 3.
    const QByteArray number = QByteArray::number(cmapCount);
    return "#if LVGL_VERSION_MAJOR == 8\nstatic lv_font_fmt_txt_glyph_cache_t cache;\n#endif\n\n"
           "#if LVGL_VERSION_MAJOR >= 8\nstatic const lv_font_fmt_txt_dsc_t font_dsc = {\n#else\nstatic lv_font_fmt_txt_dsc_t font_dsc = {\n#endif\n"
           "    .glyph_bitmap = glyph_bitmap,\n    .glyph_dsc = glyph_dsc,\n    .cmaps = cmaps,\n    .kern_dsc = NULL,\n"
           "    .kern_scale = 0,\n    .cmap_num = " + number + ",\n    .bpp = 1,\n    .kern_classes = 0,\n    .bitmap_format = 0,\n"
           "#if LVGL_VERSION_MAJOR == 8\n    .cache = &cache\n#endif\n};\n\n"
           "#if LVGL_VERSION_MAJOR >= 8\nconst lv_font_t " + name + " = {\n#else\nlv_font_t " + name + " = {\n#endif\n"
           "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,\n    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,\n"
           "    .line_height = " + QByteArray::number(height) + ",\n    .base_line = " + QByteArray::number(height - ascent) + ",\n"
           "#if !(LVGL_VERSION_MAJOR == 6 && LVGL_VERSION_MINOR == 0)\n    .subpx = LV_FONT_SUBPX_NONE,\n#endif\n"
           "#if LV_VERSION_CHECK(7, 4, 0) || LVGL_VERSION_MAJOR >= 8\n    .underline_position = -1,\n    .underline_thickness = 1,\n#endif\n"
           "    .dsc = &font_dsc,\n#if LV_VERSION_CHECK(8, 2, 0) || LVGL_VERSION_MAJOR >= 9\n    .fallback = NULL,\n#endif\n"
           "    .user_data = NULL,\n};\n";
}

// Whether the glyphs need LVGL's large glyph descriptions.
bool needsLargeFormat(const QList<LvglGlyph> &glyphs)
{
    // The sum of all bitmaps is at least as large as any glyph's index, so a sum within the limit
    // means that the indexes fit. It may ask for the large format slightly early, when just the
    // last glyph's bytes run past the limit.
    qint64 bytes = 0;
    for (const LvglGlyph &glyph : glyphs) {
        bytes += glyph.bits.size();
        if (!lvglFitsOrdinaryDescription(glyph))
            return true;
    }
    return bytes > kLvglLargestBitmapIndex;
}

// Gathers the records as they come and writes the whole C file in end(), since the bitmap indexes,
// the character maps and the need for large descriptions depend on the full set of glyphs.
class LvglWriter : public RecordWriter
{
public:
    explicit LvglWriter(const FontDescription &font)
        : m_records(font), m_name(cIdentifier(font.outputPath)), m_about(font.about.toUtf8().replace("*/", "* /"))
    {
    }

    QByteArray record(qint32 index, QByteArrayView bytes) override
    {
        m_records.add(index, bytes);
        return {};
    }
    // Takes a run of records in one call. The function for passing on output is left unused, as
    // there is none before end().
    void records(qint32 first, QByteArrayView run, qsizetype size, int, const std::function<void(QByteArrayView)> &) override
    {
        m_records.add(first, run, size);
    }

    QByteArray end() override;
    QStringList notes() const override { return m_records.notes(); }
    // The number of maps is 0 until end() has run, so this is to be asked afterwards.
    QString amount() const override
    {
        return QCoreApplication::translate("quorvane-font", "LVGL font %1, %2 glyphs in %3 character map(s)")
            .arg(QString::fromLatin1(m_name)).arg(m_records.count()).arg(m_maps);
    }

private:
    LvglRecords m_records;
    QByteArray m_name;
    QByteArray m_about;
    qsizetype m_maps = 0;
};

QByteArray LvglWriter::end()
{
    // Held to the end of the function: `maps` refers into it, and the tables below are written
    // from its glyphs.
    const LvglRecords::Glyphs glyphs = m_records.takeGlyphs();
    const QList<LvglCmap> &maps = glyphs.maps;
    // Kept for amount(), as the maps themselves go when this function returns.
    m_maps = maps.size();
    // Ordinary descriptions hold these values in narrow bit-fields, which would cut them, so the C
    // file stops its own compilation where the large format is off.
    const QByteArray guard = needsLargeFormat(glyphs.glyphs)
        ? "#if LV_FONT_FMT_TXT_LARGE == 0\n#error \"" + m_name + " needs LV_FONT_FMT_TXT_LARGE in lv_conf.h\"\n#endif\n\n" : QByteArray();
    // The guard follows the include, which brings in LVGL's configuration, and precedes the
    // tables. Those come in the order in which they refer to each other, the font last.
    return "/* " + m_about + " */\n/* LVGL font, 1 bit a dot, uncompressed, for LVGL 8 and 9. */\n\n"
           "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n#endif\n\n"
           + guard + glyphTables(glyphs.glyphs) + cmapTables(maps) + fontTables(m_name, maps.size(), m_records.height(), m_records.ascent());
}

} // namespace

// `extern` is needed for other sources to reach the constant, as const alone would keep it to this
// one.
extern const OutputFormat kLvglFormat{
    "lvgl", "c", QT_TRANSLATE_NOOP("quorvane-font", "a C file defining an LVGL 8 or 9 font (lv_font_t), 1 bit a dot, each "
                                     "character's glyph cropped to its ink, under its code point"),
    false, {}, SubsetCodes::Inside, {},
    [](const FontDescription &font) -> std::unique_ptr<RecordWriter> { return std::make_unique<LvglWriter>(font); }};
