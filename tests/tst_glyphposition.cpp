/*
 * Pins down the arithmetic that turns a character code or a glyph number into a byte offset in a
 * font file. The offset is the glyph's index times the bytes in a row times the height, kept in 32
 * bits and allowed to wrap or go negative. The tables build on one another: row size first, then
 * codes in each encoding, then plain glyph numbers.
 */
#include "glyphposition.h"

#include <QTest>

class TestGlyphPosition : public QObject
{
    Q_OBJECT

private slots:
    void rowBytesRoundsUp_data();
    void rowBytesRoundsUp();
    void codeOffset_data();
    void codeOffset();
    void sjisFollowsCodeListOrder_data();
    void sjisFollowsCodeListOrder();
    void indexOffset_data();
    void indexOffset();
};

void TestGlyphPosition::rowBytesRoundsUp_data()
{
    QTest::addColumn<qint32>("width");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("8") << 8 << 1;
    QTest::newRow("9") << 9 << 2;
    QTest::newRow("12") << 12 << 2;
    QTest::newRow("16") << 16 << 2;
    QTest::newRow("17") << 17 << 3;
    QTest::newRow("24") << 24 << 3;
    QTest::newRow("0") << 0 << 0;
    // A width below zero is divided by 8 and cut toward zero, with no rounding up. The plain
    // (width + 7) / 8 would give 0 here and -1 for -16.
    QTest::newRow("-9 truncates toward zero") << -9 << -1;
    QTest::newRow("-16") << -16 << -2;
    // Adding 7 to INT_MAX would overflow, so the result has to come from the quotient 268435455
    // plus one for the remainder.
    QTest::newRow("largest") << INT_MAX << 268435456;
}

void TestGlyphPosition::rowBytesRoundsUp()
{
    QFETCH(qint32, width);
    QFETCH(qint32, expected);
    QCOMPARE(rowBytes(width), expected);
}

void TestGlyphPosition::codeOffset_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("trail");
    QTest::addColumn<qint32>("width");
    QTest::addColumn<qint32>("height");
    QTest::addColumn<qint32>("offset");

    const QString gb = QStringLiteral("GB2312");
    QTest::newRow("GB2312 A1A1 first") << gb << 0xA1 << 0xA1 << 16 << 16 << 0;
    QTest::newRow("GB2312 A1A2") << gb << 0xA1 << 0xA2 << 16 << 16 << 32;
    QTest::newRow("GB2312 A2A1 next lead") << gb << 0xA2 << 0xA1 << 16 << 16 << 94 * 32;
    // Each lead byte covers 94 trails, so B0A1 has index (0xB0 - 0xA1) x 94 = 1410; at 2 x 16 = 32
    // bytes a glyph that is 45120.
    QTest::newRow("GB2312 B0A1") << gb << 0xB0 << 0xA1 << 16 << 16 << 45120;
    QTest::newRow("GB2312 F7FE last") << gb << 0xF7 << 0xFE << 16 << 16 << 8177 * 32;
    QTest::newRow("GB2312 B0A1 12x12") << gb << 0xB0 << 0xA1 << 12 << 12 << 33840;
    QTest::newRow("GB2312 B0A1 24x24") << gb << 0xB0 << 0xA1 << 24 << 24 << 101520;

    const QString gbk = QStringLiteral("GBK");
    // At 8 x 1 a glyph is one byte, so the offsets below are the glyph indexes themselves.
    QTest::newRow("GBK 8140") << gbk << 0x81 << 0x40 << 8 << 1 << 0;
    QTest::newRow("GBK 817E") << gbk << 0x81 << 0x7E << 8 << 1 << 62;
    // Trail 7F is skipped: 40 to 7E are 63 trails (0 to 62) and 80 to FE another 127, which makes
    // 190 to a lead.
    QTest::newRow("GBK 8180 after gap") << gbk << 0x81 << 0x80 << 8 << 1 << 63;
    QTest::newRow("GBK 81FE") << gbk << 0x81 << 0xFE << 8 << 1 << 189;
    QTest::newRow("GBK 8240") << gbk << 0x82 << 0x40 << 8 << 1 << 190;
    QTest::newRow("GBK FEFE") << gbk << 0xFE << 0xFE << 8 << 1 << 23939;

    const QString big5 = QStringLiteral("BIG5");
    QTest::newRow("BIG5 A140") << big5 << 0xA1 << 0x40 << 8 << 1 << 0;
    QTest::newRow("BIG5 A17E") << big5 << 0xA1 << 0x7E << 8 << 1 << 62;
    // The gap is wider here, 7F to A0, leaving 63 + 94 = 157 trails to a lead.
    QTest::newRow("BIG5 A1A1 after gap") << big5 << 0xA1 << 0xA1 << 8 << 1 << 63;
    QTest::newRow("BIG5 A1FE") << big5 << 0xA1 << 0xFE << 8 << 1 << 156;
    QTest::newRow("BIG5 A240") << big5 << 0xA2 << 0x40 << 8 << 1 << 157;

    const QString unicode = QStringLiteral("UNICODE");
    QTest::newRow("UNICODE 0041") << unicode << 0x00 << 0x41 << 8 << 1 << 65;
    // Lead and trail are simply the high and low byte: 0x4E x 256 + 0 = 19968.
    QTest::newRow("UNICODE 4E00") << unicode << 0x4E << 0x00 << 8 << 1 << 19968;
    QTest::newRow("UNICODE FFFF") << unicode << 0xFF << 0xFF << 8 << 1 << 65535;
    // Glyph size 8192 x 65535 = 536862720; x 65535 wraps past 32 bits.
    QTest::newRow("UNICODE FFFF wraps") << unicode << 0xFF << 0xFF << 65535 << 65535 << -1073733632;

    // A name that is not matched exactly, case included, gives offset 0, the same value as the
    // first glyph.
    QTest::newRow("empty name") << QString() << 0xB0 << 0xA1 << 16 << 16 << 0;
    QTest::newRow("lower-case name") << QStringLiteral("gb2312") << 0xB0 << 0xA1 << 16 << 16 << 0;
    QTest::newRow("unknown name") << QStringLiteral("EUC-KR") << 0xB0 << 0xA1 << 16 << 16 << 0;
    QTest::newRow("width 0") << gb << 0xB0 << 0xA1 << 0 << 16 << 0;
    // Codes before the first are not clamped: one lead too low is 94 glyphs before the start, so
    // callers must expect negative offsets.
    QTest::newRow("below the first code") << gb << 0xA0 << 0xA1 << 16 << 16 << -94 * 32;
}

void TestGlyphPosition::codeOffset()
{
    QFETCH(QString, encoding);
    QFETCH(int, lead);
    QFETCH(int, trail);
    QFETCH(qint32, width);
    QFETCH(qint32, height);
    QFETCH(qint32, offset);
    QCOMPARE(GetBeginAddr(encoding, lead, trail, width, height), offset);
}

void TestGlyphPosition::sjisFollowsCodeListOrder_data()
{
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("trail");
    QTest::addColumn<qint32>("index");
    // A lead has 188 trails: 63 from 40 to 7E and 125 from 80 to FC.
    QTest::newRow("8140 first") << 0x81 << 0x40 << 0;
    QTest::newRow("817E") << 0x81 << 0x7E << 62;
    QTest::newRow("8180 after trail gap") << 0x81 << 0x80 << 63;
    QTest::newRow("81FC last trail") << 0x81 << 0xFC << 187;
    QTest::newRow("8240") << 0x82 << 0x40 << 188;
    QTest::newRow("9FFC end of first band") << 0x9F << 0xFC << 5827;
    // Leads A0 to DF take no room. The first band holds 31 leads, 31 x 188 = 5828 glyphs, so E040
    // follows 9FFC directly.
    QTest::newRow("E040 second band continues") << 0xE0 << 0x40 << 5828;
    QTest::newRow("FCFC last") << 0xFC << 0xFC << 11279;
}

void TestGlyphPosition::sjisFollowsCodeListOrder()
{
    QFETCH(int, lead);
    QFETCH(int, trail);
    QFETCH(qint32, index);
    QCOMPARE(glyphIndex(QStringLiteral("SJIS"), lead, trail), index);
    // At 16 x 16 a glyph takes 32 bytes, so this ties the byte offset to the index checked above.
    QCOMPARE(GetBeginAddr(QStringLiteral("SJIS"), lead, trail, 16, 16), index * 32);
}

void TestGlyphPosition::indexOffset_data()
{
    QTest::addColumn<qint32>("glyphNumber");
    QTest::addColumn<qint32>("width");
    QTest::addColumn<qint32>("height");
    QTest::addColumn<qint32>("offset");
    QTest::newRow("24x24 number 0") << 0 << 24 << 24 << 0;
    QTest::newRow("24x24 number 100") << 100 << 24 << 24 << 7200;
    // Must equal the GB2312 B0A1 12x12 row of codeOffset_data, since that code has index 1410:
    // 1410 x 24 = 33840.
    QTest::newRow("12x12 number 1410") << 1410 << 12 << 12 << 33840;
    QTest::newRow("wraps") << 65535 << 65535 << 65535 << -1073733632;
    // The sign passes straight through: 3 x 2 x -16 = -96.
    QTest::newRow("negative height") << 3 << 16 << -16 << -96;
}

void TestGlyphPosition::indexOffset()
{
    QFETCH(qint32, glyphNumber);
    QFETCH(qint32, width);
    QFETCH(qint32, height);
    QFETCH(qint32, offset);
    // The :: is needed because the slot of the same name hides the free function inside this
    // class.
    QCOMPARE(::indexOffset(glyphNumber, width, height), offset);
}

// The tests are pure arithmetic, so no application object is created.
QTEST_APPLESS_MAIN(TestGlyphPosition)
#include "tst_glyphposition.moc"
