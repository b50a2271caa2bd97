/*
 * Checks the lead and trail byte lists of each encoding against fixed counts, ends and gaps, then
 * against the record numbers that glyphIndex gives. The list tests use both the text entries and
 * the byte values, and the conversion between the two has its own round trip. Rows come from the
 * _data slots, which Qt Test runs before the slot of the same name, and no state is shared between
 * tests.
 */
#include "codelists.h"
#include "glyphposition.h"

#include <QTest>

class TestCodeLists : public QObject
{
    Q_OBJECT

private slots:
    void lists_data();
    void lists();
    void unknownEncodingHasNoCodes_data();
    void unknownEncodingHasNoCodes();
    void entryTextRoundTrip();
    void entryValueOfOddTexts_data();
    void entryValueOfOddTexts();
    void listOrderIsRecordOrder_data();
    void listOrderIsRecordOrder();
};

void TestCodeLists::lists_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("leadCount");
    QTest::addColumn<QString>("firstLead");
    QTest::addColumn<QString>("lastLead");
    QTest::addColumn<int>("trailCount");
    QTest::addColumn<QString>("firstTrail");
    QTest::addColumn<QString>("lastTrail");
    // Where a list has a gap: the entry at `gapIndex` of `gapList` is the
    // first byte after it.
    QTest::addColumn<QString>("gapList");
    QTest::addColumn<int>("gapIndex");
    QTest::addColumn<QString>("afterGap");

    // One unbroken range each: A1 to F7 is 87 leads, A1 to FE is 94 trails. An empty gap list
    // skips the gap check.
    QTest::newRow("GB2312") << "GB2312" << 87 << "A1" << "F7" << 94 << "A1" << "FE"
                            << "" << 0 << "";
    // The trails 40 to 7E fill indexes 0 to 62, so 80 at index 63 shows that 7F is left out. The
    // rest, 80 to FE, adds 127 for 190 in all.
    QTest::newRow("GBK") << "GBK" << 126 << "81" << "FE" << 190 << "40" << "FE"
                         << "trail" << 63 << "80";
    QTest::newRow("BIG5") << "BIG5" << 89 << "A1" << "F9" << 157 << "40" << "FE"
                          << "trail" << 63 << "A1";
    // SJIS has a gap in both lists and a row can check only one, hence two rows. Leads 81 to 9F
    // are 31 entries, which puts E0 at index 31.
    QTest::newRow("SJIS leads") << "SJIS" << 60 << "81" << "FC" << 188 << "40" << "FC"
                                << "lead" << 31 << "E0";
    QTest::newRow("SJIS trails") << "SJIS" << 60 << "81" << "FC" << 188 << "40" << "FC"
                                 << "trail" << 63 << "80";
    QTest::newRow("UNICODE") << "UNICODE" << 256 << "00" << "FF" << 256 << "00" << "FF"
                             << "" << 0 << "";
}

void TestCodeLists::lists()
{
    QFETCH(QString, encoding);
    QFETCH(int, leadCount);
    QFETCH(QString, firstLead);
    QFETCH(QString, lastLead);
    QFETCH(int, trailCount);
    QFETCH(QString, firstTrail);
    QFETCH(QString, lastTrail);
    QFETCH(QString, gapList);
    QFETCH(int, gapIndex);
    QFETCH(QString, afterGap);

    const QStringList leads = leadEntries(encoding);
    const QStringList trails = trailEntries(encoding);
    // The size goes first: a failed QCOMPARE leaves the function, so first() and last() are not
    // reached on an empty list when entries are expected.
    QCOMPARE(leads.size(), leadCount);
    QCOMPARE(leads.first(), firstLead);
    QCOMPARE(leads.last(), lastLead);
    QCOMPARE(trails.size(), trailCount);
    QCOMPARE(trails.first(), firstTrail);
    QCOMPARE(trails.last(), lastTrail);
    if (!gapList.isEmpty()) {
        const QStringList &list = gapList == QLatin1String("lead") ? leads : trails;
        QCOMPARE(list.at(gapIndex), afterGap);
    }

    // Strictly ascending, no byte twice.
    for (const QList<int> &bytes : {leadBytes(encoding), trailBytes(encoding)}) {
        // Comparing neighbours is enough: if each byte is below the next, the whole list is sorted
        // and free of duplicates.
        for (qsizetype i = 1; i < bytes.size(); ++i)
            QVERIFY2(bytes[i - 1] < bytes[i], qPrintable(entryText(bytes[i])));
    }
}

// Names must match exactly: a change of case or a trailing space makes an encoding unknown, and
// unknown means empty lists rather than a fallback.
void TestCodeLists::unknownEncodingHasNoCodes_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("empty") << QString();
    QTest::newRow("lower case") << QStringLiteral("gbk");
    QTest::newRow("padded") << QStringLiteral("GBK ");
    QTest::newRow("other") << QStringLiteral("EUC-KR");
}

void TestCodeLists::unknownEncodingHasNoCodes()
{
    QFETCH(QString, encoding);
    QVERIFY(leadEntries(encoding).isEmpty());
    QVERIFY(trailEntries(encoding).isEmpty());
}

void TestCodeLists::entryTextRoundTrip()
{
    QCOMPARE(entryText(0x00), QStringLiteral("00"));
    QCOMPARE(entryText(0x0F), QStringLiteral("0F"));
    QCOMPARE(entryText(0xA1), QStringLiteral("A1"));
    // Every byte value must give two upper-case digits, with a leading zero where needed, and
    // convert back to itself.
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const QString text = entryText(byte);
        QCOMPARE(text.size(), 2);
        QCOMPARE(text, text.toUpper());
        QCOMPARE(entryValue(text), byte);
    }
}

// Text that is no hexadecimal number gives 0, the same value as the entry "00", so a caller can't
// tell the two apart by the result. Lower-case digits are accepted although entryText writes upper
// case.
void TestCodeLists::entryValueOfOddTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("nothing selected") << QString() << 0;
    QTest::newRow("lower case") << QStringLiteral("a1") << 0xA1;
    QTest::newRow("not hexadecimal") << QStringLiteral("ZZ") << 0;
}

void TestCodeLists::entryValueOfOddTexts()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(entryValue(text), value);
}

// A font file stores its records in the order of the code lists: walking
// the lists, lead by lead and trail by trail, visits records 0, 1, 2, ...
void TestCodeLists::listOrderIsRecordOrder_data()
{
    QTest::addColumn<QString>("encoding");
    // Rows come from encodingNames(), so an encoding added there is tested without a change here.
    for (const QString &name : encodingNames())
        QTest::newRow(qPrintable(name)) << name;
}

void TestCodeLists::listOrderIsRecordOrder()
{
    QFETCH(QString, encoding);
    qint32 expected = 0;
    for (int lead : leadBytes(encoding)) {
        for (int trail : trailBytes(encoding)) {
            // In GB2312, lead A1 takes records 0 to 93, so A2A1 must be record 94. The first
            // mismatch ends the test, since one skipped or extra byte would shift the records
            // after it too.
            if (glyphIndex(encoding, lead, trail) != expected)
                QFAIL(qPrintable(QStringLiteral("%1%2 is not record %3")
                                 .arg(entryText(lead), entryText(trail)).arg(expected)));
            ++expected;
        }
    }
    QCOMPARE(expected, leadBytes(encoding).size() * trailBytes(encoding).size());
}

QTEST_APPLESS_MAIN(TestCodeLists)
#include "tst_codelists.moc"
