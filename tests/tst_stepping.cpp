/*
 * Checks how a step to the next or previous code moves a selection of lead and trail byte, and how
 * a glyph number steps between two bounds. The table rows give codes, which selectionOf() turns
 * into list positions, so one row can be read as a code and still test the position arithmetic.
 * Both steppers stop at their ends and do not wrap.
 */
#include "codelists.h"
#include "stepping.h"

#include <QTest>

#include <climits>

Q_DECLARE_METATYPE(CodeSelection)
Q_DECLARE_METATYPE(Step)

class TestStepping : public QObject
{
    Q_OBJECT

private slots:
    void stepCode_data();
    void stepCode();
    void stepGlyphNumber_data();
    void stepGlyphNumber();
};

namespace {

// The selection of `code` in the lists of `encoding`.
CodeSelection selectionOf(const QString &encoding, int code)
{
    // A byte that is not in its list gives -1, the value for nothing selected. 0xA100 in GB2312
    // has a trail of 0x00, so it becomes its lead's position and -1.
    return {int(leadBytes(encoding).indexOf(code >> 8)), int(trailBytes(encoding).indexOf(code & 0xFF))};
}

} // namespace

void TestStepping::stepCode_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("from");
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("to");

    QTest::newRow("first code stays") << "GB2312" << 0xA1A1 << Step::Previous << 0xA1A1;
    QTest::newRow("within a lead") << "GB2312" << 0xB0A1 << Step::Next << 0xB0A2;
    QTest::newRow("end of a lead to the next") << "GB2312" << 0xA1FE << Step::Next << 0xA2A1;
    QTest::newRow("start of a lead to the previous") << "GB2312" << 0xA2A1 << Step::Previous << 0xA1FE;
    QTest::newRow("last code stays") << "GB2312" << 0xF7FE << Step::Next << 0xF7FE;
    // BIG5's trail bytes come in two bands: the step crosses the gap.
    QTest::newRow("across the trail gap") << "BIG5" << 0xA47E << Step::Next << 0xA4A1;
    QTest::newRow("back across the trail gap") << "BIG5" << 0xA4A1 << Step::Previous << 0xA47E;
    QTest::newRow("last of a lead, two bands") << "BIG5" << 0xA4FE << Step::Next << 0xA540;
    QTest::newRow("UNICODE from FFFF stays") << "UNICODE" << 0xFFFF << Step::Next << 0xFFFF;
    // A list with nothing selected has nothing to move from; the other
    // still steps.
    QTest::newRow("no trail selected") << "GB2312" << 0xA100 << Step::Next << 0xA2A1;
    QTest::newRow("no lead selected") << "GB2312" << 0x00A1 << Step::Next << 0x00A2;
    // Here 00 is a real lead at a real position, so the trail running out from FF to 00 carries
    // the lead to 01. In GB2312 above, 00 is no lead and only the trail moves.
    QTest::newRow("UNICODE 00FF to 0100") << "UNICODE" << 0x00FF << Step::Next << 0x0100;
}

void TestStepping::stepCode()
{
    QFETCH(QString, encoding);
    QFETCH(int, from);
    QFETCH(Step, step);
    QFETCH(int, to);
    const int leads = int(leadBytes(encoding).size());
    const int trails = int(trailBytes(encoding).size());
    // The leading :: is needed: inside the class the plain name would find the test slot. Only
    // positions and list sizes go in, so BIG5's 7E and A1 are neighbours.
    QCOMPARE(::stepCode(selectionOf(encoding, from), leads, trails, step), selectionOf(encoding, to));
}

void TestStepping::stepGlyphNumber_data()
{
    QTest::addColumn<qint32>("number");
    QTest::addColumn<Step>("step");
    QTest::addColumn<qint32>("lowest");
    QTest::addColumn<qint32>("highest");
    QTest::addColumn<qint32>("expected");

    QTest::newRow("next") << 41 << Step::Next << 0 << 65535 << 42;
    QTest::newRow("previous") << 41 << Step::Previous << 0 << 65535 << 40;
    QTest::newRow("0 stays 0") << 0 << Step::Previous << 0 << 65535 << 0;
    QTest::newRow("65535 stays 65535") << 65535 << Step::Next << 0 << 65535 << 65535;
    // With the bounds at the limits of the type, adding before comparing would overflow a signed
    // int, which is undefined.
    QTest::newRow("no wrap at INT_MAX") << INT_MAX << Step::Next << INT_MIN << INT_MAX << INT_MAX;
    QTest::newRow("no wrap at INT_MIN") << INT_MIN << Step::Previous << INT_MIN << INT_MAX << INT_MIN;
}

void TestStepping::stepGlyphNumber()
{
    QFETCH(qint32, number);
    QFETCH(Step, step);
    QFETCH(qint32, lowest);
    QFETCH(qint32, highest);
    QFETCH(qint32, expected);
    QCOMPARE(::stepGlyphNumber(number, step, lowest, highest), expected);
}

QTEST_APPLESS_MAIN(TestStepping)
#include "tst_stepping.moc"
