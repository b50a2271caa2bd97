// The sample fonts the build writes, checked against unifont.hex itself:
// known characters sit in the record the viewer reads for their code.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTest>

namespace {

// Turns a bare file name into a path inside the samples folder. The macro has to expand to a
// string literal, because QStringLiteral accepts nothing else.
QString samplePath(const QString &name)
{
    return QDir(QStringLiteral(QUORVANE_SAMPLES_DIR)).filePath(name);
}

} // namespace

// Two sources meet here: initTestCase() loads the hex font into m_unifont once, before the other
// tests run, and record() cuts single glyphs out of the generated files. knownCharacter() compares
// the two, while the size and blank checks need only the generated files.
class TestSampleFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileSize_data();
    void fileSize();
    void knownCharacter_data();
    void knownCharacter();
    void codeWithoutGlyphIsBlank_data();
    void codeWithoutGlyphIsBlank();

private:
    QByteArray record(const QString &font, int index);

    QHash<uint, QByteArray> m_unifont;  // code point -> glyph digits
};

void TestSampleFonts::initTestCase()
{
    QFile hex(QStringLiteral(QUORVANE_UNIFONT_HEX));
    QVERIFY2(hex.open(QIODevice::ReadOnly | QIODevice::Text),
             qPrintable(hex.fileName() + QLatin1String(": ") + hex.errorString()));
    while (!hex.atEnd()) {
        // A usable line has exactly two fields, a hex code point and its glyph digits, with a
        // colon between them. Other lines are skipped without an error.
        const QList<QByteArray> fields = hex.readLine().trimmed().split(':');
        bool ok = false;
        const uint codePoint = fields.value(0).toUInt(&ok, 16);
        if (fields.size() == 2 && ok)
            m_unifont.insert(codePoint, fields.at(1));
    }
    // Catches a file that opens but yields no glyphs, before that shows up as a failure in every
    // row of knownCharacter().
    QVERIFY(m_unifont.contains(0x554A));
}

// Records have a fixed length of 32 bytes, so index 15 * 94 = 1410 starts at byte 45120. A missing
// file gives an empty array and an index past the end gives too few bytes; both then fail the
// caller's comparison with 32 full bytes.
QByteArray TestSampleFonts::record(const QString &font, int index)
{
    QFile file(samplePath(font));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(index) * 32))
        return {};
    return file.read(32);
}

void TestSampleFonts::fileSize_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<qint64>("records");  // lead bytes x trail bytes

    // 87 * 94 = 8178 records, which makes a file of 261696 bytes.
    QTest::newRow("GB2312") << "unifont-gb2312-16x16.bin" << qint64(87 * 94);
    // GBK trail bytes run from 40 to 7E and from 80 to FE, so there are 63 + 127 = 190.
    QTest::newRow("GBK") << "unifont-gbk-16x16.bin" << qint64(126 * 190);
    // Big5 trail bytes run from 40 to 7E and from A1 to FE, so there are 63 + 94 = 157.
    QTest::newRow("BIG5") << "unifont-big5-16x16.bin" << qint64(89 * 157);
    // Shift JIS lead bytes come in two bands, 81 to 9F and E0 to FC: 31 + 29 = 60. The trails are
    // 40 to 7E and 80 to FC: 63 + 125 = 188.
    QTest::newRow("SJIS") << "unifont-sjis-16x16.bin" << qint64(60 * 188);
    QTest::newRow("UNICODE") << "unifont-unicode-16x16.bin" << qint64(256 * 256);
}

void TestSampleFonts::fileSize()
{
    QFETCH(QString, font);
    QFETCH(qint64, records);

    const QFileInfo info(samplePath(font));
    QVERIFY2(info.exists(), qPrintable(info.filePath() + QLatin1String(
                                " is missing: build the quorvane_samples target")));
    // The size must match exactly: a code without a glyph still takes up its record, or all later
    // records would shift.
    QCOMPARE(info.size(), records * 32);
}

void TestSampleFonts::knownCharacter_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<bool>("narrow");  // 8 dots wide in Unifont

    const QString gb2312 = QStringLiteral("unifont-gb2312-16x16.bin");
    const QString gbk = QStringLiteral("unifont-gbk-16x16.bin");
    const QString big5 = QStringLiteral("unifont-big5-16x16.bin");
    const QString sjis = QStringLiteral("unifont-sjis-16x16.bin");
    const QString unicode = QStringLiteral("unifont-unicode-16x16.bin");

    // Records counted by hand: (lead - first lead) x trails per lead
    // + the trail's place among the trail bytes.
    QTest::newRow("GB2312 B0A1 U+554A") << gb2312 << 15 * 94 + 0 << 0x554Au << false;
    QTest::newRow("GB2312 A3C1 U+FF21") << gb2312 << 2 * 94 + 32 << 0xFF21u << false;
    QTest::newRow("GB2312 F7FE U+9F44, last") << gb2312 << 86 * 94 + 93 << 0x9F44u << false;
    QTest::newRow("GBK 8140 U+4E02, first") << gbk << 0 << 0x4E02u << false;
    QTest::newRow("GBK 8180 U+4E90, after 7F") << gbk << 63 << 0x4E90u << false;
    // Trail A4 follows the 63 places of 40 to 7E and 36 more counted from 80: 63 + 36 = 99.
    QTest::newRow("GBK A1A4 U+00B7") << gbk << 32 * 190 + 99 << 0x00B7u << true;
    QTest::newRow("GBK FE4F U+FA29") << gbk << 125 * 190 + 15 << 0xFA29u << false;
    QTest::newRow("BIG5 A440 U+4E00") << big5 << 3 * 157 + 0 << 0x4E00u << false;
    QTest::newRow("BIG5 A1A1 U+FE5B, after 7E") << big5 << 63 << 0xFE5Bu << false;
    QTest::newRow("BIG5 A3E1 U+20AC") << big5 << 2 * 157 + 127 << 0x20ACu << true;
    QTest::newRow("BIG5 F9D5 U+9F98") << big5 << 88 * 157 + 115 << 0x9F98u << false;
    QTest::newRow("SJIS 889F U+4E9C") << sjis << 7 * 188 + 94 << 0x4E9Cu << false;
    QTest::newRow("SJIS 82A0 U+3042") << sjis << 1 * 188 + 95 << 0x3042u << false;
    QTest::newRow("SJIS 8180 U+00F7, after 7E") << sjis << 63 << 0x00F7u << true;
    // Lead EA comes after the 31 leads of the first band and ten of the second, hence 41.
    QTest::newRow("SJIS EAA4 U+7199, second band") << sjis << 41 * 188 + 99 << 0x7199u << false;
    QTest::newRow("UNICODE 0041") << unicode << 0x0041 << 0x0041u << true;
    QTest::newRow("UNICODE 554A") << unicode << 0x554A << 0x554Au << false;
    QTest::newRow("UNICODE FFFD") << unicode << 0xFFFD << 0xFFFDu << true;
}

void TestSampleFonts::knownCharacter()
{
    QFETCH(QString, font);
    QFETCH(int, index);
    QFETCH(uint, codePoint);
    QFETCH(bool, narrow);

    const QByteArray digits = m_unifont.value(codePoint);
    // Two hex digits make a byte, so 8 x 16 dots take 32 digits and 16 x 16 take 64. A code point
    // missing from the map has none and stops here, before glyph.at() could run out of range.
    QCOMPARE(digits.size(), narrow ? 32 : 64);
    const QByteArray glyph = QByteArray::fromHex(digits);

    // A 16-dot row is two bytes; an 8-dot glyph fills the left one.
    QByteArray expected(32, '\0');
    for (int row = 0; row < 16; ++row) {
        if (narrow) {
            expected[2 * row] = glyph.at(row);
        } else {
            expected[2 * row] = glyph.at(2 * row);
            expected[2 * row + 1] = glyph.at(2 * row + 1);
        }
    }
    // An all-zero expectation would also match a record that was never filled in, so the chosen
    // characters must have some dots.
    QVERIFY(expected.count('\0') < 32);

    QCOMPARE(record(font, index).toHex(), expected.toHex());
}

void TestSampleFonts::codeWithoutGlyphIsBlank_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("index");

    QTest::newRow("GB2312 A2A1, unassigned") << "unifont-gb2312-16x16.bin" << 94;
    QTest::newRow("GB2312 AAA1, unassigned row") << "unifont-gb2312-16x16.bin" << 9 * 94;
    QTest::newRow("GBK A2AB, unassigned") << "unifont-gbk-16x16.bin" << 33 * 190 + 106;
    // 126 * 190 - 1 is the very last record of the file.
    QTest::newRow("GBK FEFE, user-defined") << "unifont-gbk-16x16.bin" << 126 * 190 - 1;
    QTest::newRow("BIG5 A3C0, unassigned") << "unifont-big5-16x16.bin" << 2 * 157 + 94;
    QTest::newRow("BIG5 C6A1, private use") << "unifont-big5-16x16.bin" << 37 * 157 + 63;
    QTest::newRow("SJIS 81AD, unassigned") << "unifont-sjis-16x16.bin" << 108;
    QTest::newRow("SJIS 8740, Windows-only") << "unifont-sjis-16x16.bin" << 6 * 188;
    QTest::newRow("UNICODE D800, surrogate") << "unifont-unicode-16x16.bin" << 0xD800;
    QTest::newRow("UNICODE E000, private use") << "unifont-unicode-16x16.bin" << 0xE000;
}

void TestSampleFonts::codeWithoutGlyphIsBlank()
{
    QFETCH(QString, font);
    QFETCH(int, index);

    // A record that could not be read is empty rather than 32 zero bytes, so it does not pass as
    // blank.
    QCOMPARE(record(font, index).toHex(), QByteArray(32, '\0').toHex());
}

QTEST_GUILESS_MAIN(TestSampleFonts)
#include "tst_samplefonts.moc"
