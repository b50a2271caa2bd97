// The probe's parts that need no font file: which layouts a record size
// allows, which record sizes a file's content points to, how records are
// unpacked, how a read record is judged against a reference glyph or by
// itself, and how record numbers become codes.

#include "encodings.h"
#include "model/glyphbitmap.h"
#include "probe/bytesource.h"
#include "probe/dotmap.h"
#include "probe/dotrows.h"
#include "probe/packings.h"
#include "probe/probe.h"
#include "probe/probescore.h"
#include "probe/recordsizes.h"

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

// Random dots in a width x height cell, each inked with the given chance
// in percent.
DotRows randomDots(int width, int height, quint32 seed, int percent)
{
    QRandomGenerator random(seed);
    DotRows rows(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (int(random.bounded(100)) < percent)
                rows.setDot(x, y);
        }
    }
    return rows;
}

// The glyph moved by (dx, dy) with some dots flipped: a record of the same
// character from another font, drawn a little apart.
DotRows redrawn(const DotRows &glyph, int dx, int dy, quint32 seed)
{
    QRandomGenerator random(seed);
    DotRows rows(glyph.width(), glyph.height());
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const bool inked = glyph.dot(x, y) != (random.bounded(10) == 0);
            if (inked)
                rows.setDot(x + dx, y + dy);
        }
    }
    return rows;
}

// Dots of `glyph` (moved by dx, dy; those moved out of the cell gone) on
// dots of `other`, one dot at a time.
int overlap(const DotRows &glyph, const DotRows &other, int dx, int dy)
{
    int count = 0;
    for (int y = 0; y < other.height(); ++y) {
        for (int x = 0; x < other.width(); ++x) {
            const int fromX = x - dx;
            const int fromY = y - dy;
            const bool inside = fromX >= 0 && fromX < glyph.width() && fromY >= 0 && fromY < glyph.height();
            count += inside && glyph.dot(fromX, fromY) && other.dot(x, y) ? 1 : 0;
        }
    }
    return count;
}

// glyphSimilarity as its definition reads: at every shift, the share of
// the glyph's dots near the reference's and of the reference's near the
// glyph's, their harmonic mean, the best of them.
double similarityByDefinition(const DotRows &glyph, const DotRows &reference)
{
    const int glyphInk = glyph.inkCount();
    const int referenceInk = reference.inkCount();
    if (glyphInk == 0 || referenceInk == 0)
        return 0;
    double best = 0;
    for (int dx = -maxShift(reference.width()); dx <= maxShift(reference.width()); ++dx) {
        for (int dy = -maxShift(reference.height()); dy <= maxShift(reference.height()); ++dy) {
            const double precision = double(overlap(glyph, reference.grown(), dx, dy)) / glyphInk;
            const double recall = double(overlap(glyph.grown(), reference, dx, dy)) / referenceInk;
            if (precision + recall > 0)
                best = qMax(best, 2 * precision * recall / (precision + recall));
        }
    }
    return best;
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
Q_DECLARE_METATYPE(RecordLayout)

class TestProbeScore : public QObject
{
    Q_OBJECT

private slots:
    void similarity_data();
    void similarity();
    void blankMatchesNothing();
    void similarityFollowsItsDefinition_data();
    void similarityFollowsItsDefinition();
    void smoothness_data();
    void smoothness();
    void largestCellKeepsItsLastColumn();
    void layoutsOfRecordSize_data();
    void layoutsOfRecordSize();
    void recordSizeFromContent_data();
    void recordSizeFromContent();
    void noRecordSizeInWhatRepeatsNothing_data();
    void noRecordSizeInWhatRepeatsNothing();
    void dotMapUnpacksAsTheToolkit_data();
    void dotMapUnpacksAsTheToolkit();
    void transposedLayoutReadsTheDotsTransposed_data();
    void transposedLayoutReadsTheDotsTransposed();
    void codesOfRecordNumbers_data();
    void codesOfRecordNumbers();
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

void TestProbeScore::similarityFollowsItsDefinition_data()
{
    QTest::addColumn<DotRows>("glyph");
    QTest::addColumn<DotRows>("reference");

    // Cells of every width the bit counts treat alike: up to 8, 16, 32 and
    // 64 dots, at each limit and past it, square or not; glyphs that ink
    // the cell's edges, drawn apart by as much as the shifts reach or more.
    struct Cell
    {
        const char *name;
        int width;
        int height;
        int dx;
        int dy;
    };
    const Cell cells[] = {
        {"8x8", 8, 8, 1, -1},      {"8x16", 8, 16, -1, 2},     {"9x12", 9, 12, 1, 1},
        {"12x12", 12, 12, 0, 1},   {"16x16", 16, 16, 2, -2},   {"17x24", 17, 24, -2, 3},
        {"24x24", 24, 24, 3, 3},   {"32x32", 32, 32, -4, 0},   {"33x40", 33, 40, 2, -3},
        {"48x48", 48, 48, -3, -3}, {"64x64", 64, 64, 3, 2},    {"64x33", 64, 33, -1, 4},
    };
    quint32 seed = 1;
    for (const Cell &cell : cells) {
        for (const int percent : {8, 30, 70}) {
            const DotRows reference = randomDots(cell.width, cell.height, ++seed, percent);
            QTest::addRow("%s, %d %% ink, redrawn", cell.name, percent)
                << redrawn(reference, cell.dx, cell.dy, ++seed) << reference;
            QTest::addRow("%s, %d %% ink, another glyph", cell.name, percent)
                << randomDots(cell.width, cell.height, ++seed, percent) << reference;
        }
    }
}

// The bit counts, several rows to a word and compared without dividing,
// give the value the definition does, at every cell width.
void TestProbeScore::similarityFollowsItsDefinition()
{
    QFETCH(DotRows, glyph);
    QFETCH(DotRows, reference);
    const double expected = similarityByDefinition(glyph, reference);
    QVERIFY(expected > 0);
    QCOMPARE(glyphSimilarity(ComparableGlyph(glyph), ComparableGlyph(reference)), expected);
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

namespace {

// A font of simple made-up glyphs (a bar across and one down, at places
// that differ from record to record, inside a margin of an eighth of the
// cell, as glyphs keep; the bar down in the left part, as glyphs are not
// their own mirror images), as a file would hold them: behind a header,
// before a trailer.
QByteArray barFont(const RecordLayout &layout, int records, int header, int trailer, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray data(header, '\x42');
    for (int i = 0; i < records; ++i) {
        GlyphBitmap glyph(layout.width, layout.height);
        const int marginX = qMax(1, layout.width / 8);
        const int marginY = qMax(1, layout.height / 8);
        const int row = marginY + int(random.bounded(layout.height - 2 * marginY));
        const int column = marginX + int(random.bounded(layout.width / 2 - marginX));
        for (int x = marginX; x < layout.width - marginX; ++x)
            glyph.setDot(x, row, true);
        for (int y = marginY; y < layout.height - marginY; ++y)
            glyph.setDot(column, y, true);
        data += packGlyph(glyph, layout);
    }
    return data + QByteArray(trailer, '\x1a');
}

} // namespace

void TestProbeScore::recordSizeFromContent_data()
{
    QTest::addColumn<RecordLayout>("layout");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("trailer");
    const auto msb = BitOrder::MsbFirst;
    QTest::newRow("16x16 rows") << RecordLayout{16, 16, Scan::Rows, msb, true} << 3000 << 0 << 0;
    QTest::newRow("16x16 row-bands, alike halves") << RecordLayout{16, 16, Scan::RowBands, msb, true} << 3000 << 0 << 0;
    QTest::newRow("24x24 columns behind a header") << RecordLayout{24, 24, Scan::Columns, msb, true} << 2000 << 100 << 0;
    QTest::newRow("15x15 rows with a stray byte") << RecordLayout{15, 15, Scan::Rows, msb, true} << 2000 << 0 << 1;
    QTest::newRow("8x16 rows, 95 records") << RecordLayout{8, 16, Scan::Rows, msb, true} << 95 << 0 << 0;
    QTest::newRow("8x12 ink-0, 127 records") << RecordLayout{8, 12, Scan::Rows, msb, false} << 127 << 0 << 3;
    QTest::newRow("48x48 column-bands") << RecordLayout{48, 48, Scan::ColumnBands, msb, true} << 800 << 7 << 5;
}

// The record size is among the candidates, whatever the count of records
// and the stray bytes around them: no list of counts is needed. (Which of
// them reads as glyphs is for the packings and references to say.)
void TestProbeScore::recordSizeFromContent()
{
    QFETCH(RecordLayout, layout);
    QFETCH(int, records);
    QFETCH(int, header);
    QFETCH(int, trailer);
    const QByteArray data = barFont(layout, records, header, trailer, quint32(records));
    const std::unique_ptr<ProbeInput> input = memoryInput(data);
    const RecordReader reader(*input);
    const std::vector<SizeCandidate> candidates = recordSizeCandidates(reader);
    QString listed;
    for (const SizeCandidate &candidate : candidates)
        listed += QStringLiteral(" %1").arg(candidate.recordSize);
    QVERIFY2(std::any_of(candidates.begin(), candidates.end(),
                         [&](const SizeCandidate &c) { return c.recordSize == layout.recordSize(); }),
             qPrintable(listed));
}

void TestProbeScore::noRecordSizeInWhatRepeatsNothing_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("one repeated byte") << QByteArray(65536, '\x55');
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a few bytes") << QByteArray("\x01\x02\x03");
    // Some period always explains a little of random bytes by chance, the
    // more the smaller the file.
    for (const int kib : {2, 16, 1024}) {
        QByteArray random(kib * 1024, Qt::Uninitialized);
        QRandomGenerator generator{quint32(kib)};
        for (char &byte : random)
            byte = char(generator.bounded(256));
        QTest::addRow("random, %d KiB", kib) << random;
    }
}

void TestProbeScore::noRecordSizeInWhatRepeatsNothing()
{
    QFETCH(QByteArray, data);
    const std::unique_ptr<ProbeInput> input = memoryInput(data);
    QVERIFY(recordSizeCandidates(RecordReader(*input)).empty());
}

// The probe's own unpacking agrees with the toolkit's, dot for dot, in
// every scan and bit order, ink 0 included, a padded cell included.
void TestProbeScore::dotMapUnpacksAsTheToolkit_data()
{
    QTest::addColumn<RecordLayout>("layout");
    for (Scan scan : {Scan::Rows, Scan::Columns, Scan::ColumnBands, Scan::RowBands}) {
        for (BitOrder order : {BitOrder::MsbFirst, BitOrder::LsbFirst}) {
            const RecordLayout layout{12, 20, scan, order, order == BitOrder::LsbFirst};
            QTest::addRow("%s", qPrintable(layoutDescription(layout))) << layout;
        }
    }
    QTest::newRow("64x64 rows") << RecordLayout{64, 64, Scan::Rows, BitOrder::MsbFirst, true};
    QTest::newRow("13x11 column bands lsb ink-0") << RecordLayout{13, 11, Scan::ColumnBands, BitOrder::LsbFirst, false};
}

void TestProbeScore::dotMapUnpacksAsTheToolkit()
{
    QFETCH(RecordLayout, layout);
    QRandomGenerator random(7);
    const DotMap map(layout);
    for (int i = 0; i < 4; ++i) {
        QByteArray record(layout.recordSize(), Qt::Uninitialized);
        for (char &byte : record)
            byte = char(random.bounded(256));
        const DotRows expected = DotRows::fromBitmap(unpackGlyph(record, layout));
        const DotRows got = map.unpack(record);
        for (int y = 0; y < layout.height; ++y)
            QCOMPARE(got.row(y), expected.row(y));
    }
}

// The probe judges a layout and its transpose once: the dots must be
// exactly the transpose, so that their smoothness is the same number.
void TestProbeScore::transposedLayoutReadsTheDotsTransposed_data()
{
    QTest::addColumn<RecordLayout>("layout");
    for (const qsizetype size : {8, 16, 24, 32, 72}) {
        for (const RecordLayout &layout : layoutsForRecordSize(size))
            QTest::addRow("%s", qPrintable(layoutDescription(layout))) << layout;
    }
}

void TestProbeScore::transposedLayoutReadsTheDotsTransposed()
{
    QFETCH(RecordLayout, layout);
    const RecordLayout other = transposed(layout);
    QCOMPARE(other.recordSize(), layout.recordSize());
    QVERIFY(transposed(other) == layout);
    QRandomGenerator random(11);
    for (int i = 0; i < 3; ++i) {
        QByteArray record(layout.recordSize(), Qt::Uninitialized);
        for (char &byte : record)
            byte = char(random.bounded(256));
        const DotRows dots = dotMapFor(layout).unpack(record);
        const DotRows turned = dotMapFor(other).unpack(record);
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x)
                QCOMPARE(turned.dot(y, x), dots.dot(x, y));
        }
        QCOMPARE(::smoothness(turned), ::smoothness(dots));
    }
}

void TestProbeScore::codesOfRecordNumbers_data()
{
    QTest::addColumn<QString>("encoding");  // empty: single-byte
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<QString>("code");
    QTest::newRow("GB2312 first") << "GB2312" << 0 << "A1A1";
    QTest::newRow("GB2312 hanzi") << "GB2312" << 1410 << "B0A1";
    QTest::newRow("GB2312 last") << "GB2312" << 8177 << "F7FE";
    QTest::newRow("GB2312 user rows past the end") << "GB2312" << 8178 << "F8A1";
    QTest::newRow("GB2312 94x94 end") << "GB2312" << 94 * 94 - 1 << "FEFE";
    QTest::newRow("BIG5 past the gap in trail bytes") << "BIG5" << 63 << "A1A1";
    QTest::newRow("BIG5 user rows past the end") << "BIG5" << 13973 << "FA40";
    QTest::newRow("SJIS second lead band") << "SJIS" << 31 * 188 << "E040";
    QTest::newRow("UNICODE") << "UNICODE" << 0x554A << "U+554A";
    QTest::newRow("single-byte") << "" << 0x41 << "U+0041";
}

void TestProbeScore::codesOfRecordNumbers()
{
    QFETCH(QString, encoding);
    QFETCH(int, ordinal);
    QFETCH(QString, code);
    QCOMPARE(codeOfOrdinal(encoding.isEmpty() ? nullptr : findEncoding(encoding), ordinal), code);
}

QTEST_APPLESS_MAIN(TestProbeScore)
#include "tst_probescore.moc"
