// quorvane-font diff: two fonts drawn from different sources (GNU Unifont
// and an X11 bitmap font) against a record-by-record comparison made here,
// a font against itself in other layouts, small fonts for codes one font
// holds alone, record order and headers, the sheet's marks, and what it
// refuses (with exit code 2, never 1).

#include "fontfixtures.h"
#include "fonttool.h"
#include "testfiles.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <bit>

namespace {

const QString kGuobiao = QStringLiteral("/usr/share/fonts/X11/misc/guob16.pcf.gz");

// The codes of GB2312 in record order, worked out here from its shape: 94
// trail bytes A1-FE for each lead byte from A1.
QString gbCode(int record)
{
    return QStringLiteral("%1%2").arg(0xA1 + record / 94, 2, 16, QLatin1Char('0')).arg(0xA1 + record % 94, 2, 16, QLatin1Char('0')).toUpper();
}

// "B0A1 啊: 12 dots differ" lines as code -> dots.
QMap<QString, qint64> differingLines(const QByteArray &out)
{
    QMap<QString, qint64> lines;
    for (const QByteArray &line : out.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon != 4 && line.indexOf(' ') != 4)
            continue;  // the summary
        if (!line.contains(" differ"))
            continue;
        const QList<QByteArray> words = line.mid(colon + 2).split(' ');
        lines.insert(QString::fromLatin1(line.left(4)), words.at(0).toLongLong());
    }
    return lines;
}

} // namespace

class TestDiff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoSources();
    void sameFontInAnotherLayout_data();
    void sameFontInAnotherLayout();
    void reports_data();
    void reports();
    void sheetMarksTheDifference();
    void refuses_data();
    void refuses();

private:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
    QString m_unifont;
};

// unifont.bin: GB2312 at 16 x 16 from Unifont; userrows.bin and
// userrows2.bin: GB2312 at 8 x 4 with the user rows past its codes. Small fonts: a.bin, GB2312
// at 8 x 4 with an arrow at B0A1; b.bin the same with one dot more there
// and a bar at B0A2, and only its first 2000 records; f.bin and g.bin: 3
// records of 11 x 13, an F and the F less its corner dot at record 1.
void TestDiff::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_unifont = path("unifont.bin");
    const ToolRun built = runFontTool({"build", "--unifont", QStringLiteral(QUORVANE_UNIFONT_HEX), "-e", "GB2312", "-o", m_unifont});
    QVERIFY2(built.exitCode == 0, built.err.constData());

    const RecordLayout small{8, 4};
    const GlyphBitmap arrow = arrowGlyph();
    GlyphBitmap arrowAndDot = arrow;
    arrowAndDot.setDot(7, 3, true);
    QVERIFY(writeFile(path("a.bin"), gb2312ArrowFont()));
    QVERIFY(writeFile(path("b.bin"), makeFont(small, 2000, {{1410, arrowAndDot}, {1411, glyphFromText(u"########")}})));
    // GBK at 8 x 4: the arrow at B0A1 (record 9026), a bar at B0A2.
    QVERIFY(writeFile(path("gbk.bin"), makeFont(small, 126 * 190, {{9026, arrow}, {9027, glyphFromText(u"########")}})));
    // GB2312 with its user rows F8-FE, the second with a bar at 8200.
    QVERIFY(writeFile(path("userrows.bin"), makeFont(small, 94 * 94, {{1410, arrow}})));
    QVERIFY(writeFile(path("userrows2.bin"), makeFont(small, 94 * 94, {{1410, arrow}, {8200, glyphFromText(u"########")}})));
    QVERIFY(writeFile(path("aheader.bin"), "HEAD" + gb2312ArrowFont()));
    GlyphBitmap cornerless = letterF();
    cornerless.setDot(10, 12, false);
    const RecordLayout letters{11, 13};
    QVERIFY(writeFile(path("f.bin"), makeFont(letters, 3, {{1, letterF()}})));
    QVERIFY(writeFile(path("g.bin"), makeFont(letters, 3, {{1, cornerless}})));
}

// GB2312 from Unifont against GB2312 from the X11 Song font: what diff
// finds is what comparing the records bit by bit finds here.
void TestDiff::twoSources()
{
    if (!QFile::exists(kGuobiao))
        QSKIP("xfonts-intl-chinese is not installed");
    const ToolRun built = runFontTool({"build", "--font", kGuobiao, "--native", "-e", "GB2312", "-o", path("song.bin")});
    QVERIFY2(built.exitCode == 0, built.err.constData());
    const QByteArray unifont = readFile(m_unifont);
    const QByteArray song = readFile(path("song.bin"));
    QCOMPARE(unifont.size(), song.size());
    QMap<QString, qint64> expected;
    for (int record = 0; record < unifont.size() / 32; ++record) {
        qint64 dots = 0;
        for (int i = record * 32; i < record * 32 + 32; ++i)
            dots += std::popcount(uchar(unifont.at(i) ^ song.at(i)));
        if (dots)
            expected.insert(gbCode(record), dots);
    }
    QVERIFY(expected.size() > 1000);  // two drawings of the hanzi differ nearly everywhere

    const ToolRun run = runFontTool({"diff", "-e", "GB2312", m_unifont, path("song.bin")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(differingLines(run.out), expected);
    QVERIFY(run.out.contains(QStringLiteral("unifont.bin against song.bin: 8178 codes compared, %1 the same, %2 differ")
                                 .arg(8178 - expected.size()).arg(expected.size()).toUtf8()));
}

void TestDiff::sameFontInAnotherLayout_data()
{
    QTest::addColumn<QStringList>("convert");  // the --to- options
    QTest::addColumn<QStringList>("describeB");

    QTest::newRow("columns, lsb, ink 0")
        << QStringList{"--to-scan", "columns", "--to-bit-order", "lsb", "--to-ink", "0"}
        << QStringList{"--b-scan", "columns", "--b-bit-order", "lsb", "--b-ink", "0"};
    QTest::newRow("column bands") << QStringList{"--to-scan", "column-bands"} << QStringList{"--b-scan", "column-bands"};
    QTest::newRow("row bands") << QStringList{"--to-scan", "row-bands"} << QStringList{"--b-scan", "row-bands"};
    QTest::newRow("a larger cell, padded blank")
        << QStringList{"--to-width", "24", "--to-height", "20"} << QStringList{"--b-width", "24", "--b-height", "20"};
}

void TestDiff::sameFontInAnotherLayout()
{
    QFETCH(QStringList, convert);
    QFETCH(QStringList, describeB);
    const QString other = path("other.bin");
    const ToolRun converted = runFontTool(QStringList{"convert", "-i", m_unifont, "-e", "GB2312", "-o", other} + convert);
    QVERIFY2(converted.exitCode == 0, converted.err.constData());
    QVERIFY(readFile(other) != readFile(m_unifont));

    const ToolRun run = runFontTool(QStringList{"diff", "-e", "GB2312", m_unifont, other} + describeB);
    QVERIFY2(run.exitCode == 0, run.out.right(300).constData());
    QVERIFY(run.err.isEmpty());
    QVERIFY2(run.out.startsWith("unifont.bin against other.bin: 8178 codes compared, 8178 the same, 0 differ (0 dots), 0 only in unifont.bin, "),
             run.out.constData());
}

void TestDiff::reports_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");

    const QStringList small{"--width", "8", "--height", "4"};
    QTest::newRow("by code: a dot more, a glyph added, and the codes past B's end")
        << QStringList{"-e", "GB2312", "@/a.bin", "@/b.bin"} + small << 1
        << QString::fromUtf8("B0A1 啊: 1 dot differs\nB0A2 阿: 8 dots differ\nB6BB 痘: only in a.bin\nB6BC 都: only in a.bin\n");
    QTest::newRow("by record number")
        << QStringList{"@/b.bin", "@/a.bin"} + small << 1
        << QString::fromUtf8("record 1410: 1 dot differs\nrecord 1411: 8 dots differ\n");
    QTest::newRow("a font and itself after a header")
        << QStringList{"-e", "GB2312", "@/a.bin", "@/aheader.bin", "--b-header", "4"} + small << 0
        << "a.bin against aheader.bin: 8178 codes compared, 8178 the same, 0 differ (0 dots), 0 only in a.bin, 0 only in aheader.bin\n";
    QTest::newRow("user rows past the last code, by record number")
        << QStringList{"-e", "GB2312", "@/userrows.bin", "@/userrows2.bin"} + small << 1
        << "record 8200: 8 dots differ\n"
           "userrows.bin against userrows2.bin: 8836 codes compared, 8835 the same, 1 differ (8 dots), 0 only in userrows.bin, 0 only in userrows2.bin\n";
    QTest::newRow("GB2312 against GBK, by code")
        << QStringList{"-e", "GB2312", "@/a.bin", "@/gbk.bin", "--b-encoding", "GBK"} + small << 1
        << QString::fromUtf8("B0A2 阿: 8 dots differ\n8140 丂: only in gbk.bin\n");
    QTest::newRow("11 x 13, one dot")
        << QStringList{"@/f.bin", "@/g.bin", "--width", "11", "--height", "13"} << 1
        << "record 1: 1 dot differs\nf.bin against g.bin: 3 records compared, 2 the same, 1 differ (1 dots), 0 only in f.bin, 0 only in g.bin\n";
}

void TestDiff::reports()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const ToolRun run = runFontTool(QStringList{"diff"} + inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.err.isEmpty());
    QVERIFY2(QString::fromUtf8(run.out).startsWith(expected), run.out.constData());
}

// The dot F has and G lacks is red in F's glyph and pale in G's; dots both
// have are black.
void TestDiff::sheetMarksTheDifference()
{
    const QString sheet = path("sheet.png");
    const ToolRun run = runFontTool({"diff", path("f.bin"), path("g.bin"), "--width", "11", "--height", "13", "--sheet", sheet, "--scale", "3"});
    QCOMPARE(run.exitCode, 1);
    const QImage picture(sheet);
    QVERIFY(!picture.isNull());
    // The pair's glyphs start below its label (8 + 14 + 4 + 8 pixels...):
    // find F's top left dot, the first black pixel from the top left.
    QPoint first(-1, -1);
    for (int y = 0; y < picture.height() && first.x() < 0; ++y)
        for (int x = 0; x < picture.width() && first.x() < 0; ++x)
            if (picture.pixel(x, y) == qRgb(0, 0, 0))
                first = QPoint(x, y);
    QVERIFY(first.x() >= 0);
    const auto at = [&](int panel, int x, int y) { return picture.pixel(first.x() + panel * (11 * 3 + 8) + x * 3 + 1, first.y() + y * 3 + 1); };
    QCOMPARE(at(0, 0, 0), qRgb(0, 0, 0));
    QCOMPARE(at(1, 0, 0), qRgb(0, 0, 0));
    QCOMPARE(at(0, 10, 12), qRgb(220, 0, 0));
    QCOMPARE(at(1, 10, 12), qRgb(255, 190, 190));
    QCOMPARE(at(0, 5, 6), qRgb(255, 255, 255));
}

void TestDiff::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("cells of two sizes without B's")
        << QStringList{"-e", "GB2312", "@/unifont.bin", "@/a.bin", "--width", "8", "--height", "4"}
        << "do not both read as whole 4-byte records of GB2312: if their cells differ, give B's";
    QTest::newRow("one font") << QStringList{"@/a.bin"} << "give two font files";
    QTest::newRow("a missing font") << QStringList{"@/a.bin", "@/missing.bin"} << "cannot read";
    QTest::newRow("by code against by record")
        << QStringList{"-e", "GB2312", "--b-encoding", "record", "@/a.bin", "@/b.bin"} << "by code or both by record number";
    QTest::newRow("a sheet where a directory is")
        << QStringList{"@/f.bin", "@/g.bin", "--width", "11", "--height", "13", "--sheet", "@"} << "";
    QTest::newRow("bad scale") << QStringList{"@/f.bin", "@/g.bin", "--scale", "0"} << "--scale must be";
}

// Trouble is exit code 2, so that a script never takes it for "different".
void TestDiff::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ToolRun run = runFontTool(QStringList{"diff"} + inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, 2);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QLatin1String("quorvane-font: ")) && err.contains(message), qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestDiff)
#include "tst_diff.moc"
