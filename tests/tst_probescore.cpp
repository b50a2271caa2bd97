// The probe's parts that need no font file: which readings a file's size
// allows, and how a read record is judged against a reference glyph or by
// itself.

#include "dotrows.h"
#include "encodings.h"
#include "model/glyphbitmap.h"
#include "probecandidates.h"
#include "probescore.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

DotRows dotsOf(const char *text)
{
    return DotRows::fromBitmap(glyphFromText(QString::fromLatin1(text)));
}

// A 12 x 12 "上": a long stroke below, a short one to the right above.
const char *const kShang = "............/"
                           ".....#....../"
                           ".....#....../"
                           ".....#....../"
                           ".....#####../"
                           ".....#....../"
                           ".....#....../"
                           ".....#....../"
                           ".....#....../"
                           "############/"
                           "............/"
                           "............";

// Its strokes drawn two dots thick, as a bolder font has them.
const char *const kShangBold = "............/"
                               ".....##...../"
                               ".....##...../"
                               ".....##...../"
                               ".....######./"
                               ".....######./"
                               ".....##...../"
                               ".....##...../"
                               ".....##...../"
                               "############/"
                               "############/"
                               "............";

// 上 turned on its side, as a record read by columns instead of rows.
const char *const kShangTransposed = "........./"
                                     "........./"
                                     "........./"
                                     "........./"
                                     "........./"
                                     "#########/"
                                     "....#..../"
                                     "....#..../"
                                     "....#..../"
                                     "....#..../"
                                     "....#..../"
                                     "........./";

// 口: a box of broad strokes.
const char *const kKou = "............/"
                         ".##########./"
                         ".##......##./"
                         ".##......##./"
                         ".##......##./"
                         ".##......##./"
                         ".##......##./"
                         ".##......##./"
                         ".##########./"
                         "............/"
                         "............/"
                         "............";

// The glyph in a 12 x 12 cell, moved right by dx and down by dy dots.
DotRows moved(const char *text, int dx, int dy)
{
    const DotRows source = dotsOf(text);
    DotRows rows(12, 12);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (source.dot(x, y))
                rows.setDot(x + dx, y + dy);
        }
    }
    return rows;
}

DotRows checkerboard(int side)
{
    DotRows rows(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = (y % 2); x < side; x += 2)
            rows.setDot(x, y);
    }
    return rows;
}

DotRows noise(int side, quint32 seed)
{
    QRandomGenerator random(seed);
    DotRows rows(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (random.bounded(2))
                rows.setDot(x, y);
        }
    }
    return rows;
}

struct Expected
{
    int width;
    int height;
    Scan scan;
};

bool hasLayout(const std::vector<RecordLayout> &layouts, const Expected &cell)
{
    return std::any_of(layouts.begin(), layouts.end(), [&](const RecordLayout &layout) {
        return layout.width == cell.width && layout.height == cell.height && layout.scan == cell.scan;
    });
}

} // namespace

Q_DECLARE_METATYPE(DotRows)

class TestProbeScore : public QObject
{
    Q_OBJECT

private slots:
    void similarity_data();
    void similarity();
    void blankMatchesNothing();
    void smoothness_data();
    void smoothness();
    void largestCellKeepsItsLastColumn();
    void layoutsOfRecordSize_data();
    void layoutsOfRecordSize();
    void placementsOfFileSize_data();
    void placementsOfFileSize();
};

void TestProbeScore::similarity_data()
{
    QTest::addColumn<DotRows>("glyph");
    QTest::addColumn<double>("atLeast");

    QTest::newRow("same glyph") << moved(kShang, 0, 0) << 0.99;
    QTest::newRow("moved a dot") << moved(kShang, 1, -1) << 0.95;
    QTest::newRow("bolder strokes") << moved(kShangBold, 0, 0) << 0.8;
}

// The same character, moved as far as two fonts of one size place it or
// drawn bolder, matches its reference well and clearly better than
// another character, the glyph turned on its side, or the glyph moved
// further than fonts differ.
void TestProbeScore::similarity()
{
    QFETCH(DotRows, glyph);
    QFETCH(double, atLeast);
    const ComparableGlyph reference(moved(kShang, 0, 0));
    const double own = glyphSimilarity(ComparableGlyph(glyph), reference);
    QVERIFY2(own >= atLeast, qPrintable(QString::number(own)));
    for (const DotRows &wrong : {moved(kKou, 0, 0), moved(kShangTransposed, 0, 0), moved(kShang, 0, -4)}) {
        const double other = glyphSimilarity(ComparableGlyph(wrong), reference);
        QVERIFY2(own - other >= 0.2, qPrintable(QStringLiteral("%1 against %2").arg(own).arg(other)));
    }
}

// A blank record or a character the reference font lacks proves nothing.
void TestProbeScore::blankMatchesNothing()
{
    const ComparableGlyph blank{DotRows(12, 12)};
    const ComparableGlyph shang{moved(kShang, 0, 0)};
    QCOMPARE(glyphSimilarity(blank, shang), 0.0);
    QCOMPARE(glyphSimilarity(shang, blank), 0.0);
    QCOMPARE(glyphSimilarity(blank, blank), 0.0);
}

void TestProbeScore::smoothness_data()
{
    QTest::addColumn<DotRows>("glyph");
    QTest::addColumn<double>("atLeast");
    QTest::addColumn<double>("below");

    QTest::newRow("broad strokes") << dotsOf(kKou) << 0.35 << 1.01;
    QTest::newRow("thin strokes") << dotsOf(kShang) << 0.2 << 1.01;
    QTest::newRow("noise") << noise(24, 7) << -0.15 << 0.15;
    QTest::newRow("other noise") << noise(16, 11) << -0.15 << 0.15;
    QTest::newRow("checkerboard") << checkerboard(16) << -1.01 << -0.5;
    QTest::newRow("blank") << DotRows(16, 16) << 0.0 << 0.0001;
}

// Strokes stand far above noise, which stays near 0 whatever its seed.
void TestProbeScore::smoothness()
{
    QFETCH(DotRows, glyph);
    QFETCH(double, atLeast);
    QFETCH(double, below);
    const double value = ::smoothness(glyph);
    QVERIFY2(value >= atLeast && value < below, qPrintable(QString::number(value)));
}

// A 64-dot row fills its whole word: the last column must still count.
void TestProbeScore::largestCellKeepsItsLastColumn()
{
    DotRows line(64, 64);
    for (int y = 0; y < 64; ++y)
        line.setDot(63, y);
    QCOMPARE(line.inkCount(), 64);
    QCOMPARE(line.grown().inkCount(), 128);
    QCOMPARE(line.shiftedRow(10, 1, 0), quint64(0));
    QCOMPARE(line.shiftedRow(10, -63, 0), quint64(1));
    QVERIFY(::smoothness(line) > 0.5);
}

void TestProbeScore::layoutsOfRecordSize_data()
{
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<QList<int>>("present");  // width, height, scan, ...
    QTest::addColumn<QList<int>>("absent");

    auto cells = [](std::initializer_list<Expected> list) {
        QList<int> flat;
        for (const Expected &cell : list)
            flat << cell.width << cell.height << int(cell.scan);
        return flat;
    };
    QTest::newRow("16x16 in 32 bytes")
        << 32
        << cells({{16, 16, Scan::Rows}, {16, 16, Scan::Columns}, {16, 16, Scan::ColumnBands},
                  {16, 16, Scan::RowBands}})
        << cells({{8, 32, Scan::Rows}, {32, 8, Scan::Rows}, {12, 16, Scan::Rows}});
    QTest::newRow("12x12 padded to 24 bytes")
        << 24
        << cells({{12, 12, Scan::Rows}, {16, 12, Scan::Rows}, {12, 12, Scan::Columns},
                  {12, 12, Scan::ColumnBands}, {12, 12, Scan::RowBands}})
        << cells({{8, 24, Scan::Rows}});
    QTest::newRow("8x16 in 16 bytes")
        << 16 << cells({{8, 16, Scan::Rows}, {8, 16, Scan::Columns}})
        // One byte per row: row bands are rows.
        << cells({{8, 16, Scan::RowBands}, {16, 16, Scan::Rows}});
    QTest::newRow("24x24 in 72 bytes")
        << 72
        << cells({{24, 24, Scan::Rows}, {24, 24, Scan::Columns}, {24, 24, Scan::ColumnBands},
                  {24, 24, Scan::RowBands}})
        << cells({{24, 18, Scan::Rows}});
    QTest::newRow("48x48 in 288 bytes")
        << 288 << cells({{48, 48, Scan::Rows}, {48, 48, Scan::ColumnBands}, {64, 36, Scan::Rows}})
        << cells({{32, 72, Scan::Rows}});
    QTest::newRow("7x8 LCD font in 7 bytes") << 7 << cells({{7, 8, Scan::Columns}, {8, 7, Scan::Rows}}) << cells({{7, 8, Scan::ColumnBands}});
    QTest::newRow("no cell has 3-byte records") << 3 << QList<int>() << cells({{8, 3, Scan::Rows}, {3, 8, Scan::Columns}});
}

// Every cell of the record size is there, in every scan that differs,
// and none too flat, too tall or too large.
void TestProbeScore::layoutsOfRecordSize()
{
    QFETCH(int, recordSize);
    QFETCH(QList<int>, present);
    QFETCH(QList<int>, absent);
    const std::vector<RecordLayout> layouts = layoutsForRecordSize(recordSize);
    for (const RecordLayout &layout : layouts)
        QCOMPARE(layout.recordSize(), qsizetype(recordSize));
    for (qsizetype i = 0; i < present.size(); i += 3) {
        const Expected cell{present[i], present[i + 1], Scan(present[i + 2])};
        QVERIFY2(hasLayout(layouts, cell), qPrintable(QStringLiteral("%1x%2 missing").arg(cell.width).arg(cell.height)));
    }
    for (qsizetype i = 0; i < absent.size(); i += 3) {
        const Expected cell{absent[i], absent[i + 1], Scan(absent[i + 2])};
        QVERIFY2(!hasLayout(layouts, cell), qPrintable(QStringLiteral("%1x%2 listed").arg(cell.width).arg(cell.height)));
    }
}

void TestProbeScore::placementsOfFileSize_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<QString>("encoding");  // empty: numbered records
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("header");
    QTest::addColumn<qint64>("recordSize");
    QTest::addColumn<bool>("listed");

    QTest::newRow("GB2312 16x16") << qint64(8178 * 32) << "GB2312" << 0xA1A1 << 8178 << qint64(0) << qint64(32) << true;
    QTest::newRow("GB2312 94x94") << qint64(8836 * 72) << "GB2312" << 0xA1A1 << 8836 << qint64(0) << qint64(72) << true;
    QTest::newRow("hanzi from B0A1") << qint64(6768 * 72) << "GB2312" << 0xB0A1 << 6768 << qint64(0) << qint64(72) << true;
    QTest::newRow("64-byte header") << qint64(8178 * 32 + 64) << "GB2312" << 0xA1A1 << 8178 << qint64(64) << qint64(32) << true;
    QTest::newRow("GBK 24x24") << qint64(23940 * 72) << "GBK" << 0x8140 << 23940 << qint64(0) << qint64(72) << true;
    QTest::newRow("BIG5") << qint64(13973 * 32) << "BIG5" << 0xA140 << 13973 << qint64(0) << qint64(32) << true;
    QTest::newRow("SJIS") << qint64(11280 * 30) << "SJIS" << 0x8140 << 11280 << qint64(0) << qint64(30) << true;
    QTest::newRow("kanji from 889F") << qint64((11280 - 1410) * 32) << "SJIS" << 0x889F << 11280 - 1410 << qint64(0) << qint64(32) << true;
    QTest::newRow("UNICODE") << qint64(65536 * 32) << "UNICODE" << 0 << 65536 << qint64(0) << qint64(32) << true;
    QTest::newRow("printable ASCII") << qint64(95 * 16) << "" << 0x20 << 95 << qint64(0) << qint64(16) << true;
    QTest::newRow("256 glyphs") << qint64(256 * 8) << "" << 0 << 256 << qint64(0) << qint64(8) << true;
    QTest::newRow("header too long") << qint64(8178 * 32 + 2000) << "GB2312" << 0xA1A1 << 8178 << qint64(2000) << qint64(32) << false;
    QTest::newRow("records no cell has") << qint64(8178 * 3) << "GB2312" << 0xA1A1 << 8178 << qint64(0) << qint64(3) << false;
}

// The file's size lists each run that fits it, the header being what is
// left before the records; a header past the limit, or a record no cell
// gives, is not a reading.
void TestProbeScore::placementsOfFileSize()
{
    QFETCH(qint64, fileSize);
    QFETCH(QString, encoding);
    QFETCH(int, firstCode);
    QFETCH(int, count);
    QFETCH(qint64, header);
    QFETCH(qint64, recordSize);
    QFETCH(bool, listed);
    const Encoding *expected = encoding.isEmpty() ? nullptr : findEncoding(encoding);
    QCOMPARE(expected == nullptr, encoding.isEmpty());
    const std::vector<Placement> placements = placementsForSize(fileSize);
    const bool found = std::any_of(placements.begin(), placements.end(), [&](const Placement &placement) {
        return placement.run.encoding == expected && placement.run.firstCode == firstCode
            && placement.run.count == count && placement.headerBytes == header
            && placement.recordSize == recordSize;
    });
    QCOMPARE(found, listed);
    for (const Placement &placement : placements)
        QCOMPARE(placement.headerBytes + placement.recordSize * placement.run.count, fileSize);
}

QTEST_APPLESS_MAIN(TestProbeScore)
#include "tst_probescore.moc"
