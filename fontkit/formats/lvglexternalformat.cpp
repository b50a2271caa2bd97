// The "lvgl-external" format: a C file that defines an LVGL 8 or 9 font
// (lv_font_t) holding no glyph. Its callbacks find a character's record in
// a table of code-point runs, have the firmware read that record from the
// raw font file wherever the device keeps it (SPI flash, an SD card),
// through one function the firmware defines, and unpack it into LVGL's
// bitmap: the whole cell, advance the cell's width. The raw font is
// convert's input as it is, or the one build writes beside the C file.

#include "formats/cidentifier.h"
#include "formats/coderuns.h"
#include "formats/exportfont.h"
#include "formats/outputformat.h"

#include "model/toolerror.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// The read function takes 32-bit offsets, as flash drivers do.
constexpr qint64 kLargestOffset = std::numeric_limits<quint32>::max();

// The fixed part of the C file; @WORDS@ are filled in.
constexpr char kIntroduction[] = R"(/* LVGL font @NAME@, for LVGL 8, and 9.1 or later. It holds no glyph:
 * each is read when drawn from the raw font file @FILE@
 * (@LAYOUT@, @SIZE@-byte records after @HEADER@ bytes of header) wherever
 * the device keeps it, through the one function the firmware defines:
 *
 *     int @NAME@_read(uint32_t offset, void * buffer, uint32_t length);
 *
 * It copies `length` bytes from byte `offset` of that file (offset 0 is
 * the file's first byte, wherever it starts in flash) into `buffer` and
 * returns 0; anything else when it cannot, and the glyph is not drawn.
 * Draw from one thread, as LVGL does: the glyph's buffers are shared. */

#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

#if LVGL_VERSION_MAJOR < 8 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR == 0)
#error "@NAME@ needs LVGL 8, or 9.1 or later"
#endif

int @NAME@_read(uint32_t offset, void * buffer, uint32_t length);

#define CELL_WIDTH @WIDTH@u
#define CELL_HEIGHT @HEIGHT@u
#define RECORD_SIZE @SIZE@u
#define HEADER_SIZE @HEADER@u

)";

// The generated lookup and drawing code. It uses RUN_COUNT and the run_first, run_record and
// run_length arrays, so it has to come after what runTables() writes, and RECORD_SIZE and
// HEADER_SIZE from kIntroduction. dotTest() fills in @BYTE@, @MASK@ and @INK@, end() the rest. In
// find_record() the search leaves `low` as the number of runs that start at or before the letter.
// With one run from 32 of length 95, letter 126 is 94 into it and found; letter 127 is 95 into it
// and refused.
constexpr char kLookup[] = R"(
/* The record of `letter`: the last run that starts at or before it holds
 * it, when it is long enough. */
static bool find_record(uint32_t letter, uint32_t * record)
{
    uint32_t low = 0, high = RUN_COUNT;
    while(low < high) {
        const uint32_t middle = low + (high - low) / 2u;
        if((uint32_t)run_first[middle] <= letter)
            low = middle + 1u;
        else
            high = middle;
    }
    if(low == 0u || letter - (uint32_t)run_first[low - 1u] >= (uint32_t)run_length[low - 1u])
        return false;
    *record = (uint32_t)run_record[low - 1u] + (letter - (uint32_t)run_first[low - 1u]);
    return true;
}

static uint8_t record_bytes[RECORD_SIZE];

static bool read_record(uint32_t record)
{
    return @NAME@_read(HEADER_SIZE + record * RECORD_SIZE, record_bytes, RECORD_SIZE) == 0;
}

/* Whether the dot `x` from the left, `y` from the top of the record read
 * is inked: @LAYOUT@. */
static bool inked(uint32_t x, uint32_t y)
{
    return (record_bytes[@BYTE@] & @MASK@) @INK@ 0u;
}

static bool get_glyph_dsc(const lv_font_t * font, lv_font_glyph_dsc_t * dsc, uint32_t letter, uint32_t letter_next)
{
    uint32_t record;
    (void)letter_next;
    if(!find_record(letter, &record))
        return false;
    dsc->adv_w = CELL_WIDTH;
    dsc->box_w = CELL_WIDTH;
    dsc->box_h = CELL_HEIGHT;
    dsc->ofs_x = 0;
    dsc->ofs_y = -@BASE_LINE@;
#if LVGL_VERSION_MAJOR == 8
    (void)font;
    dsc->bpp = 1;
#if LV_VERSION_CHECK(8, 3, 0)
    dsc->is_placeholder = 0;
#endif
#else
    dsc->resolved_font = font;
    dsc->format = LV_FONT_GLYPH_FORMAT_A1;
    dsc->is_placeholder = 0;
    dsc->gid.index = record + 1u; /* 0 is no glyph */
#endif
    return true;
}

#if LVGL_VERSION_MAJOR == 8 || LVGL_VERSION_MINOR >= 2
/* The record read as LVGL's own fonts keep a glyph: the box's dots 1 bit
 * each, msb first, rows running on. */
static uint8_t glyph_bits[(CELL_WIDTH * CELL_HEIGHT + 7u) / 8u];

static const uint8_t * packed_glyph(void)
{
    uint32_t x, y, dot = 0;
    for(x = 0; x < sizeof(glyph_bits); ++x)
        glyph_bits[x] = 0;
    for(y = 0; y < CELL_HEIGHT; ++y) {
        for(x = 0; x < CELL_WIDTH; ++x, ++dot) {
            if(inked(x, y))
                glyph_bits[dot / 8u] |= (uint8_t)(0x80u >> (dot % 8u));
        }
    }
    return glyph_bits;
}
#endif

#if LVGL_VERSION_MAJOR == 8
static const uint8_t * get_glyph_bitmap(const lv_font_t * font, uint32_t letter)
{
    uint32_t record;
    (void)font;
    if(!find_record(letter, &record) || !read_record(record))
        return NULL;
    return packed_glyph();
}
#else
/* LVGL 9 has the glyph unpacked into the draw buffer it gives, 8 bits a
 * dot (A8), its rows at that format's stride; or, where a draw unit asks
 * for the raw bitmap (LVGL 9.2 on), packed as LVGL's own fonts keep it. */
static const void * get_glyph_bitmap(lv_font_glyph_dsc_t * dsc, lv_draw_buf_t * draw_buf)
{
    uint32_t x, y, stride;
    uint8_t * row;
    if(dsc->gid.index == 0u || !read_record(dsc->gid.index - 1u))
        return NULL;
#if LVGL_VERSION_MAJOR > 9 || LVGL_VERSION_MINOR >= 2
    if(dsc->req_raw_bitmap)
        return packed_glyph();
#endif
    if(draw_buf == NULL || draw_buf->data == NULL)
        return NULL;
    stride = lv_draw_buf_width_to_stride(CELL_WIDTH, LV_COLOR_FORMAT_A8);
    row = draw_buf->data;
    for(y = 0; y < CELL_HEIGHT; ++y, row += stride) {
        for(x = 0; x < CELL_WIDTH; ++x)
            row[x] = inked(x, y) ? 0xFF : 0x00;
    }
    return draw_buf;
}
#endif

const lv_font_t @NAME@ = {
    .get_glyph_dsc = get_glyph_dsc,
    .get_glyph_bitmap = get_glyph_bitmap,
    .line_height = @HEIGHT@,
    .base_line = @BASE_LINE@,
    .subpx = LV_FONT_SUBPX_NONE,
    .underline_position = -1,
    .underline_thickness = 1,
    .dsc = NULL,
#if LV_VERSION_CHECK(8, 2, 0) || LVGL_VERSION_MAJOR >= 9
    .fallback = NULL,
#endif
    .user_data = NULL,
};
)";

// Where a dot is in a record of each scan, in C over x and y: its byte,
// and its place in the byte counted from the first dot's bit.
struct ScanInC
{
    // The key by which dotTest() picks the row.
    Scan scan;
    const char *byte;   // @ROW_BYTES@ (a row's or column's bytes) and @WIDTH@, @HEIGHT@ filled in
    // Counted from 0 to 7; dotTest() turns it into a mask by the record's bit order, so the same
    // text serves both orders.
    const char *place;
};

// In a cell 12 dots wide, scanned by Rows, a row takes 2 bytes: dot x = 9, y = 2 is in byte 2 * 2
// + 1 = 5 at place 1. By ColumnBands, a band is 8 rows high and 12 bytes long: dot x = 3, y = 10
// is in byte 1 * 12 + 3 = 15 at place 2.
constexpr ScanInC kScansInC[] = {
    {Scan::Rows, "y * @ROW_BYTES@u + x / 8u", "x % 8u"},
    {Scan::Columns, "x * @ROW_BYTES@u + y / 8u", "y % 8u"},
    {Scan::ColumnBands, "(y / 8u) * @WIDTH@u + x", "y % 8u"},
    {Scan::RowBands, "(x / 8u) * @HEIGHT@u + y", "x % 8u"},
};

// Returns the whole of kLookup with its dot test written for `layout`, not the test alone. The
// @WIDTH@ and @HEIGHT@ that come in with the band scans' byte expressions are left for end() to
// fill.
QByteArray dotTest(const RecordLayout &layout)
{
    // The row found is used without a check, so a scan that a layout can have must have its row in
    // kScansInC.
    const ScanInC *scan = std::find_if(std::begin(kScansInC), std::end(kScansInC),
                                       [&](const ScanInC &row) { return row.scan == layout.scan; });
    // The dots that lie along one row, or along one column for Columns; the division below rounds
    // them up to bytes, 12 dots to 2. The band scans' expressions have no @ROW_BYTES@, so for them
    // the value goes unused.
    const int along = layout.scan == Scan::Columns ? layout.height : layout.width;
    const QByteArray place = scan->place;
    // For place 1 the mask is 0x80 >> 1 = 0x40 msb first, and 1 << 1 = 0x02 lsb first.
    const QByteArray mask = layout.bitOrder == BitOrder::MsbFirst ? "(0x80u >> (" + place + "))" : "(1u << (" + place + "))";
    // @ROW_BYTES@ is filled inside the byte expression before that goes into the text. Where ink
    // is 0 the test becomes `== 0u`, so a cleared bit counts as inked and the drawing code needs
    // no other change.
    return QByteArray(kLookup)
        .replace("@BYTE@", QByteArray(scan->byte).replace("@ROW_BYTES@", QByteArray::number((along + 7) / 8)))
        .replace("@MASK@", mask)
        .replace("@INK@", layout.inkIsOne ? "!=" : "==");
}

// The smallest unsigned C type that holds `largest`.
const char *cType(qint64 largest)
{
    // 255 still gives uint8_t, 256 gives uint16_t, 65536 gives uint32_t. `largest` must not be
    // negative, as that would pass the first test. The lookup code casts the entries back to
    // uint32_t, so its arithmetic is the same whichever type is chosen here.
    return largest <= 0xFF ? "uint8_t" : largest <= 0xFFFF ? "uint16_t" : "uint32_t";
}

// `values` must hold at least one entry, since its largest is read to choose the element type. The
// array's length is written as RUN_COUNT, so that macro must be defined above it and equal the
// number of values.
QByteArray cArray(const char *name, const QList<qint64> &values)
{
    QByteArray text = "static const " + QByteArray(cType(*std::max_element(values.begin(), values.end()))) + " " + name
                      + "[RUN_COUNT] = {";
    // Twelve values a line; the first, at i = 0, also starts a new line, after the opening brace.
    // The last value gets no comma.
    for (qsizetype i = 0; i < values.size(); ++i)
        text += (i % 12 == 0 ? "\n    " : " ") + QByteArray::number(values.at(i)) + (i + 1 < values.size() ? "," : "");
    return text + "\n};\n";
}

// Writes the runs as three arrays sharing one index. Code points 65 to 67 in file records 10 to
// 12, for example, are first 65, record 10, length 3, from which find_record() gets letter 66 as
// record 10 + (66 - 65) = 11. The arrays are typed apart, so a high code point widens run_first
// and leaves the others narrow.
QByteArray runTables(const QList<CodeRun> &runs)
{
    QList<qint64> firsts, records, lengths;
    for (const CodeRun &run : runs) {
        firsts << qint64(run.first);
        records << run.record;
        lengths << run.length;
    }
    return "/* The characters, by code point: runs of code points that follow each\n"
           " * other in records that follow each other, ascending. */\n"
           "#define RUN_COUNT " + QByteArray::number(runs.size()) + "u\n"
           + cArray("run_first", firsts) + cArray("run_record", records) + cArray("run_length", lengths);
}

// Does its work in the constructor, which settles the runs from the font's description and throws
// when the format cannot hold the font, and in end(), which writes the text. The dots that pass
// through record() are not looked at.
class LvglExternalWriter : public RecordWriter
{
public:
    explicit LvglExternalWriter(const FontDescription &font);

    // Nothing is kept or written here: a glyph stays in the raw font file, and its place there was
    // taken from rawFont at construction.
    QByteArray record(qint32, QByteArrayView) override { return {}; }
    QByteArray end() override;
    // Its numbers are set by the constructor, so they hold before end() too. The glyphs counted
    // are the code points in the runs, not the records of the font.
    QString amount() const override
    {
        return QCoreApplication::translate("quorvane-font", "LVGL font %1 reading %2, %3 glyphs in %4 run(s) of code points")
            .arg(QString::fromLatin1(m_name), m_file).arg(m_glyphs).arg(m_runs.size());
    }

private:
    RecordLayout m_layout;
    // A C identifier made from the output path; it names the font and, with _read after it, the
    // firmware's function.
    QByteArray m_name;
    QByteArray m_about;
    // The file's name without its folder; it is put into a comment of the C file and into
    // messages.
    QString m_file;
    // Bytes before record 0 in the raw file; the generated code adds them to every offset it asks
    // for.
    qint64 m_header;
    // Rows of the cell below the baseline.
    int m_baseLine;
    QList<CodeRun> m_runs;
    qint64 m_glyphs = 0;
};

LvglExternalWriter::LvglExternalWriter(const FontDescription &font)
    : m_layout(font.layout), m_name(cIdentifier(font.outputPath)), m_about(font.about.toUtf8()),
      m_file(QFileInfo(font.rawFont.path).fileName()), m_header(font.rawFont.headerBytes)
{
    // The records that can be drawn are those with a character and a place in the raw file. A
    // record without a character, or one whose fileRecordOf() is negative, is passed over.
    const ExportFont info = exportInfo(font);
    m_baseLine = info.height - info.ascent;
    QList<CodeRecord> glyphs;
    // The highest record of the file in use, which need not be the last one met: the file's order
    // may differ from the font's.
    qint64 lastRecord = -1;
    for (qint32 record = 0; record < info.glyphs.size(); ++record) {
        const std::optional<char32_t> character = info.glyphs.at(record).character;
        const qint64 fileRecord = character ? font.rawFont.fileRecordOf(record) : -1;
        if (fileRecord >= 0) {
            glyphs.append(CodeRecord{*character, fileRecord});
            lastRecord = qMax(lastRecord, fileRecord);
        }
    }
    // Also keeps cArray() from being given an empty list.
    if (glyphs.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "LVGL: no record stands for a Unicode character"));
    // The highest record has the largest offset, so testing that one covers the others. With no
    // header and records of 32 bytes, record 134217727 starts at 4294967264 and passes; the next
    // starts at 4294967296, one past what 32 bits hold. The product is taken in 64 bits, as
    // lastRecord is a qint64.
    if (m_header + lastRecord * m_layout.recordSize() > kLargestOffset)
        throw ToolError(QCoreApplication::translate("quorvane-font", "lvgl-external: record %1 of %2 starts past 4 GiB, "
                                                    "further than the read function's 32-bit offsets reach")
                            .arg(lastRecord).arg(m_file));
    // The glyphs are handed over in record order, but the runs must come back ascending by code
    // point and without overlap, because find_record() searches them by halves.
    m_runs = codeRuns(glyphs, 0xFFFF);
    for (const CodeRun &run : std::as_const(m_runs))
        m_glyphs += run.length;
}

QByteArray LvglExternalWriter::end()
{
    const QByteArray about = "/* " + m_about.replace("*/", "* /") + " */\n";
    // The order matters to the C compiler: the introduction defines the sizes, the tables define
    // RUN_COUNT and the arrays, and the lookup code uses them all.
    const QByteArray text = about + kIntroduction + runTables(m_runs) + dotTest(m_layout);
    return QByteArray(text)
        .replace("@NAME@", m_name)
        .replace("@FILE@", m_file.toUtf8().replace("*/", "* /"))
        .replace("@LAYOUT@", layoutDescription(m_layout).toUtf8())
        .replace("@SIZE@", QByteArray::number(m_layout.recordSize()))
        .replace("@HEADER@", QByteArray::number(m_header))
        .replace("@WIDTH@", QByteArray::number(m_layout.width))
        .replace("@HEIGHT@", QByteArray::number(m_layout.height))
        .replace("@BASE_LINE@", QByteArray::number(m_baseLine));
}

} // namespace

// `extern` gives the constant external linkage, which a const at namespace scope lacks by default,
// so that other sources can name it. Making the writer can throw ToolError, from the constructor's
// checks.
extern const OutputFormat kLvglExternalFormat{
    "lvgl-external", "c",
    QT_TRANSLATE_NOOP("quorvane-font", "a C file defining an LVGL 8 or 9 font (lv_font_t) that holds no glyph but reads each "
                                       "from the raw font file on the device, through a function the firmware defines "
                                       "(NAME_read); convert's input is that file, build writes it beside the C file (.bin)"),
    true, {}, SubsetCodes::Inside, {},
    [](const FontDescription &font) -> std::unique_ptr<RecordWriter> { return std::make_unique<LvglExternalWriter>(font); },
    true};
