// quorvane-font build: fonts from small .hex fixtures and from the fonts
// installed here, in every output form, and its command-line errors.

#include "model/charset.h"
#include "model/codeorder.h"
#include "encodings.h"
#include "fontfile.h"
#include "fonttool.h"
#include "glyphposition.h"
#include "sources/glyphrenderer.h"
#include "sources/hexfont.h"
#include "model/recordlayout.h"
#include "fontfixtures.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Glyph digits whose 32 bytes all differ, so that a byte moved anywhere
// shows, and the 16 x 16 record (rows, msb, ink 1) they become.
const QByteArray kWide = "0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20";
// Sixteen rows of one byte each, so an 8 x 16 glyph. The top bit is set in every row, which makes
// a shift to the right visible.
const QByteArray kNarrow = "8182838485868788898A8B8C8D8E8F90";
const QByteArray kNarrowRecord = "8100820083008400850086008700880089008A008B008C008D008E008F009000";

// Fonts from system packages, not fixtures. The tests that render from them skip themselves when
// the file is not there.
const QString kGuobiao = QStringLiteral("/usr/share/fonts/X11/misc/guob16.pcf.gz");
const QString kZenHei = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");

// Lower-case hex digits, as toHex() gives them; the manifest's sums are compared as text, so the
// case matters.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Where the first difference of two fonts lies, for a failure message.
QByteArray firstDifference(const QByteArray &actual, const QByteArray &expected, qsizetype recordSize)
{
    // Sizes come first, because the loop below indexes both arrays with one position and relies on
    // equal lengths.
    if (actual.size() != expected.size())
        return "sizes " + QByteArray::number(actual.size()) + " and " + QByteArray::number(expected.size());
    // The position is turned into a record and a byte within it: with records of 32 bytes, a
    // difference at byte 45130 is record 1410, byte 10. For equal arrays the loop stops at the
    // end.
    qsizetype at = 0;
    while (at < actual.size() && actual.at(at) == expected.at(at))
        ++at;
    return "first difference in record " + QByteArray::number(at / recordSize) + " byte "
           + QByteArray::number(at % recordSize);
}

} // namespace

// Where a fixture's glyph lands: record by record, the glyph's name.
using Placed = QMap<int, QString>;

Q_DECLARE_METATYPE(Scan)
Q_DECLARE_METATYPE(BitOrder)

class TestFontBuild : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all the tests and writes the inputs that the refusal rows name with "@/".
    void initTestCase();

    void buildsFromUnifont_data();
    void buildsFromUnifont();
    void readsUnifontFromPipe();
    void writesCArray();
    void manifestRepeatsTheBuild();
    void nativeGb2312FontShowsTheHanziInTheViewer();
    void rendersTrueTypeAndReportsClipping();
    void buildsFromSeveralSources_data();
    void buildsFromSeveralSources();
    void rawAsciiBesideTrueType();
    void bdfKeepsEachGlyphsWidth();

    void refusesBadInvocation_data();
    void refusesBadInvocation();
    void help();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

void TestFontBuild::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Three ways to be no glyph line: a comment, a line without a code, and a code followed by
    // characters that are not hex digits.
    QVERIFY(writeFile(path("noglyphs.hex"), "# not a glyph\nhello world\n0041:XYZ\n"));
    // A valid source for the rows whose mistake lies elsewhere, so that the source itself cannot
    // be the reason for the error.
    QVERIFY(writeFile(path("one.hex"), "4E00:" + kWide + "\n"));
    QVERIFY(writeFile(path("notafont.ttf"), "this is not a font\n"));
}

void TestFontBuild::buildsFromUnifont_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("layoutOptions");
    QTest::addColumn<QByteArray>("unifont");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("drawnRecord");  // -1: the whole file stays blank
    QTest::addColumn<QByteArray>("drawn");  // its glyph digits, as in unifont.hex

    // The second line has the code of the glyph that follows but far too few digits. It must be
    // passed over without taking the record of 554A from the good line.
    const QByteArray junk = "# comment\n554A:00\nnot a glyph\n";
    const QStringList viewer;
    // GB2312 has 87 lead bytes from A1 and 94 trail bytes from A1. B0 is 15 leads further on, and
    // A1 is the first trail: 15 * 94 + 0 = 1410.
    QTest::newRow("GB2312 B0A1 is record 1410")
        << "GB2312" << viewer << junk + "554A:" + kWide + "\n" << 87 * 94 << 1410 << kWide;
    // Lead bytes start at 81 and trail bytes at 40, with 7F left out. A1 is lead 32 and A4 is
    // trail 100 - 1 = 99, so the record is 32 * 190 + 99 = 6179.
    QTest::newRow("GBK A1A4, 8 wide")
        << "GBK" << viewer << "00B7:" + kNarrow + "\n" << 126 * 190 << 6179 << kNarrow;
    // A4 is the fourth lead from A1 and 40 the first trail, so three full leads of 157 records
    // come before it: 3 * 157 = 471.
    QTest::newRow("BIG5 A440")
        << "BIG5" << viewer << "4E00:" + kWide + "\n" << 89 * 157 << 471 << kWide;
    // The leads run from 81 to 9F and go on at E0, so EA is lead 31 + 10 = 41. Trail A4 is 99, as
    // 7F is left out: 41 * 188 + 99 = 7807. Counting on through the gap between the bands would
    // give a much higher record.
    QTest::newRow("SJIS EAA4, second lead band")
        << "SJIS" << viewer << "7199:" + kWide + "\n" << 60 * 188 << 7807 << kWide;
    // The record number is the code point itself, so the file has 65536 records, whether a code
    // has a character or not.
    QTest::newRow("UNICODE 0041, 8 wide")
        << "UNICODE" << viewer << "0041:" + kNarrow + "\n" << 65536 << 0x41 << kNarrow;
    QTest::newRow("lower-case encoding name")
        << "big5" << viewer << "4E00:" + kWide + "\n" << 89 * 157 << 471 << kWide;
    // The first line is one byte short, 62 digits instead of 64. The second is a good glyph, which
    // keeps the input from being refused for having no glyph lines, but GB2312 has no code for
    // U+0041, so nothing is drawn.
    QTest::newRow("malformed line is not drawn")
        << "GB2312" << viewer << "554A:" + kWide.left(62) + "\n0041:" + kNarrow + "\n"
        << 87 * 94 << -1 << QByteArray();
    // Record D800 exists in the file but must stay blank, and the build still succeeds.
    QTest::newRow("surrogate has no character")
        << "UNICODE" << viewer << "D800:" + kWide + "\n" << 65536 << -1 << QByteArray();
    QTest::newRow("column-bands lsb, OLED pages")
        << "GB2312" << QStringList{"--scan", "column-bands", "--bit-order", "lsb"}
        << "554A:" + kWide + "\n" << 87 * 94 << 1410 << kWide;
    // Loses the last four columns and rows of the 16 x 16 glyph. With ink 0 the dots without ink
    // are one bits, so this row also checks how blank records are written.
    QTest::newRow("12x12 columns ink 0, cropped")
        << "GB2312" << QStringList{"--width", "12", "--height", "12", "--scan", "columns", "--ink", "0"}
        << "554A:" + kWide + "\n" << 87 * 94 << 1410 << kWide;
    // An 8 x 16 glyph in a 24 x 24 cell: the 16 columns to its right and the 8 rows below it are
    // filled with blank dots.
    QTest::newRow("24x24 row-bands, padded")
        << "GBK" << QStringList{"--width", "24", "--height", "24", "--scan", "row-bands"}
        << "00B7:" + kNarrow + "\n" << 126 * 190 << 6179 << kNarrow;
}

// Every record blank but the one drawn, which holds the .hex glyph placed at
// the top left of the cell, packed in the layout asked for.
void TestFontBuild::buildsFromUnifont()
{
    QFETCH(QString, encoding);
    QFETCH(QStringList, layoutOptions);
    QFETCH(QByteArray, unifont);
    QFETCH(int, records);
    QFETCH(int, drawnRecord);
    QFETCH(QByteArray, drawn);

    QVERIFY(writeFile(path("glyphs.hex"), unifont));
    // Removes the output of the row before, so that a build that writes nothing cannot pass with
    // the old file.
    QFile::remove(path("font.bin"));
    const ToolRun run = runFontTool(QStringList{"build", "--encoding", encoding, "--unifont",
                                                path("glyphs.hex"), "--output", path("font.bin")}
                                    + layoutOptions);
    QVERIFY2(run.exitCode == 0, run.err.constData());

    // The layout the options ask for, parsed here independently.
    RecordLayout layout;
    // The options come in pairs of name and value. An option not given keeps the default of
    // RecordLayout, which must be the tool's own default for the comparison to hold.
    for (qsizetype i = 0; i + 1 < layoutOptions.size(); i += 2) {
        const QString &name = layoutOptions[i];
        const QString &value = layoutOptions[i + 1];
        if (name == QLatin1String("--width"))
            layout.width = value.toInt();
        else if (name == QLatin1String("--height"))
            layout.height = value.toInt();
        else if (name == QLatin1String("--scan"))
            layout.scan = *scanFromName(value);
        else if (name == QLatin1String("--bit-order"))
            layout.bitOrder = *bitOrderFromName(value);
        else if (name == QLatin1String("--ink"))
            layout.inkIsOne = value == QLatin1String("1");
    }
    const qsizetype size = layout.recordSize();
    // Packed from an empty glyph instead of being assumed to be zeros, since a layout with ink 0
    // has its blank dots as ones.
    const QByteArray blank = packGlyph(GlyphBitmap(), layout);
    QByteArray expected = blank.repeated(records);
    if (drawnRecord >= 0) {
        // The code 0000 is only there to make the digits a complete .hex line; the glyph alone is
        // used. resized() brings it to the cell's size before it is packed.
        const GlyphBitmap glyph = parseHexLine("0000:" + drawn)->glyph.resized(layout.width, layout.height);
        expected.replace(drawnRecord * size, size, packGlyph(glyph, layout));
    }
    const QByteArray font = readFile(path("font.bin"));
    QVERIFY2(font == expected, firstDifference(font, expected, size).constData());
    // The summary must name the record count and the size of one record, for example "8178 records
    // of 32" for GB2312 at 16 x 16.
    QVERIFY2(run.out.contains(QByteArray::number(records) + " records of " + QByteArray::number(size)),
             run.out.constData());
}

// zcat unifont.hex.gz | quorvane-font build -u /dev/stdin: the glyphs come
// late and in pieces, and all of them are read.
void TestFontBuild::readsUnifontFromPipe()
{
    // The first line is 38 bytes long, so the cut after 40 bytes below falls two characters into
    // the code 554A. GB2312 has no code for U+0041, so the glyph whose line is cut in two is the
    // one that shows in the font.
    const QByteArray hex = "0041:" + kNarrow + "\n554A:" + kWide + "\n";
    QVERIFY(writeFile(path("pipe.hex"), hex));
    const ToolRun fromFile = runFontTool({"build", "-e", "GB2312", "-u", path("pipe.hex"), "-o", path("fromfile.bin")});
    QCOMPARE(fromFile.exitCode, 0);

    QProcess shell;
    // The tool's path is $0, the .hex file $1 and the output $2, so no path needs quoting inside
    // the script. tail starts at byte 41, where head stopped.
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"),
        QStringLiteral("(sleep 0.3; head -c 40 \"$1\"; sleep 0.3; tail -c +41 \"$1\") | \"$0\" build -e GB2312 -u /dev/stdin -o \"$2\""),
        QStringLiteral(QUORVANE_FONT_TOOL), path("pipe.hex"), path("frompipe.bin")});
    QVERIFY(shell.waitForFinished(60000));
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
    QCOMPARE(readFile(path("frompipe.bin")), readFile(path("fromfile.bin")));
    // Two blank fonts would be equal too, so this asks for at least one byte that is not zero.
    QVERIFY(readFile(path("frompipe.bin")).count(char(0)) < 87 * 94 * 32);  // not blank
}

// One line per record with its code, character and number; the file is C
// that a compiler takes, the bytes those of the binary build.
void TestFontBuild::writesCArray()
{
    // Characters a careless comment would be broken by: '*', '/', '\'.
    const QByteArray hex = "554A:" + kWide + "\n002A:" + kNarrow + "\n002F:" + kNarrow + "\n005C:" + kNarrow + "\n";
    QVERIFY(writeFile(path("c.hex"), hex));
    // One encoding where code and record number differ, and one where they are the same number.
    // For each, the binary build gives the bytes that the C text is checked against.
    for (const char *encoding : {"GB2312", "UNICODE"}) {
        const ToolRun binary = runFontTool({"build", "-e", encoding, "-u", path("c.hex"), "-o", path("c.bin")});
        QCOMPARE(binary.exitCode, 0);
        // The file name begins with a digit, which a C identifier may not, and no --name is given.
        // The array's name is therefore expected with a prefix, font_2font.
        const ToolRun c = runFontTool({"build", "-e", encoding, "-u", path("c.hex"), "-o", path("2font.c"), "--format", "c"});
        QVERIFY2(c.exitCode == 0, c.err.constData());
        const QByteArray text = readFile(path("2font.c"));
        const QByteArray bytes = readFile(path("c.bin"));
        const int records = int(bytes.size() / 32);
        QVERIFY(text.contains("const unsigned char font_2font[" + QByteArray::number(records) + "][32] = {"));
        // The word appears once for each record, so a line left out or written twice changes the
        // count.
        QCOMPARE(text.count("record "), records);

        // The record of 啊 on its own line, with its bytes.
        const int record = QByteArray(encoding) == "GB2312" ? 1410 : 0x554A;
        const QByteArray code = QByteArray(encoding) == "GB2312" ? "B0A1" : "554A";
        const QByteArray comment = "/* " + code + " U+554A 啊 record " + QByteArray::number(record) + " */";
        const qsizetype at = text.indexOf(comment);
        QVERIFY2(at > 0, comment.constData());
        // Goes back from the comment to the start of its line. If no newline came before it,
        // lastIndexOf() would give -1 and the line would start at 0.
        const qsizetype lineStart = text.lastIndexOf('\n', at) + 1;
        // Builds the line as "    {0x01, 0x02, ...": only the two digits are put in upper case,
        // while the x of the prefix stays small.
        QByteArray expectedLine = "    {";
        for (int i = 0; i < 32; ++i)
            expectedLine += (i ? ", 0x" : "0x") + bytes.mid(record * 32 + i, 1).toHex().toUpper();
        QCOMPARE(text.mid(lineStart, at - lineStart), expectedLine + "}, ");

        QProcess compiler;
        // Only checks the syntax and writes no object file. With -Wall and -Werror a comment
        // opened inside another comment also fails, which is where the characters chosen above
        // would show.
        compiler.start(QStringLiteral("cc"), {QStringLiteral("-fsyntax-only"), QStringLiteral("-Wall"),
                                              QStringLiteral("-Werror"), QStringLiteral("-x"), QStringLiteral("c"),
                                              path("2font.c")});
        // A missing compiler shows up as a process that does not start. The text of this encoding
        // has been compared by then.
        if (!compiler.waitForStarted())
            QSKIP("no C compiler to check the array with");
        QVERIFY(compiler.waitForFinished(60000));
        QVERIFY2(compiler.exitCode() == 0, compiler.readAllStandardError().constData());
    }
}

// The manifest names the source and its SHA-256, FreeType's version, the
// version of quorvane-font that made it (the one its --version gives, the
// project's), the options and the output's SHA-256; the same build gives
// the same one.
void TestFontBuild::manifestRepeatsTheBuild()
{
    if (!QFile::exists(kZenHei))
        QSKIP("fonts-wqy-zenhei is not installed");
    // The cell, scan, bit order and ink all differ from the 16 x 16 default, so a manifest that
    // wrote down the defaults would fail. The manifest is expected beside the output, with .json
    // added to its name.
    const QStringList arguments{"build", "--font", kZenHei, "-e", "GB2312", "--width", "12",
                                "--height", "12", "--scan", "column-bands", "--bit-order", "lsb",
                                "--ink", "0", "-o", path("m.bin"), "--manifest"};
    const ToolRun first = runFontTool(arguments);
    QVERIFY2(first.exitCode == 0, first.err.constData());
    const QByteArray manifest = readFile(path("m.bin.json"));
    const QByteArray output = readFile(path("m.bin"));

    // Text that is no valid JSON gives an empty object here, and then the first comparison fails.
    const QJsonObject json = QJsonDocument::fromJson(manifest).object();
    // Only the file's name is recorded, without its directory.
    QCOMPARE(json[u"source"][u"file"].toString(), QStringLiteral("wqy-zenhei.ttc"));
    QCOMPARE(json[u"source"][u"name"].toString(), QStringLiteral("WenQuanYi Zen Hei Regular"));
    QCOMPARE(json[u"source"][u"sha256"].toString().toLatin1(), sha256(readFile(kZenHei)));
    QCOMPARE(json[u"freetype"].toString(), GlyphRenderer::freeTypeVersion());
    QCOMPARE(json[u"quorvane-font"].toString(), QStringLiteral(QUORVANE_VERSION));
    QCOMPARE(runFontTool({"--version"}).out, QByteArray("quorvane-font " QUORVANE_VERSION "\n"));
    QCOMPARE(json[u"encoding"].toString(), QStringLiteral("GB2312"));
    QCOMPARE(json[u"charset"].toString(), QStringLiteral("GB2312"));
    QCOMPARE(json[u"layout"][u"width"].toInt(), 12);
    QCOMPARE(json[u"layout"][u"scan"].toString(), QStringLiteral("column-bands"));
    QCOMPARE(json[u"layout"][u"bitOrder"].toString(), QStringLiteral("lsb"));
    QCOMPARE(json[u"layout"][u"ink"].toInt(), 0);
    QCOMPARE(json[u"records"].toInt(), 87 * 94);
    // Read as a 64-bit integer, to match the type of the array's size.
    QCOMPARE(json[u"output"][u"size"].toInteger(), output.size());
    QCOMPARE(json[u"output"][u"sha256"].toString().toLatin1(), sha256(output));

    // Writes over the same two files, which are then compared with the bytes read after the first
    // run. The manifest can therefore hold nothing that changes between runs, such as the time.
    const ToolRun again = runFontTool(arguments);
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(readFile(path("m.bin")), output);
    QCOMPARE(readFile(path("m.bin.json")), manifest);
}

// The font built from the native GB2312 bitmap font holds 啊 where the
// viewer reads B0A1, the same glyph as the font gives U+554A through iconv.
// Built either way, every code with a GB2312 character has the same record;
// only the font's extra glyphs (GB 8565) at codes without one differ.
void TestFontBuild::nativeGb2312FontShowsTheHanziInTheViewer()
{
    if (!QFile::exists(kGuobiao))
        QSKIP("xfonts-intl-chinese is not installed");
    // With --native the glyphs are looked up by the font's own codes; the second build finds them
    // by Unicode character instead.
    const ToolRun native = runFontTool({"build", "--font", kGuobiao, "--native", "-e", "GB2312", "-o", path("native.bin")});
    QVERIFY2(native.exitCode == 0, native.err.constData());
    const ToolRun byCharacter = runFontTool({"build", "--font", kGuobiao, "-e", "GB2312", "-o", path("iconv.bin")});
    QVERIFY2(byCharacter.exitCode == 0, byCharacter.err.constData());

    // Reads the record the way the viewer does, with the address worked out by GetBeginAddr from
    // the two code bytes. An error in the record order shared by both builds would show here.
    FontFile viewer;
    QVERIFY(viewer.open(path("native.bin")));
    const GlyphBitmap shown = unpackGlyph(
        viewer.readAt(GetBeginAddr(QStringLiteral("GB2312"), 0xB0, 0xA1, 16, 16), glyphSize(16, 16)), RecordLayout{});

    // Draws the glyph straight from the font, without the tool, as the reference for both code
    // order and packing.
    const std::unique_ptr<GlyphRenderer> font = GlyphRenderer::open(kGuobiao, 16, 16);
    const GlyphBitmap expected = font->render(U'啊');
    // If the font had no such glyph, two blank pictures would agree and the comparison below would
    // prove nothing.
    QVERIFY(!expected.isBlank());
    QCOMPARE(shown.toText(), expected.toText());

    const QByteArray nativeFont = readFile(path("native.bin"));
    const QByteArray iconvFont = readFile(path("iconv.bin"));
    QCOMPARE(nativeFont.size(), qsizetype(87 * 94 * 32));
    QCOMPARE(iconvFont.size(), nativeFont.size());
    const CodeOrder order = CodeOrder::ofEncoding(*findEncoding(u"GB2312"));
    CodeConverter gb2312("GB2312");
    const QByteArray blank(32, '\0');
    int inked = 0;
    for (qint32 record = 0; record < 87 * 94; ++record) {
        const QByteArray viaCode = nativeFont.mid(record * 32, 32);
        const QByteArray viaCharacter = iconvFont.mid(record * 32, 32);
        // Goes from record number to code, for example 1410 to B0A1. Each record in this range
        // must have a code, as the result is used without a check.
        const quint16 code = *order.codeAt(record);
        // The lead byte is the upper half of the code and the trail byte the lower half. Whether
        // they convert to a character decides which rule applies to the record.
        if (gb2312.toCodePoint(code >> 8, code & 0xFF)) {
            QVERIFY2(viaCode == viaCharacter, qPrintable(codeText(code)));
            // Adds 1 for a record with ink and 0 for a blank one.
            inked += viaCode != blank;
        } else {
            // Without a character the second build has nothing to look up, so its record is blank.
            // What the native build holds there is not compared.
            QVERIFY2(viaCharacter == blank, qPrintable(codeText(code)));
        }
    }
    // GB2312 has 7445 characters. The bound makes sure that the loop compared real glyphs and not
    // two mostly blank fonts, and leaves room for blank ones such as the space.
    QVERIFY(inked > 7000);
}

void TestFontBuild::rendersTrueTypeAndReportsClipping()
{
    if (!QFile::exists(kZenHei))
        QSKIP("fonts-wqy-zenhei is not installed");
    // 8 dots wide: a hanzi 12 dots wide loses its right part.
    const ToolRun run = runFontTool({"build", "--font", kZenHei, "-e", "GB2312", "--width", "8",
                                     "--height", "12", "-o", path("narrow.bin")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Takes the number from the summary line, so the wording ", N clipped" is part of what is
    // tested.
    const QRegularExpressionMatch clipped =
        QRegularExpression(QStringLiteral(", (\\d+) clipped")).match(QString::fromUtf8(run.out));
    QVERIFY2(clipped.hasMatch(), run.out.constData());
    // GB2312 has 6763 hanzi, and nearly all of them are too wide for 8 dots.
    QVERIFY(clipped.captured(1).toInt() > 6000);

    // Opened with the same narrow cell as the build, so the reference glyph is cut off in the same
    // way.
    const std::unique_ptr<GlyphRenderer> font = GlyphRenderer::open(kZenHei, 8, 12);
    const RecordLayout layout{8, 12};
    const QByteArray built = readFile(path("narrow.bin"));
    QCOMPARE(built.mid(1410 * layout.recordSize(), layout.recordSize()),
             packGlyph(font->render(U'啊'), layout));
}

// Three sources, each glyph from the first that has it: an 8 x 16 raw
// file by record number (A; B's record is blank, which a raw file says of
// a glyph it lacks), a 16 x 16 GB2312 raw file in its own layout (啊), and
// a .hex for the rest (B, 一, and a 啊 of its own that only wins when it
// is asked first).
void TestFontBuild::buildsFromSeveralSources_data()
{
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<Placed>("fromFixture");  // UNICODE record: the fixture glyph it holds
    QTest::addColumn<QString>("counts");                  // the summary's end

    // After the colon come the cell and then the words of the layout. "record" means that the
    // glyph is found by its number in the file, so A is record 0x41.
    const QString ascii = QStringLiteral("@/ascii.bin:8x16,record");
    // These words must describe the same layout as hzkLayout in the test, which writes the file.
    // If one is changed alone, the glyph is read back garbled.
    const QString hzk = QStringLiteral("@/hzk.bin:16x16,columns,lsb,ink-0,GB2312");
    const QString hex = QStringLiteral("@/rest.hex");
    // A space is a glyph of any source that has its record: ASCII's U+0020
    // and GB2312's U+3000 count for the raw files.
    QTest::newRow("raw ASCII, raw hanzi, .hex for the rest")
        << QStringList{ascii, hzk, hex}
        << Placed{{0x41, "ascii A"}, {0x42, "hex B"}, {0x554A, "hzk 啊"}, {0x4E00, "hex 一"}}
        << "; 2 from ascii.bin, 2 from hzk.bin, 2 from rest.hex";
    // Now 啊 comes from the .hex, and the raw hanzi file is left with U+3000 alone, so its count
    // falls from 2 to 1. The ASCII file keeps A and the space.
    QTest::newRow("the .hex first wins every character it has")
        << QStringList{hex, ascii, hzk}
        << Placed{{0x41, "ascii A"}, {0x42, "hex B"}, {0x554A, "hex 啊"}, {0x4E00, "hex 一"}}
        << "; 3 from rest.hex, 2 from ascii.bin, 1 from hzk.bin";
}

void TestFontBuild::buildsFromSeveralSources()
{
    QFETCH(QStringList, fonts);
    QFETCH(Placed, fromFixture);
    QFETCH(QString, counts);

    const RecordLayout narrow{8, 16};
    const RecordLayout hzkLayout{16, 16, Scan::Columns, BitOrder::LsbFirst, false};
    // The names are what the data rows refer to. The two glyphs for 啊 look different, so the font
    // shows which source won.
    const QMap<QString, GlyphBitmap> fixtures{
        {"ascii A", glyphFromText(u"..##..../.#..#.../#....#../######../#....#../#....#..")},
        {"hzk 啊", letterF()},
        {"hex B", parseHexLine("0042:" + kNarrow)->glyph},
        {"hex 一", parseHexLine("4E00:" + kWide)->glyph},
        {"hex 啊", parseHexLine("554A:" + kWide)->glyph},
    };
    QVERIFY(writeFile(path("ascii.bin"), makeFont(narrow, 128, {{0x41, fixtures["ascii A"]}})));
    // Record 1410 is B0A1, the code of 啊. All other records are blank, and except for the space
    // they count as glyphs that the file does not have.
    QVERIFY(writeFile(path("hzk.bin"), makeFont(hzkLayout, 87 * 94, {{1410, fixtures["hzk 啊"]}})));
    QVERIFY(writeFile(path("rest.hex"), "0042:" + kNarrow + "\n4E00:" + kWide + "\n554A:" + kWide + "\n"));

    QStringList arguments{"build", "-e", "UNICODE", "-o", path("mixed.bin")};
    // The sources are added in the order of the row, and that order is the priority being tested.
    for (const QString &font : fonts)
        arguments << "--font" << font;
    const ToolRun run = runFontTool(inDirectory(arguments, m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The counts must end the output, so a further source or note after them would fail.
    QVERIFY2(run.out.trimmed().endsWith(counts.toUtf8()), run.out.constData());

    // Each glyph at the top left of its 16 x 16 cell: an 8-wide one keeps
    // the right half blank, as the rows of one cell size imply.
    const RecordLayout cell{16, 16};
    // Starts from a blank font, so any glyph that lands in a record not named by the row is a
    // failure, not just a wrong glyph in a named one.
    QByteArray expected = packGlyph(GlyphBitmap(), cell).repeated(65536);
    // In UNICODE order the key is both character and record, so the glyph of U+554A starts at byte
    // 0x554A * 32.
    for (auto it = fromFixture.cbegin(); it != fromFixture.cend(); ++it)
        expected.replace(it.key() * 32, 32, packGlyph(fixtures.value(it.value()).resized(16, 16), cell));
    const QByteArray font = readFile(path("mixed.bin"));
    QVERIFY2(font == expected, firstDifference(font, expected, 32).constData());
}

// ASCII from a raw 8 x 16 file, everything else from FreeType: the
// hanzi's record is the one FreeType draws alone, and a character neither
// has is counted as in none of the sources.
void TestFontBuild::rawAsciiBesideTrueType()
{
    if (!QFile::exists(kZenHei))
        QSKIP("fonts-wqy-zenhei is not installed");
    // A box in the top three rows, unlike any letter shape, so that an A drawn by FreeType could
    // not be mistaken for it.
    const GlyphBitmap a = glyphFromText(u"########/#......#/########");
    QVERIFY(writeFile(path("a.bin"), makeFont(RecordLayout{8, 16}, 128, {{0x41, a}})));
    const ToolRun run = runFontTool({"build", "-e", "GB2312", "-f", path("a.bin") + ":8x16,record", "-f", kZenHei,
                                     "--chars", "A啊", "-o", path("ui.bin")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // GB2312 has no code for A: a subset leaves it out, and only 啊 is made.
    QVERIFY2(run.out.contains("; 0 from a.bin, 1 from wqy-zenhei.ttc"), run.out.constData());
    const std::unique_ptr<GlyphRenderer> zenHei = GlyphRenderer::open(kZenHei, 16, 16);
    // The whole file is compared, not a slice: it must hold this one record and nothing else.
    QCOMPARE(readFile(path("ui.bin")), packGlyph(zenHei->render(U'啊'), RecordLayout{}));

    // The third character is a private-use code point above FFFF. It must not stop the build or be
    // counted for either source.
    const ToolRun unicode = runFontTool({"build", "-e", "UNICODE", "-f", path("a.bin") + ":8x16,record", "-f", kZenHei,
                                         "--chars", "A啊\U0010FFFD", "-o", path("ui.bin")});
    QVERIFY2(unicode.exitCode == 0, unicode.err.constData());
    QVERIFY2(unicode.out.contains("; 1 from a.bin, 1 from wqy-zenhei.ttc"), unicode.out.constData());
    // A subset is packed without gaps: A is at byte 0 and 啊 at byte 32, not at their code points
    // times 32.
    const QByteArray built = readFile(path("ui.bin"));
    QCOMPARE(built.left(32), packGlyph(a.resized(16, 16), RecordLayout{}));
    QCOMPARE(built.mid(32, 32), packGlyph(zenHei->render(U'啊'), RecordLayout{}));
}

// In BDF an 8 x 16 glyph beside 16 x 16 ones keeps its width (its BBX and
// advance), where a raw font can only place it at the left of the cell:
// bdftopcf takes the font, and FreeType reads each glyph back into the
// same records as the binary build.
void TestFontBuild::bdfKeepsEachGlyphsWidth()
{
    // Its rows are FF, 81, 81 and FF, then blank ones, which is what the BITMAP lines below are
    // expected to hold.
    const GlyphBitmap a = glyphFromText(u"########/#......#/#......#/########");
    QVERIFY(writeFile(path("a.bin"), makeFont(RecordLayout{8, 16}, 128, {{0x41, a}})));
    QVERIFY(writeFile(path("zhong.hex"), "4E2D:" + kWide + "\n"));
    // Shared by the BDF and the binary build, so that the two differ only in their output form.
    const QStringList sources{"-f", path("a.bin") + ":8x16,record", "-f", path("zhong.hex"), "-e", "UNICODE",
                              "--chars", "A中"};
    const ToolRun bdf = runFontTool(QStringList{"build", "--format", "bdf", "-o", path("mixed.bdf")} + sources);
    QVERIFY2(bdf.exitCode == 0, bdf.err.constData());
    const QByteArray text = readFile(path("mixed.bdf"));
    // The two positions cut the text into one part for each glyph. Without that, a DWIDTH or BBX
    // line of the other glyph could satisfy the check.
    const qsizetype letter = text.indexOf("STARTCHAR uni0041\n");
    const qsizetype hanzi = text.indexOf("STARTCHAR uni4E2D\n");
    QVERIFY(letter >= 0 && hanzi >= 0);
    // The advance and the box are both 8 wide. The offset -2 puts two of the sixteen rows below
    // the baseline, and each bitmap row has two digits instead of four.
    QVERIFY2(text.mid(letter, hanzi - letter).contains("DWIDTH 8 0\nBBX 8 16 0 -2\nBITMAP\nFF\n81\n81\nFF\n00\n"),
             text.mid(letter, hanzi - letter).constData());
    QVERIFY(text.mid(hanzi).contains("DWIDTH 16 0\nBBX 16 16 0 -2\nBITMAP\n0102\n"));

    QProcess bdftopcf;
    bdftopcf.start(QStringLiteral("bdftopcf"), {QStringLiteral("-o"), path("mixed.pcf"), path("mixed.bdf")});
    if (!bdftopcf.waitForStarted())
        QSKIP("bdftopcf (xfonts-utils) is not installed");
    QVERIFY(bdftopcf.waitForFinished(60000));
    QCOMPARE(bdftopcf.exitCode(), 0);
    // bdftopcf must have nothing to say at all: a warning about the font fails the test even when
    // the exit code is 0.
    QCOMPARE(bdftopcf.readAllStandardError(), QByteArray());

    const ToolRun binary = runFontTool(QStringList{"build", "-o", path("mixed.bin")} + sources);
    QVERIFY2(binary.exitCode == 0, binary.err.constData());
    // The .pcf is given without a cell after a colon, so it is read as a font file and not as raw
    // records.
    const ToolRun back = runFontTool({"build", "-f", path("mixed.pcf"), "-e", "UNICODE", "--chars", "A中",
                                      "-o", path("back.bin")});
    QVERIFY2(back.exitCode == 0, back.err.constData());
    QCOMPARE(readFile(path("back.bin")), readFile(path("mixed.bin")));
    // Ties the result to the glyph drawn above; the comparison before it only shows that both ways
    // agree with each other.
    QCOMPARE(readFile(path("mixed.bin")).left(32), packGlyph(a.resized(16, 16), RecordLayout{}));
}

void TestFontBuild::refusesBadInvocation_data()
{
    QTest::addColumn<QStringList>("arguments");  // @ stands for the test's directory
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");        // part of the error on stderr

    const QString good = QStringLiteral("@/one.hex");
    const QString out = QStringLiteral("@/out.bin");
    // A command line that lacks only its encoding. Each row adds the encoding and one mistake, so
    // the mistake is the one thing that can be refused.
    auto build = [&](QStringList extra) {
        return QStringList{"build", "--unifont", good, "--output", out} + extra;
    };
    QTest::newRow("unknown encoding") << build({"--encoding", "KOI8-R"}) << 2 << "unknown encoding \"KOI8-R\"";
    // An empty value is treated like a missing option and not reported as an unknown name.
    QTest::newRow("empty encoding") << build({"--encoding", ""}) << 2 << "no --encoding";
    // "record" is a valid word in a raw font's layout, but not as the encoding of the font to be
    // built.
    QTest::newRow("record order") << build({"--encoding", "record"}) << 2 << "unknown encoding";
    QTest::newRow("no encoding") << build({}) << 2 << "--encoding";
    QTest::newRow("no output")
        << QStringList{"build", "--encoding", "GBK", "--unifont", good} << 2 << "--output";
    // No source and two kinds of source give the same message, which names both options.
    QTest::newRow("no source")
        << QStringList{"build", "--encoding", "GBK", "--output", out} << 2 << "--font and --unifont";
    QTest::newRow("two sources")
        << build({"-e", "GBK", "--font", "@/notafont.ttf"}) << 2 << "--font and --unifont";
    QTest::newRow("stray argument") << build({"--encoding", "GBK", "extra"}) << 2 << "\"extra\"";
    QTest::newRow("unknown option") << build({"--encoding", "GBK", "--colour"}) << 2 << "colour";
    QTest::newRow("unknown charset")
        << build({"-e", "SJIS", "--charset", "NO-SUCH-CHARSET"}) << 2 << "NO-SUCH-CHARSET";
    QTest::newRow("charset with UNICODE") << build({"-e", "UNICODE", "--charset", "GBK"}) << 2 << "--charset";
    QTest::newRow("width 0") << build({"-e", "GBK", "--width", "0"}) << 2 << "--width must be";
    QTest::newRow("height 257") << build({"-e", "GBK", "--height", "257"}) << 2 << "--height must be";
    // The number must be the whole value: the digits at the start of "16px" are not taken as 16.
    QTest::newRow("width not a number") << build({"-e", "GBK", "--width", "16px"}) << 2 << "\"16px\"";
    QTest::newRow("unknown scan") << build({"-e", "GBK", "--scan", "diagonal"}) << 2 << "unknown scan \"diagonal\"";
    QTest::newRow("unknown bit order") << build({"-e", "GBK", "--bit-order", "middle"}) << 2 << "unknown bit order";
    QTest::newRow("ink 2") << build({"-e", "GBK", "--ink", "2"}) << 2 << "--ink must be 1 or 0";
    QTest::newRow("unknown format") << build({"-e", "GBK", "--format", "hex"}) << 2 << "unknown format";
    // These names have the form of a C identifier but are still refused, while the row with the
    // hyphen fails for its form. The two cases have different messages.
    QTest::newRow("array named by a keyword") << build({"-e", "GBK", "--format", "c", "--name", "int"}) << 2
                                              << "--name \"int\" is a C keyword or a name of the C library";
    QTest::newRow("array named main") << build({"-e", "GBK", "--format", "c", "--name", "main"}) << 2
                                      << "--name \"main\" is a C keyword or a name of the C library";
    QTest::newRow("array named by a library function") << build({"-e", "GBK", "--format", "c", "--name", "memcpy"}) << 2
                                                       << "--name \"memcpy\" is a C keyword or a name of the C library";
    QTest::newRow("array name without --format c") << build({"-e", "GBK", "--name", "gb16"}) << 2
                                                   << "--name needs --format c";
    QTest::newRow("array name with a hyphen") << build({"-e", "GBK", "--format", "c", "--name", "gb-16"}) << 2
                                              << "--name \"gb-16\" is not a C identifier";
    QTest::newRow("raw font without its cell")
        << QStringList{"build", "-e", "GBK", "--font", "@/hzk.bin:sixteen", "--output", out} << 2
        << "a raw font's layout after the colon starts with its cell";
    QTest::newRow("raw font with an unknown word")
        << QStringList{"build", "-e", "GBK", "--font", "@/hzk.bin:16x16,diagonal", "--output", out} << 2
        << "\"diagonal\" is no scan";
    QTest::newRow("native with unifont") << build({"-e", "GBK", "--native"}) << 2 << "--native";
    QTest::newRow("negative face") << build({"-e", "GBK", "--face", "-1"}) << 2 << "--face";
    QTest::newRow("unknown command") << QStringList{"bulid"} << 2 << "unknown command \"bulid\"";
    QTest::newRow("no command") << QStringList{} << 2 << "no command";

    // From here on the command line is well formed and the work itself fails, so the exit code is
    // 1 instead of 2.
    QTest::newRow("missing input")
        << QStringList{"build", "-e", "GBK", "--unifont", "@/missing.hex", "--output", out}
        << 1 << "/missing.hex";
    QTest::newRow("input is a directory")
        << QStringList{"build", "-e", "GBK", "--unifont", "@", "--output", out} << 1 << "cannot read";
    QTest::newRow("input holds no glyphs")
        << QStringList{"build", "-e", "GBK", "--unifont", "@/noglyphs.hex", "--output", out}
        << 1 << "no glyph lines";
    QTest::newRow("not a font")
        << QStringList{"build", "-e", "GBK", "--font", "@/notafont.ttf", "--output", out}
        << 1 << "cannot read " + m_dir.path() + "/notafont.ttf as a font";
    QTest::newRow("missing font")
        << QStringList{"build", "-e", "GBK", "--font", "@/missing.ttf", "--output", out}
        << 1 << "missing.ttf";
    // One good source does not make up for a missing one: the whole build fails and names the file
    // it could not read.
    QTest::newRow("missing raw font among others")
        << QStringList{"build", "-e", "GBK", "--font", "@/one.hex", "--font", "@/missing.bin:16x16", "--output", out}
        << 1 << "cannot read " + m_dir.path() + "/missing.bin";
    QTest::newRow("face beyond the collection")
        << QStringList{"build", "-e", "GBK", "--font", kZenHei, "--face", "9", "--output", out}
        << 1 << "as a font";
    QTest::newRow("output directory missing")
        << QStringList{"build", "-e", "GBK", "--unifont", good, "--output", "@/no/dir/out.bin"}
        << 1 << "cannot write " + m_dir.path() + "/no/dir/out.bin: No such file or directory";
}

// A one-line error, "quorvane-font: ...", the exit code for a wrong command
// line (2) or failed work (1), and no output file.
void TestFontBuild::refusesBadInvocation()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // Other rows use the same output name. Removing it first means that a file found at the end
    // was written by this run.
    QFile::remove(path("out.bin"));
    // Puts the test's directory in place of @. The rows that expect m_dir.path() in the message
    // rely on the same path being used.
    const ToolRun run = runFontTool(inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, exitCode);
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(err.startsWith(QLatin1String("quorvane-font: ")), qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    // Exactly one newline: the error is one complete line, with no usage text or second message
    // after it.
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(path("out.bin")));
}

void TestFontBuild::help()
{
    const ToolRun overview = runFontTool({"--help"});
    QCOMPARE(overview.exitCode, 0);
    // A command must stand at the start of its own line, indented by two spaces. A mention
    // somewhere in a sentence does not count.
    for (const char *command : {"build", "show", "sheet", "convert"})
        QVERIFY2(overview.out.contains(QByteArray("\n  ") + command), command);

    const ToolRun build = runFontTool({"build", "--help"});
    QCOMPARE(build.exitCode, 0);
    // Looks for values as well as options, since the help should also name the scans and encodings
    // that can be given.
    for (const char *option : {"--encoding", "--unifont", "--font", "--native", "--output", "--scan",
                               "column-bands", "--bit-order", "--ink", "--format", "--manifest",
                               "--charset", "GB2312", "UNICODE"})
        QVERIFY2(build.out.contains(option), option);
}

// Makes a core application without a GUI, so the tests run where there is no display.
QTEST_GUILESS_MAIN(TestFontBuild)
#include "tst_fontbuild.moc"
