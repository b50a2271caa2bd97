// Every output format, written the way `convert --format` writes it and
// read back by a program of its own world: the C compiler for a C array,
// bdftopcf and FreeType for BDF, kbd's psfstriptable and psfgettable for
// PSF, a reader made from the format's public description for FONTX2
// (which no program here reads), the C compiler and LVGL's font structures
// for LVGL, a reader that takes LVGL's binary font as LVGL's loader does
// for that. One row a format: a new format adds its row, and a format without
// one fails everyFormatHasARow.

#include "commands/build.h"
#include "commands/convert.h"
#include "encodings.h"
#include "fontfixtures.h"
#include "fontxreader.h"
#include "lvglbinreader.h"
#include "lvgldump.h"
#include "formats/exportfont.h"
#include "formats/outputformat.h"
#include "model/charset.h"
#include "model/codeorder.h"
#include "testfiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The font every row writes: GB2312 order up to 埃 (B0A3, record 1412)
// (Shift-JIS order, up to 娃, for the row of a format of Shift-JIS codes),
// short enough for the console's 64 KiB, in 16 x 16 cells stored by
// columns, lsb first, ink 0, so that a format that keeps the layout and
// one that converts it both show a lost or moved dot. Blank but for 啊 (an
// F), 阿 (the bottom right dot) and 埃 (the cell's outline).
const RecordLayout kLayout{16, 16, Scan::Columns, BitOrder::LsbFirst, false};
constexpr int kRecords = 1413;

QByteArray fixtureFont()
{
    GlyphBitmap corner(16, 16);
    corner.setDot(15, 15, true);
    GlyphBitmap outline(16, 16);
    for (int i = 0; i < 16; ++i) {
        for (const auto &[x, y] : {std::pair{i, 0}, {i, 15}, {0, i}, {15, i}})
            outline.setDot(x, y, true);
    }
    return makeFont(kLayout, kRecords, {{1410, letterF()}, {1411, corner}, {1412, outline}});
}

// A program of the format's world, run on `arguments`: its standard
// output, or an empty optional when it is not installed.
struct Outside
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

std::optional<Outside> runOutside(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return std::nullopt;
    process.waitForFinished(120000);
    return Outside{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// What was read back from a written file: the records in the layout the
// format stores, or why nothing could be (`skip`: the reader is not
// installed; `trouble`: the reader refused the file).
struct ReadBack
{
    QByteArray records;
    QString skip;
    QString trouble;
};

using Reader = ReadBack (*)(const QString &file, const QDir &scratch);

ReadBack readAsIs(const QString &file, const QDir &)
{
    return {readFile(file), {}, {}};
}

// The C compiler builds the array into a program that writes its bytes.
ReadBack readWithCompiler(const QString &file, const QDir &scratch)
{
    const QString program = scratch.filePath(QStringLiteral("dump"));
    const QString main = scratch.filePath(QStringLiteral("dump.c"));
    writeFile(main, "#include <stdio.h>\nextern const unsigned char font[" + QByteArray::number(kRecords) + "][32];\n"
                    "int main(void) { return fwrite(font, 1, sizeof font, stdout) != sizeof font; }\n");
    const std::optional<Outside> cc = runOutside(QStringLiteral("cc"), {"-std=c11", "-Wall", "-Werror", "-o", program,
                                                                        main, file});
    if (!cc)
        return {{}, QStringLiteral("no C compiler"), {}};
    if (cc->exitCode != 0)
        return {{}, {}, QString::fromLocal8Bit(cc->err)};
    const std::optional<Outside> dump = runOutside(program, {});
    return {dump->out, {}, dump->exitCode == 0 ? QString() : QStringLiteral("the program failed")};
}

// bdftopcf takes the BDF without a word; FreeType reads its glyphs back,
// through the code build renders fonts with, into a whole GB2312 font
// whose records past the fixture's must be blank.
ReadBack readWithBdftopcfAndFreeType(const QString &file, const QDir &scratch)
{
    const std::optional<Outside> pcf = runOutside(QStringLiteral("bdftopcf"), {"-o", scratch.filePath("font.pcf"), file});
    if (!pcf)
        return {{}, QStringLiteral("bdftopcf (xfonts-utils) is not installed"), {}};
    if (pcf->exitCode != 0 || !pcf->err.isEmpty() || !pcf->out.isEmpty())
        return {{}, {}, QString::fromLocal8Bit(pcf->err + pcf->out)};
    BuildOptions options;
    options.fonts = {file};
    options.encoding = findEncoding(u"GB2312");
    options.layout = exportLayout(16, 16);
    options.outputPath = scratch.filePath(QStringLiteral("back.bin"));
    runBuild(options);
    const QByteArray whole = readFile(options.outputPath);
    const qsizetype written = qsizetype(kRecords) * options.layout.recordSize();
    if (whole.mid(written).count('\0') != whole.size() - written)
        return {{}, {}, QStringLiteral("FreeType finds glyphs past the last record written")};
    return {whole.left(written), {}, {}};
}

// psfstriptable leaves the header and the glyphs; psfgettable must find
// 啊 in the Unicode table under its record.
ReadBack readWithPsfTools(const QString &file, const QDir &scratch)
{
    const QString stripped = scratch.filePath(QStringLiteral("stripped.psf"));
    const std::optional<Outside> strip = runOutside(QStringLiteral("psfstriptable"), {file, stripped});
    const std::optional<Outside> table = runOutside(QStringLiteral("psfgettable"), {file});
    if (!strip || !table)
        return {{}, QStringLiteral("psfstriptable and psfgettable (kbd) are not installed"), {}};
    if (strip->exitCode != 0 || table->exitCode != 0)
        return {{}, {}, QString::fromLocal8Bit(strip->err + table->err)};
    // 啊 is B0A1: record (0xB0 - 0xA1) * 94 = 1410.
    if (!table->out.contains("\n0x582\tU+554a\n"))
        return {{}, {}, QStringLiteral("psfgettable has no U+554a for record 0x582")};
    return {readFile(stripped).mid(32), {}, {}};
}

// FONTX2 read by the tests' own reader, made from the format's public
// description: the glyph of each Shift-JIS code of the fixture's records,
// blank where the file has none.
ReadBack readWithFontxReader(const QString &file, const QDir &)
{
    const FontxFileRead font = readTestFontx(readFile(file));
    if (!font.trouble.isEmpty())
        return {{}, {}, font.trouble};
    if (!font.doubleByte || font.width != 16 || font.height != 16)
        return {{}, {}, QStringLiteral("not a double-byte 16 x 16 font")};
    const QList<quint16> codes = CodeOrder::ofEncoding(*findEncoding(u"SJIS")).codes().mid(0, kRecords);
    QByteArray records;
    for (quint16 code : codes)
        records += font.glyphOf(code).value_or(QByteArray(32, '\0'));
    return {records, {}, {}};
}

// The records of the fixture's GB2312 codes from an LVGL font's glyphs:
// each record's character's glyph placed in the cell by its offsets,
// blank where the font has none.
QByteArray recordsOfLvglGlyphs(const LvglDump &dump)
{
    CodeConverter gb2312("GB2312");
    const QList<quint16> codes = CodeOrder::ofEncoding(*findEncoding(u"GB2312")).codes().mid(0, kRecords);
    QByteArray records;
    for (quint16 code : codes) {
        const std::optional<char32_t> character = gb2312.toCodePoint(code >> 8, code & 0xFF);
        const GlyphBitmap cell = character ? dump.cell(*character, 16, dump.lineHeight - dump.baseLine) : GlyphBitmap(16, 16);
        records += packGlyph(cell, exportLayout(16, 16));
    }
    return records;
}

// LVGL's C font compiled against LVGL 8's font structures and walked
// through its character maps.
ReadBack readWithLvglDump(const QString &file, const QDir &scratch)
{
    const LvglDump dump = dumpLvglFont(file, QStringLiteral("font"), 8, scratch);
    if (!dump.trouble.isEmpty())
        return {{}, {}, dump.trouble};
    return {recordsOfLvglGlyphs(dump), {}, {}};
}

// LVGL's binary font read as LVGL's loader reads it, each character looked
// up as LVGL looks it up.
ReadBack readAsLvglLoadsIt(const QString &file, const QDir &)
{
    const LvglBinRead font = readLvglBin(readFile(file), CountRule::AsLvglReadsIt);
    if (!font.trouble.isEmpty())
        return {{}, {}, font.trouble};
    QList<uint> codePoints, misread;
    for (const LvglBinRead::Map &map : font.maps) {
        for (int k = 0; k < map.rangeLength; ++k)
            codePoints << map.rangeStart + uint(k);
    }
    const LvglDump dump = font.dump(codePoints, &misread);
    if (!misread.isEmpty())
        return {{}, {}, QStringLiteral("LVGL misreads U+%1").arg(misread.first(), 4, 16, QLatin1Char('0'))};
    return {recordsOfLvglGlyphs(dump), {}, {}};
}

// The fixture font, which an lvgl-external font reads as it is.
QString g_fixtureFile;

// An LVGL font that reads its glyphs from the raw file, compiled against
// LVGL 9's font structures and asked for each record's character: the
// glyph it draws, in the fixture's layout (the one it reads), blank where
// it finds none.
ReadBack readWithLvglExternal(const QString &file, const QDir &scratch)
{
    CodeConverter gb2312("GB2312");
    const QList<quint16> codes = CodeOrder::ofEncoding(*findEncoding(u"GB2312")).codes().mid(0, kRecords);
    const QList<std::optional<char32_t>> characters = gb2312.toCodePoints(codes);
    QList<uint> codePoints;
    for (const std::optional<char32_t> &character : characters) {
        if (character)
            codePoints << uint(*character);
    }
    const LvglDrawn drawn = drawWithLvglExternal(file, QStringLiteral("font"), 9, scratch, g_fixtureFile, codePoints);
    if (!drawn.trouble.isEmpty())
        return {{}, {}, drawn.trouble};
    QByteArray records;
    for (const std::optional<char32_t> &character : characters) {
        const QStringList lines = character ? drawn.glyphs.value(uint(*character)).split(QLatin1Char('\n')) : QStringList();
        GlyphBitmap cell(16, 16);
        for (int y = 0; y + 1 < lines.size() && y < 16; ++y) {
            for (int x = 0; x < 16 && x < lines.at(y + 1).size(); ++x)
                cell.setDot(x, y, lines.at(y + 1).at(x) == QLatin1Char('#'));
        }
        records += packGlyph(cell, kLayout);
    }
    return {records, {}, {}};
}

// The rows of roundTrip: a format, the values of its own options, the
// reader that gets its records back, and the code order of the fixture
// (one whose codes the format can hold).
struct RoundTrip
{
    const char *tag;
    const char *format;
    FormatValues values;
    Reader reader;
    const char16_t *encoding = u"GB2312";
};

QList<RoundTrip> roundTrips()
{
    return {
        {"binary", "binary", {}, readAsIs},
        {"c, by cc", "c", {{QStringLiteral("name"), QStringLiteral("font")}}, readWithCompiler},
        {"bdf, by bdftopcf and FreeType", "bdf", {}, readWithBdftopcfAndFreeType},
        {"psf, by psfstriptable and psfgettable", "psf", {}, readWithPsfTools},
        {"fontx, by a reader of its own", "fontx", {}, readWithFontxReader, u"SJIS"},
        {"lvgl, by cc", "lvgl", {}, readWithLvglDump},
        {"lvgl-bin, as LVGL's loader reads it", "lvgl-bin", {}, readAsLvglLoadsIt},
        {"lvgl-external, by cc", "lvgl-external", {}, readWithLvglExternal},
    };
}

// The code points a program of the format's world finds glyphs for in a
// written file, or nothing when it is not installed.
using CodePointLister = std::optional<QList<uint>> (*)(const QString &file);

std::optional<QList<uint>> listWithPsfgettable(const QString &file)
{
    const std::optional<Outside> table = runOutside(QStringLiteral("psfgettable"), {file});
    if (!table)
        return std::nullopt;
    QList<uint> codePoints;
    for (const QByteArray &line : table->out.split('\n')) {
        for (const QByteArray &word : line.split('\t').mid(1)) {
            if (word.startsWith("U+"))
                codePoints << word.mid(2).toUInt(nullptr, 16);
        }
    }
    return codePoints;
}

// bdftopcf must take the file; the glyphs' ENCODING lines are the code
// points.
std::optional<QList<uint>> listWithBdftopcf(const QString &file)
{
    const std::optional<Outside> pcf = runOutside(QStringLiteral("bdftopcf"), {"-o", file + ".pcf", file});
    if (!pcf)
        return std::nullopt;
    if (pcf->exitCode != 0 || !pcf->err.isEmpty())
        return QList<uint>{};
    QList<uint> codePoints;
    for (const QByteArray &line : readFile(file).split('\n')) {
        if (line.startsWith("ENCODING "))
            codePoints << line.mid(9).toUInt();
    }
    return codePoints;
}

// The bytes of a font written by `format`'s writer, every record inked.
QByteArray writeInked(const OutputFormat &format, const FontDescription &font)
{
    const std::unique_ptr<RecordWriter> writer = format.writer(font);
    QByteArray bytes = writer->begin();
    const QByteArray inked(font.layout.recordSize(), char(0xFF));
    for (qint32 record = 0; record < font.records; ++record)
        bytes += writer->record(record, inked);
    return bytes + writer->end();
}

bool isControl(uint codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

} // namespace

Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(CodePointLister)

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void everyFormatHasARow();
    void controlCharactersHaveNoCodePoint_data();
    void controlCharactersHaveNoCodePoint();

private:
    QTemporaryDir m_dir;
    QByteArray m_font;
};

void TestFormats::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_font = fixtureFont();
    g_fixtureFile = m_dir.filePath(QStringLiteral("fixture.bin"));
    QVERIFY(writeFile(g_fixtureFile, m_font));
}

void TestFormats::roundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<FormatValues>("values");
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("encoding");
    for (const RoundTrip &row : roundTrips())
        QTest::newRow(row.tag) << QString::fromLatin1(row.format) << row.values << row.reader << QString::fromUtf16(row.encoding);
}

// What the format's reader gets back is the font written, dot for dot, in
// the layout the format's row says it stores.
void TestFormats::roundTrip()
{
    QFETCH(QString, format);
    QFETCH(FormatValues, values);
    QFETCH(Reader, reader);
    QFETCH(QString, encoding);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const OutputFormat *row = findOutputFormat(format);
    QVERIFY(row);

    ConvertOptions options;
    options.inputPath = m_dir.filePath(QStringLiteral("fixture.bin"));
    options.outputPath = QDir(scratch.path()).filePath(QStringLiteral("font.") + QLatin1StringView(row->extension));
    options.from = options.to = kLayout;
    options.fromOrder = options.toOrder = CodeOrder::ofEncoding(*findEncoding(encoding));
    options.format = row;
    options.formatValues = values;
    runConvert(options);

    const ReadBack back = reader(options.outputPath, QDir(scratch.path()));
    if (!back.skip.isEmpty())
        QSKIP(qPrintable(back.skip));
    QVERIFY2(back.trouble.isEmpty(), qPrintable(back.trouble));
    const RecordLayout stored = row->keepsLayout ? kLayout : exportLayout(16, 16);
    const QByteArray expected = row->keepsLayout ? m_font : repacked(m_font, kLayout, stored);
    QCOMPARE(back.records.size(), expected.size());
    const qsizetype size = stored.recordSize();
    for (qsizetype at = 0; at < expected.size(); at += size) {
        if (back.records.mid(at, size) != expected.mid(at, size))
            QFAIL(qPrintable(QStringLiteral("record %1 differs:\n%2\nexpected\n%3").arg(at / size)
                                 .arg(unpackGlyph(back.records.mid(at, size), stored).toText(),
                                      unpackGlyph(expected.mid(at, size), stored).toText())));
    }
}

// A format that roundTrip has no row for is a format nothing reads back.
void TestFormats::everyFormatHasARow()
{
    QStringList tested;
    for (const RoundTrip &row : roundTrips())
        tested << QString::fromLatin1(row.format);
    for (const OutputFormat *format : outputFormats())
        QVERIFY2(tested.contains(QLatin1StringView(format->name)), format->name);
}

void TestFormats::controlCharactersHaveNoCodePoint_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<CodePointLister>("lister");
    QTest::newRow("psf, by psfgettable") << "psf" << CodePointLister(listWithPsfgettable);
    QTest::newRow("bdf, by bdftopcf") << "bdf" << CodePointLister(listWithBdftopcf);
}

// A UNICODE font's first records are the control characters' places: a
// glyph there (Unifont's boxed hex digits) is no picture of a character,
// and an entry would have the console or an X terminal draw it for a
// control. Only printable characters get one.
void TestFormats::controlCharactersHaveNoCodePoint()
{
    QFETCH(QString, format);
    QFETCH(CodePointLister, lister);
    const OutputFormat *row = findOutputFormat(format);
    QVERIFY(row);
    const RecordLayout layout{8, 16};
    const CodeOrder order = CodeOrder::ofEncoding(*findEncoding(u"UNICODE"));
    CodeConverter converter(charsetFor(*findEncoding(u"UNICODE")));
    const FontDescription font{layout, order, converter, QStringLiteral("Latin-1"), m_dir.filePath("latin1"),
                               256, nullptr, QStringLiteral("Fixture"), 14, {}, {}, {}};
    const QString file = m_dir.filePath(QStringLiteral("latin1.") + QLatin1StringView(row->extension));
    QVERIFY(writeFile(file, writeInked(*row, font)));
    const std::optional<QList<uint>> listed = lister(file);
    if (!listed)
        QSKIP("the format's outside reader is not installed");
    for (uint codePoint = 0; codePoint < 0x100; ++codePoint)
        QVERIFY2(listed->contains(codePoint) != isControl(codePoint), qPrintable(QString::number(codePoint, 16)));
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
