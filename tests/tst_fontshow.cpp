// quorvane-font show on small hand-made fonts: what it prints for each
// way of picking a glyph, and what it refuses.

#include "fontfixtures.h"
#include "fonttool.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

// Runs the show command on three small fonts in a temporary directory and checks its exit code,
// output and error text against rows of expected results. Qt Test calls initTestCase first, so the
// fonts exist before a row runs; each _data function then supplies the rows that its namesake
// fetches by column name. Rows name files as "@/name", which inDirectory resolves under m_dir,
// shared by the slots. A shown glyph must match exactly with nothing on stderr; a refusal must
// leave stdout empty.
class TestFontShow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shows_data();
    void shows();
    void refuses_data();
    void refuses();

private:
    QTemporaryDir m_dir;
};

// tiny.bin: three 5 x 3 records (rows, one byte each); gb.bin: GB2312 at
// 8 x 4 with an arrow at B0A1 (record 1410); columns.bin: the same arrow
// in columns at record 1.
void TestFontShow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const RecordLayout tiny{5, 3};
    // Slashes separate the glyph's rows, top first. Records 0 and 2 get no glyph and show as
    // blank.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("tiny.bin")),
                      makeFont(tiny, 3, {{1, glyphFromText(u"#..../.#.../..###")}})));
    const GlyphBitmap arrow = arrowGlyph();
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("gb.bin")), gb2312ArrowFont()));
    // These values must agree with the --scan, --bit-order and --ink options of the columns row in
    // shows_data, or the arrow comes out scrambled.
    const RecordLayout columns{8, 4, Scan::Columns, BitOrder::LsbFirst, false};
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("columns.bin")), makeFont(columns, 2, {{1, arrow}})));
}

void TestFontShow::shows_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    const QString arrow = QStringLiteral("...#....\n######..\n...#....\n#.......\n");
    QTest::newRow("record, ascii")
        << QStringList{"-f", "@/tiny.bin", "--width", "5", "--height", "3", "--record", "1", "--ascii"}
        << "record 1  offset 3\n#....\n.#...\n..###\n";
    QTest::newRow("record, block characters")
        << QStringList{"-f", "@/tiny.bin", "--width", "5", "--height", "3", "--record", "1"}
        << QString::fromUtf8("record 1  offset 3\n█····\n·█···\n··███\n");
    // Both records are blank, so only the headings prove the order: 2 * 3 = offset 6 comes first,
    // then 0.
    QTest::newRow("two records in the order asked")
        << QStringList{"-f", "@/tiny.bin", "--width", "5", "--height", "3", "--record", "2,0", "--ascii"}
        << "record 2  offset 6\n.....\n.....\n.....\nrecord 0  offset 0\n.....\n.....\n.....\n";
    const QStringList gb{"-f", "@/gb.bin", "-e", "GB2312", "--width", "8", "--height", "4", "--ascii"};
    // B0 is 15 rows after A1, so the record is 15 * 94 = 1410, and at 4 bytes a record the offset
    // is 1410 * 4 = 5640.
    QTest::newRow("code") << gb + QStringList{"--code", "B0A1"}
                          << QString::fromUtf8("B0A1 啊 U+554A  record 1410  offset 5640\n") + arrow;
    QTest::newRow("lower-case code") << gb + QStringList{"--code", "b0a1"}
                                     << QString::fromUtf8("B0A1 啊 U+554A  record 1410  offset 5640\n") + arrow;
    QTest::newRow("character") << gb + QStringList{"--char", QString::fromUtf8("啊")}
                               << QString::fromUtf8("B0A1 啊 U+554A  record 1410  offset 5640\n") + arrow;
    QTest::newRow("record in a code order") << gb + QStringList{"--record", "1410"}
                                            << QString::fromUtf8("B0A1 啊 U+554A  record 1410  offset 5640\n") + arrow;
    // Eight columns of 4 dots take one byte each, so a record is 8 bytes and record 1 starts at 8;
    // stored by rows it would start at 4.
    QTest::newRow("columns, lsb, ink 0")
        << QStringList{"-f", "@/columns.bin", "--width", "8", "--height", "4", "--scan", "columns",
                       "--bit-order", "lsb", "--ink", "0", "--record", "1", "--ascii"}
        << "record 1  offset 8\n" + arrow;
}

void TestFontShow::shows()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const ToolRun run = runFontTool(QStringList{"show"} + inDirectory(arguments, m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(QString::fromUtf8(run.out), expected);
    QVERIFY(run.err.isEmpty());
}

void TestFontShow::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QStringList gb{"-f", "@/gb.bin", "-e", "GB2312", "--width", "8", "--height", "4"};
    // Records count from 0, so 3 is the first number past a file of three.
    QTest::newRow("record past the end")
        << QStringList{"-f", "@/tiny.bin", "--width", "5", "--height", "3", "--record", "3"}
        << 1 << "record 3 is past the end of " + m_dir.path() + "/tiny.bin (3 records of 3 bytes)";
    // Trail bytes of GB2312 start at A1, which puts A0 just below the range.
    QTest::newRow("not a code of the encoding") << gb + QStringList{"--code", "B0A0"} << 1 << "B0A0 is not a GB2312 code";
    QTest::newRow("character without a code") << gb + QStringList{"--char", QString::fromUtf8("€")}
                                              << 1 << QString::fromUtf8("€ (U+20AC) has no code in GB2312");
    QTest::newRow("missing font") << QStringList{"-f", "@/missing.bin", "--record", "0"} << 1 << "missing.bin";
    // Exit code 2 marks a command line that is wrong in itself; 1 marks a request that the font or
    // encoding cannot meet.
    QTest::newRow("no font") << QStringList{"--record", "0"} << 2 << "no --font";
    QTest::newRow("width 300") << QStringList{"-f", "@/gb.bin", "--width", "300", "--record", "0"} << 2 << "--width must be";
}

void TestFontShow::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const ToolRun run = runFontTool(QStringList{"show"} + inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, exitCode);
    const QString err = QString::fromUtf8(run.err);
    // Only a part of the message is compared, since some rows give just a fragment such as the
    // file name.
    QVERIFY2(err.startsWith(QLatin1String("quorvane-font: ")) && err.contains(message), qPrintable(err));
    // One newline means the refusal is a single line, with no usage text after it.
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestFontShow)
#include "tst_fontshow.moc"
