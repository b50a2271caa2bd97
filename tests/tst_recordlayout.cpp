// Packing glyphs into records and back, in every scan, bit order and ink,
// checked by round trip and against hand-worked bytes.

#include "model/glyphbitmap.h"
#include "glyphposition.h"
#include "model/recordlayout.h"

#include <QTest>

namespace {

// An 11 x 13 "F" with a dot in the bottom right corner: no mirror,
// transposition or flip of it is itself.
const char *const kF = "###########/"
                       "##........./"
                       "##........./"
                       "##........./"
                       "########.../"
                       "##........./"
                       "##........./"
                       "##........./"
                       "##........./"
                       "##........./"
                       "##........./"
                       "##........./"
                       "##........#";

const Scan kScans[] = {Scan::Rows, Scan::Columns, Scan::ColumnBands, Scan::RowBands};
const BitOrder kOrders[] = {BitOrder::MsbFirst, BitOrder::LsbFirst};

QString describe(const RecordLayout &layout)
{
    return layoutDescription(layout);
}

// Layouts that pack every glyph of the cell the same: with one byte per
// row (width <= 8), rows and row-bands; with one per column, the columns
// and column-bands.
bool sameBytes(const RecordLayout &a, const RecordLayout &b)
{
    auto kind = [](const RecordLayout &l) {
        if (l.width <= 8 && l.scan == Scan::RowBands)
            return Scan::Rows;
        if (l.height <= 8 && l.scan == Scan::ColumnBands)
            return Scan::Columns;
        return l.scan;
    };
    return kind(a) == kind(b) && a.bitOrder == b.bitOrder && a.inkIsOne == b.inkIsOne;
}

} // namespace

Q_DECLARE_METATYPE(Scan)
Q_DECLARE_METATYPE(BitOrder)

class TestRecordLayout : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void knownBytes_data();
    void knownBytes();
    void viewerLayoutIsTheViewersRecord_data();
    void viewerLayoutIsTheViewersRecord();
    void shortRecordIsBlankBeyondItsEnd();
    void names();
};

void TestRecordLayout::roundTrip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (QSize size : {QSize(11, 13), QSize(8, 16), QSize(24, 24), QSize(12, 12), QSize(16, 16),
                       QSize(7, 5)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size.width() << size.height();
}

// Every layout gives back the glyph it packed, in records of its own size;
// read with any other layout, the same bytes give another glyph.
void TestRecordLayout::roundTrip()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const GlyphBitmap f = glyphFromText(QString::fromLatin1(kF));
    QCOMPARE(f.width(), 11);
    QCOMPARE(f.height(), 13);
    const GlyphBitmap glyph = f.resized(width, height);
    QVERIFY(!glyph.isBlank());

    QList<RecordLayout> layouts;
    for (Scan scan : kScans) {
        for (BitOrder order : kOrders) {
            for (bool inkIsOne : {true, false})
                layouts.append(RecordLayout{width, height, scan, order, inkIsOne});
        }
    }
    for (const RecordLayout &layout : layouts) {
        const QByteArray record = packGlyph(glyph, layout);
        QCOMPARE(record.size(), layout.recordSize());
        const GlyphBitmap back = unpackGlyph(record, layout);
        QVERIFY2(back == glyph, qPrintable(describe(layout) + QLatin1Char('\n') + back.toText()));
        for (const RecordLayout &other : layouts) {
            if (sameBytes(layout, other))
                continue;
            QVERIFY2(unpackGlyph(record, other) != glyph,
                     qPrintable(describe(layout) + " read as " + describe(other)));
        }
    }
}

void TestRecordLayout::knownBytes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Scan>("scan");
    QTest::addColumn<BitOrder>("order");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("byteAt");
    QTest::addColumn<int>("value");

    const BitOrder msb = BitOrder::MsbFirst;
    const BitOrder lsb = BitOrder::LsbFirst;
    // 16 x 16, dot (1, 0): the second dot of the first byte along a row,
    // the first dot of the byte of column 1.
    QTest::newRow("rows msb (1,0)") << 16 << 16 << Scan::Rows << msb << 1 << 0 << 0 << 0x40;
    QTest::newRow("rows lsb (1,0)") << 16 << 16 << Scan::Rows << lsb << 1 << 0 << 0 << 0x02;
    QTest::newRow("columns msb (1,0)") << 16 << 16 << Scan::Columns << msb << 1 << 0 << 2 << 0x80;
    QTest::newRow("columns lsb (1,0)") << 16 << 16 << Scan::Columns << lsb << 1 << 0 << 2 << 0x01;
    QTest::newRow("column-bands msb (1,0)") << 16 << 16 << Scan::ColumnBands << msb << 1 << 0 << 1 << 0x80;
    QTest::newRow("column-bands lsb (1,0)") << 16 << 16 << Scan::ColumnBands << lsb << 1 << 0 << 1 << 0x01;
    QTest::newRow("row-bands msb (1,0)") << 16 << 16 << Scan::RowBands << msb << 1 << 0 << 0 << 0x40;
    QTest::newRow("row-bands lsb (1,0)") << 16 << 16 << Scan::RowBands << lsb << 1 << 0 << 0 << 0x02;
    // 16 x 16, dot (9, 2): the second byte of a row, the second band.
    QTest::newRow("rows msb (9,2)") << 16 << 16 << Scan::Rows << msb << 9 << 2 << 5 << 0x40;
    QTest::newRow("columns msb (9,2)") << 16 << 16 << Scan::Columns << msb << 9 << 2 << 18 << 0x20;
    QTest::newRow("column-bands msb (9,2)") << 16 << 16 << Scan::ColumnBands << msb << 9 << 2 << 9 << 0x20;
    QTest::newRow("row-bands msb (9,2)") << 16 << 16 << Scan::RowBands << msb << 9 << 2 << 18 << 0x40;
    // 16 x 16, dot (3, 12): the lower half of a column.
    QTest::newRow("rows lsb (3,12)") << 16 << 16 << Scan::Rows << lsb << 3 << 12 << 24 << 0x08;
    QTest::newRow("columns lsb (3,12)") << 16 << 16 << Scan::Columns << lsb << 3 << 12 << 7 << 0x10;
    QTest::newRow("column-bands lsb (3,12)") << 16 << 16 << Scan::ColumnBands << lsb << 3 << 12 << 19 << 0x10;
    QTest::newRow("row-bands lsb (3,12)") << 16 << 16 << Scan::RowBands << lsb << 3 << 12 << 12 << 0x08;
    // 11 x 13: bytes with spare bits, bands of unequal width.
    QTest::newRow("11x13 rows msb (10,12)") << 11 << 13 << Scan::Rows << msb << 10 << 12 << 25 << 0x20;
    QTest::newRow("11x13 columns msb (10,1)") << 11 << 13 << Scan::Columns << msb << 10 << 1 << 20 << 0x40;
    QTest::newRow("11x13 column-bands msb (10,9)") << 11 << 13 << Scan::ColumnBands << msb << 10 << 9 << 21 << 0x40;
    QTest::newRow("11x13 row-bands lsb (9,1)") << 11 << 13 << Scan::RowBands << lsb << 9 << 1 << 14 << 0x02;
    // 8 x 16 as an OLED page pair: column 7 of the second page.
    QTest::newRow("8x16 column-bands lsb (7,15)") << 8 << 16 << Scan::ColumnBands << lsb << 7 << 15 << 15 << 0x80;
}

// One dot packs into one known bit of one known byte, every other byte 0;
// with ink 0 the same byte inverted, every other byte 0xFF.
void TestRecordLayout::knownBytes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Scan, scan);
    QFETCH(BitOrder, order);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, byteAt);
    QFETCH(int, value);

    GlyphBitmap glyph(width, height);
    glyph.setDot(x, y, true);
    RecordLayout layout{width, height, scan, order, true};

    QByteArray expected(layout.recordSize(), '\0');
    expected[byteAt] = char(value);
    QCOMPARE(packGlyph(glyph, layout).toHex(' '), expected.toHex(' '));
    QCOMPARE(unpackGlyph(expected, layout).toText(), glyph.toText());

    layout.inkIsOne = false;
    for (char &byte : expected)
        byte = char(~quint8(byte));
    QCOMPARE(packGlyph(glyph, layout).toHex(' '), expected.toHex(' '));
    QCOMPARE(unpackGlyph(expected, layout).toText(), glyph.toText());
}

void TestRecordLayout::viewerLayoutIsTheViewersRecord_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("16x16") << 16 << 16;
    QTest::newRow("11x13") << 11 << 13;
    QTest::newRow("24x24") << 24 << 24;
    QTest::newRow("1x1") << 1 << 1;
}

// The defaults are the viewer's record: glyphSize() bytes, rowBytes() per
// row, and the dot (x, y) at bit 7 - x % 8 of byte y * rowBytes + x / 8.
void TestRecordLayout::viewerLayoutIsTheViewersRecord()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const RecordLayout layout{width, height};
    QCOMPARE(layout.recordSize(), qsizetype(glyphSize(width, height)));

    QByteArray record(layout.recordSize(), '\0');
    for (qsizetype i = 0; i < record.size(); ++i)
        record[i] = char(i * 37 + 11);  // every byte different
    const GlyphBitmap glyph = unpackGlyph(record, layout);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const quint8 byte = quint8(record[y * rowBytes(width) + x / 8]);
            QCOMPARE(glyph.dot(x, y), bool(byte & (0x80 >> (x % 8))));
        }
    }
}

void TestRecordLayout::shortRecordIsBlankBeyondItsEnd()
{
    for (bool inkIsOne : {true, false}) {
        const RecordLayout layout{16, 16, Scan::Rows, BitOrder::MsbFirst, inkIsOne};
        const char first = inkIsOne ? char(0x80) : char(0x7F);
        const GlyphBitmap glyph = unpackGlyph(QByteArray(1, first), layout);
        GlyphBitmap expected(16, 16);
        expected.setDot(0, 0, true);
        QCOMPARE(glyph.toText(), expected.toText());
        QVERIFY(unpackGlyph(QByteArrayView(), layout).isBlank());
    }
}

void TestRecordLayout::names()
{
    for (Scan scan : kScans)
        QCOMPARE(scanFromName(scanName(scan)), std::optional<Scan>(scan));
    for (BitOrder order : kOrders)
        QCOMPARE(bitOrderFromName(bitOrderName(order)), std::optional<BitOrder>(order));
    QCOMPARE(scanName(Scan::ColumnBands), QStringLiteral("column-bands"));
    QCOMPARE(scanFromName(u"Row-Bands"), std::optional<Scan>(Scan::RowBands));
    QCOMPARE(bitOrderFromName(u"LSB"), std::optional<BitOrder>(BitOrder::LsbFirst));
    QCOMPARE(scanFromName(u"row"), std::nullopt);
    QCOMPARE(scanFromName(u""), std::nullopt);
    QCOMPARE(bitOrderFromName(u"msb "), std::nullopt);
}

QTEST_GUILESS_MAIN(TestRecordLayout)
#include "tst_recordlayout.moc"
