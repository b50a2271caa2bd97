// quorvane-font convert: layouts and cell sizes, re-placing by character
// between encodings, lining a file up with --first-code, ranges, and what
// the command line refuses.

#include "commands/convert.h"
#include "encodings.h"
#include "fontfixtures.h"
#include "fonttool.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The result is dereferenced unchecked, so name has to be one that findEncoding() knows.
const Encoding &encoding(const char *name)
{
    return *findEncoding(QString::fromLatin1(name));
}

// The dot sits at the highest x and y of the cell, (10, 12) at 11 x 13. It is the first to go when
// a cell shrinks and shows whether the last row and column survive a conversion.
GlyphBitmap cornerDot(int width, int height)
{
    GlyphBitmap glyph(width, height);
    glyph.setDot(width - 1, height - 1, true);
    return glyph;
}

} // namespace

// QTest::addColumn() and QFETCH carry values through QVariant, which needs both enums declared as
// metatypes. The macro specializes a Qt template, so it has to stay outside the anonymous
// namespace and ahead of the first use.
Q_DECLARE_METATYPE(Scan)
Q_DECLARE_METATYPE(BitOrder)

class TestFontConvert : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, and the files it writes serve several of
    // them. A test that changed gb.bin or short.bin would disturb those that run later.
    void initTestCase();
    void layoutRoundTrip_data();
    void layoutRoundTrip();
    void padsAndCropsCells();
    void replacesByCharacter();
    void firstCodeInsertsBlankRecords();
    void convertsARange();
    void skipsAHeader();
    void convertsAsBuildWrites_data();
    void convertsAsBuildWrites();
    void refuses_data();
    void refuses();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // One directory serves the whole run and is removed with the test object. File names must
    // therefore not collide between tests; in particular no other test may write out.bin, because
    // refuses() takes its absence as proof that nothing was written.
    QTemporaryDir m_dir;
};

void TestFontConvert::initTestCase()
{
    // A failure here ends the run before the other tests start, so they can use m_dir without
    // checking it again.
    QVERIFY(m_dir.isValid());
    // GB2312 at 11 x 13: F at A1A1 (record 0) and B0A1 (1410), a corner dot
    // at the last record.
    const RecordLayout layout{11, 13};
    // The font has 87 lead bytes of 94 codes, 8178 records. B0 lies 15 leads after A1, so B0A1 is
    // record 15 * 94 = 1410, and the last record, 8177, is F7FE. Those three glyphs are the only
    // ink, which is what the counts of placed, clipped and dropped glyphs below rest on.
    QVERIFY(writeFile(path("gb.bin"), makeFont(layout, 87 * 94,
                                               {{0, letterF()}, {1410, letterF()}, {87 * 94 - 1, cornerDot(11, 13)}})));
    // The same glyphs in 100 records, for the many runs of the round trip.
    QVERIFY(writeFile(path("short.bin"), makeFont(layout, 100, {{0, letterF()}, {50, letterF()}, {99, cornerDot(11, 13)}})));
}

// Four scans, two bit orders and two ink values give 16 rows. One of them, rows with msb and ink
// 1, is the layout short.bin already has, so there the conversion must change nothing.
void TestFontConvert::layoutRoundTrip_data()
{
    QTest::addColumn<Scan>("scan");
    QTest::addColumn<BitOrder>("order");
    QTest::addColumn<int>("ink");
    for (Scan scan : {Scan::Rows, Scan::Columns, Scan::ColumnBands, Scan::RowBands}) {
        for (BitOrder order : {BitOrder::MsbFirst, BitOrder::LsbFirst}) {
            for (int ink : {1, 0})
                QTest::addRow("%s %s ink %d", qPrintable(scanName(scan)), qPrintable(bitOrderName(order)), ink)
                    << scan << order << ink;
        }
    }
}

// To a layout and back gives the file again, byte for byte; in between
// every glyph reads back in the target layout.
void TestFontConvert::layoutRoundTrip()
{
    QFETCH(Scan, scan);
    QFETCH(BitOrder, order);
    QFETCH(int, ink);
    // scanName() and bitOrderName() supply the option values, so the names they return must be
    // words that the command line accepts.
    const QStringList target{"--to-scan", scanName(scan), "--to-bit-order", bitOrderName(order),
                             "--to-ink", QString::number(ink)};
    const QStringList cell{"--width", "11", "--height", "13"};
    // Only the cell size of the source is given. Its scan, bit order and ink are left to the
    // tool's defaults, which must agree with those of RecordLayout that short.bin was made with.
    const ToolRun there = runFontTool(QStringList{"convert", "-i", path("short.bin"), "-o", path("there.bin")}
                                      + cell + target);
    QVERIFY2(there.exitCode == 0, there.err.constData());
    // The file is read back through a layout built from the same three values, independently of
    // the tool's own output code.
    const RecordLayout layout{11, 13, scan, order, ink == 1};
    const RawFont converted(readFile(path("there.bin")), layout);
    QCOMPARE(converted.recordCount(), 100);
    // Record 50 lies in the middle and 99 is the last, so a record size that is off by even one
    // byte shifts both.
    QCOMPARE(converted.glyph(50).toText(), letterF().toText());
    QCOMPARE(converted.glyph(99).toText(), cornerDot(11, 13).toText());
    // The fixture puts nothing in record 1, so it has to read as blank with either ink value.
    QVERIFY(converted.glyph(1).isBlank());

    // The options change sides: what was the target now describes the source, and the target
    // spells out the layout that short.bin started with.
    const ToolRun back = runFontTool(QStringList{"convert", "-i", path("there.bin"), "-o", path("back.bin"),
                                                 "--scan", scanName(scan), "--bit-order", bitOrderName(order),
                                                 "--ink", QString::number(ink), "--to-scan", "rows",
                                                 "--to-bit-order", "msb", "--to-ink", "1"} + cell);
    QVERIFY2(back.exitCode == 0, back.err.constData());
    // A row of 11 dots fills two bytes and leaves 5 bits over. Comparing bytes instead of glyphs
    // also requires those spare bits to come back unchanged.
    QCOMPARE(readFile(path("back.bin")), readFile(path("short.bin")));
}

// Calls convertFont() directly instead of running the program, because the counts it returns are
// what is checked here.
void TestFontConvert::padsAndCropsCells()
{
    const RawFont input(readFile(path("gb.bin")), RecordLayout{11, 13});
    ConvertOptions options;
    options.from = input.layout();
    options.to = RecordLayout{16, 16};
    ConvertedFont padded = convertFont(input, options);
    // Growing from 11 x 13 to 16 x 16 loses no dot. The count of placed glyphs covers only those
    // with ink, 3 of the 8178 records.
    QCOMPARE(padded.clipped, 0);
    QCOMPARE(padded.placed, 3);
    QCOMPARE(RawFont(padded.data, options.to).glyph(1410).toText(), letterF().resized(16, 16).toText());

    options.to = RecordLayout{8, 8};
    const ConvertedFont cropped = convertFont(input, options);
    // The counts overlap. All three glyphs lose dots at 8 x 8 and count as clipped, but the two Fs
    // keep some ink and count as placed as well.
    QCOMPARE(cropped.clipped, 3);
    QCOMPARE(cropped.placed, 2);  // the corner dot is cut away entirely
    // A glyph that is cropped to nothing still keeps its record. Leaving it out would move the
    // glyphs after it to other codes.
    QCOMPARE(cropped.records, 87 * 94);
    QCOMPARE(RawFont(cropped.data, options.to).glyph(0).toText(), letterF().resized(8, 8).toText());
}

// GB2312 to BIG5: 啊 (B0A1) moves to BIG5's B0DA; A1A1, the ideographic
// space, to A140; a glyph at a GB2312 code whose character BIG5 lacks
// (F7FE, 齄) is dropped and counted.
void TestFontConvert::replacesByCharacter()
{
    const RawFont input(readFile(path("gb.bin")), RecordLayout{11, 13});
    ConvertOptions options;
    // Source and target share one layout, so any difference in the output comes from the change of
    // code order alone.
    options.from = options.to = input.layout();
    options.fromOrder = CodeOrder::ofEncoding(encoding("GB2312"));
    options.toOrder = CodeOrder::ofEncoding(encoding("BIG5"));
    const ConvertedFont big5 = convertFont(input, options);
    // When glyphs move by character, the target encoding decides the number of records, not the
    // length of the input.
    QCOMPARE(big5.records, encoding("BIG5").recordCount());
    QCOMPARE(big5.placed, 2);
    // The two placed glyphs and the dropped one account for all three with ink. Blank records are
    // not counted as dropped, although GB2312 has many simplified characters that BIG5 lacks.
    QCOMPARE(big5.dropped, 1);
    const RawFont output(big5.data, options.to);
    QCOMPARE(output.glyph(*options.toOrder.recordOf(0xB0DA)).toText(), letterF().toText());
    QCOMPARE(output.glyph(*options.toOrder.recordOf(0xA140)).toText(), letterF().toText());
    // B0A1 is a code in BIG5 too, but for another character. Copying by code instead of by
    // character would have put the F here.
    QCOMPARE(output.glyph(*options.toOrder.recordOf(0xB0A1)).isBlank(), true);

    // The same encoding with another character set also moves by character.
    options.toOrder = CodeOrder::ofEncoding(encoding("GBK"));
    // Only toOrder has changed since the first conversion; the input, the layouts and fromOrder
    // are reused. GBK contains the GB2312 characters, so nothing is dropped this time.
    const ConvertedFont gbk = convertFont(input, options);
    QCOMPARE(gbk.placed, 3);
    QCOMPARE(gbk.dropped, 0);
    // The character keeps its code B0A1 in GBK, but its record number need not stay 1410, so it is
    // looked up through toOrder.
    QCOMPARE(RawFont(gbk.data, options.to).glyph(*options.toOrder.recordOf(0xB0A1)).toText(), letterF().toText());
}

// A file of hanzi only, starting at B0A1, lines up with a whole GB2312
// font: 1410 blank records come first.
void TestFontConvert::firstCodeInsertsBlankRecords()
{
    const RecordLayout layout{11, 13};
    // The middle record is left blank, so the comparison at the end also shows that blank records
    // inside the input are kept.
    QVERIFY(writeFile(path("hanzi.bin"), makeFont(layout, 3, {{0, letterF()}, {2, cornerDot(11, 13)}})));
    const ToolRun run = runFontTool({"convert", "-i", path("hanzi.bin"), "-o", path("aligned.bin"), "-e", "GB2312",
                                     "--first-code", "B0A1", "--width", "11", "--height", "13"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QByteArray aligned = readFile(path("aligned.bin"));
    // With 26 bytes a record, 1410 * 26 = 36660 bytes of padding come before the 78 bytes of the
    // input.
    QCOMPARE(aligned.size(), (1410 + 3) * layout.recordSize());
    // With ink stored as 1, a blank record is all zero bytes.
    QCOMPARE(aligned.left(1410 * layout.recordSize()), QByteArray(1410 * layout.recordSize(), '\0'));
    QCOMPARE(aligned.mid(1410 * layout.recordSize()), readFile(path("hanzi.bin")));
}

void TestFontConvert::convertsARange()
{
    // Records 1409 to 1411 are a blank, the F at B0A1 and another blank. Starting one record early
    // or late would move the F and show in the comparison.
    const ToolRun run = runFontTool({"convert", "-i", path("gb.bin"), "-o", path("range.bin"), "--width", "11",
                                     "--height", "13", "--from", "1409", "--count", "3"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const RecordLayout layout{11, 13};
    // No target option is given, so the layout stays and the output has to be a plain slice of the
    // input: 78 bytes from offset 1409 * 26 = 36634.
    QCOMPARE(readFile(path("range.bin")), readFile(path("gb.bin")).mid(1409 * layout.recordSize(), 3 * layout.recordSize()));
    QVERIFY2(run.out.contains("3 records of 26 bytes"), run.out.constData());
}

// Records behind a header: --skip leaves the header out, and the records
// that follow convert as if the file began with them.
void TestFontConvert::skipsAHeader()
{
    const RecordLayout layout{11, 13};
    const QByteArray records = makeFont(layout, 2, {{0, letterF()}, {1, cornerDot(11, 13)}});
    // The length 9 is passed explicitly because the header contains a zero byte, at which a plain
    // C string would end after 6 bytes. Nine is not a multiple of the 26-byte record, so a header
    // left in place would shift the dots of the records behind it.
    QVERIFY(writeFile(path("headed.bin"), QByteArray("HEADER\x00\x01\x02", 9) + records));
    const ToolRun run = runFontTool({"convert", "-i", path("headed.bin"), "-o", path("bare.bin"), "--width", "11",
                                     "--height", "13", "--skip", "9", "--to-scan", "columns"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The target scan differs from the source, so copying the bytes after the header would not
    // pass. The expected file is packed glyph by glyph with packGlyph().
    RecordLayout columns = layout;
    columns.scan = Scan::Columns;
    QCOMPARE(readFile(path("bare.bin")), packGlyph(letterF(), columns) + packGlyph(cornerDot(11, 13), columns));
}

// Each row names an output format, an encoding and the offset from which the two files are
// compared.
void TestFontConvert::convertsAsBuildWrites_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("from");  // bytes before it that name the source font: not compared
    // FONTX2 starts with a 6-byte signature and an 8-byte font name. The two files are made from
    // different sources, so their names may differ and comparison starts at byte 14.
    QTest::newRow("FONTX2 of Shift-JIS") << "fontx" << "SJIS" << 14;
    QTest::newRow("LVGL binary of GB2312") << "lvgl-bin" << "GB2312" << 0;
    QTest::newRow("binary of GBK") << "binary" << "GBK" << 0;
}

// A whole font converted by position reaches the format's writer a run of
// records at a time (the runs of several windows of the read-ahead); the
// file is the one building the same font writes, a record at a time.
void TestFontConvert::convertsAsBuildWrites()
{
    QFETCH(QString, format);
    // This local variable hides the helper encoding() for the rest of the function.
    QFETCH(QString, encoding);
    QFETCH(int, from);
    const QString hex = QStringLiteral(QUORVANE_UNIFONT_HEX);
    // The raw font is named after the encoding and the outputs after the format, so the rows do
    // not overwrite one another's files in the shared directory.
    const QString raw = m_dir.filePath(encoding + QStringLiteral(".bin"));
    const QString built = m_dir.filePath(QStringLiteral("built-") + format);
    const QString converted = m_dir.filePath(QStringLiteral("converted-") + format);
    // The order matters: the first run writes the raw font that the third converts. The second
    // builds the expected file straight from the Unifont source.
    for (const QStringList &arguments : {QStringList{"build", "-u", hex, "-e", encoding, "-o", raw},
                                         QStringList{"build", "-u", hex, "-e", encoding, "--format", format, "-o", built},
                                         QStringList{"convert", "-i", raw, "-e", encoding, "--format", format, "-o", converted}}) {
        const ToolRun run = runFontTool(arguments);
        QVERIFY2(run.exitCode == 0, run.err.constData());
    }
    // The comparison says something about several windows only if the font is large enough. This
    // stops the test if raw shrinks to 196608 bytes or less.
    QVERIFY(readFile(raw).size() > 3 * 64 * 1024);
    const QByteArray expected = readFile(built);
    // mid() past the end gives an empty array, and two empty arrays would compare equal. The built
    // file must therefore reach beyond the part left out.
    QVERIFY(expected.size() > from);
    QVERIFY(readFile(converted).mid(from) == expected.mid(from));
}

// Both exit codes occur, so each row states its own. For example, --skip -1 gives 2, while --skip
// 999999999, a valid number that exceeds the file, gives 1.
void TestFontConvert::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // refuses() passes the arguments through inDirectory() with the test directory, which is where
    // the paths starting with @/ get their real place.
    const QStringList io{"-i", "@/gb.bin", "-o", "@/out.bin", "--width", "11", "--height", "13"};
    // This has to be refused before the output is opened for writing, which would empty the input.
    // The last check of refuses() would show that.
    QTest::newRow("output is the input") << QStringList{"-i", "@/gb.bin", "-o", "@/gb.bin"} << 1 << "same file as the input";
    QTest::newRow("unknown target scan") << io + QStringList{"--to-scan", "spiral"} << 2 << "unknown scan \"spiral\"";
    QTest::newRow("target height 0") << io + QStringList{"--to-height", "0"} << 2 << "--to-height must be";
    QTest::newRow("unknown target encoding") << io + QStringList{"--to-encoding", "EUC-TW"} << 2 << "unknown encoding";
    QTest::newRow("unknown target charset") << io + QStringList{"-e", "SJIS", "--to-charset", "CP9999"} << 2 << "CP9999";
    // The lead byte B0 is valid, but the trail byte 00 lies outside A1-FE, so the code as a whole
    // has to be checked.
    QTest::newRow("first code not of the encoding") << io + QStringList{"-e", "GB2312", "--first-code", "B000"}
                                                    << 1 << "--first-code B000 is not a GB2312 code";
    // The font's last record is 8177, so 8178 is the smallest start that has to be refused.
    QTest::newRow("from past the end") << io + QStringList{"--from", "8178"} << 1 << "record 8178 is past the end";
    QTest::newRow("header longer than the file") << io + QStringList{"--skip", "999999999"} << 1
                                                 << "fewer than the 999999999 to skip";
    QTest::newRow("negative header") << io + QStringList{"--skip", "-1"} << 2 << "--skip";
    QTest::newRow("missing input") << QStringList{"-i", "@/missing.bin", "-o", "@/out.bin"} << 1 << "missing.bin";
    QTest::newRow("no input") << QStringList{"-o", "@/out.bin"} << 2 << "no --input";
}

void TestFontConvert::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Read before the run, so the comparison at the end covers whatever the tool did to the input.
    const QByteArray before = readFile(path("gb.bin"));
    const ToolRun run = runFontTool(QStringList{"convert"} + inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, exitCode);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QLatin1String("quorvane-font: ")) && err.contains(message), qPrintable(err));
    // An error is exactly one line, so a usage text after the message would fail here.
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    // A refusal must not leave an output file behind, not even an empty one.
    QVERIFY(!QFile::exists(path("out.bin")));
    QCOMPARE(readFile(path("gb.bin")), before);
}

// Creates a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestFontConvert)
#include "tst_fontconvert.moc"
