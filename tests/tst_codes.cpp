// Codes and characters: iconv both ways, and the record order of the codes
// of each encoding.

#include "model/charset.h"
#include "model/codeorder.h"
#include "encodings.h"
#include "glyphposition.h"

#include <QTest>

class TestCodes : public QObject
{
    Q_OBJECT

private slots:
    void convertCode_data();
    void convertCode();
    void converterRecoversFromBadCodes();
    void wholeFontOfCodesAtOnce_data();
    void wholeFontOfCodesAtOnce();
    void charsetOfEncoding();

    void recordOrder_data();
    void recordOrder();
    void everyCodeRoundTrips();
    void codeText();
    void codeOfTextInAnOrder_data();
    void codeOfTextInAnOrder();
};

void TestCodes::convertCode_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("codePoint");  // -1: no character
    QTest::addColumn<bool>("reverse");   // the character converts back to the code

    QTest::newRow("code point") << QByteArray() << 0x554A << 0x554A << true;
    QTest::newRow("code point 0000") << QByteArray() << 0x0000 << 0x0000 << true;
    QTest::newRow("code point FFFF") << QByteArray() << 0xFFFF << 0xFFFF << true;
    QTest::newRow("first surrogate") << QByteArray() << 0xD800 << -1 << false;
    QTest::newRow("last surrogate") << QByteArray() << 0xDFFF << -1 << false;
    QTest::newRow("after the surrogates") << QByteArray() << 0xE000 << 0xE000 << true;

    QTest::newRow("GB2312 B0A1") << QByteArray("GB2312") << 0xB0A1 << 0x554A << true;
    QTest::newRow("GB2312 A1A1, ideographic space") << QByteArray("GB2312") << 0xA1A1 << 0x3000 << true;
    QTest::newRow("GB2312 A2A1, unassigned") << QByteArray("GB2312") << 0xA2A1 << -1 << false;
    QTest::newRow("GBK A1A4, a Latin-1 dot") << QByteArray("GBK") << 0xA1A4 << 0x00B7 << true;
    QTest::newRow("GBK 4142, two ASCII letters") << QByteArray("GBK") << 0x4142 << -1 << false;
    QTest::newRow("GBK 8140") << QByteArray("GBK") << 0x8140 << 0x4E02 << true;
    QTest::newRow("BIG5 A3E1, euro") << QByteArray("BIG5") << 0xA3E1 << 0x20AC << true;
    QTest::newRow("BIG5 A440") << QByteArray("BIG5") << 0xA440 << 0x4E00 << true;
    QTest::newRow("SHIFT_JIS 889F") << QByteArray("SHIFT_JIS") << 0x889F << 0x4E9C << true;
    QTest::newRow("SHIFT_JIS 817F, bad trail") << QByteArray("SHIFT_JIS") << 0x817F << -1 << false;
    QTest::newRow("SHIFT_JIS A1A2, two kana") << QByteArray("SHIFT_JIS") << 0xA1A2 << -1 << false;
    QTest::newRow("SHIFT_JIS 8740, a CP932 addition") << QByteArray("SHIFT_JIS") << 0x8740 << -1 << false;
    QTest::newRow("CP932 8740") << QByteArray("CP932") << 0x8740 << 0x2460 << true;
}

void TestCodes::convertCode()
{
    QFETCH(QByteArray, charset);
    QFETCH(int, code);
    QFETCH(int, codePoint);
    QFETCH(bool, reverse);

    CodeConverter converter(charset);
    QVERIFY(converter.isValid());
    const std::optional<char32_t> converted = converter.toCodePoint(code >> 8, code & 0xFF);
    QCOMPARE(converted.has_value(), codePoint >= 0);
    if (codePoint < 0)
        return;
    QCOMPARE(quint32(*converted), quint32(codePoint));
    const std::optional<quint16> back = converter.fromCodePoint(char32_t(codePoint));
    QCOMPARE(back.has_value(), reverse);
    if (reverse)
        QCOMPARE(*back, quint16(code));
}

void TestCodes::converterRecoversFromBadCodes()
{
    // One converter serves a whole font; a code or character that iconv
    // refuses midway must not spoil the ones after it.
    CodeConverter converter("GB2312");
    QVERIFY(converter.isValid());
    QCOMPARE(converter.toCodePoint(0xB0, 0xA1), std::optional<char32_t>(0x554A));
    QCOMPARE(converter.toCodePoint(0xB0, 0x20), std::nullopt);  // lead, then ASCII
    QCOMPARE(converter.toCodePoint(0xB0, 0xA2), std::optional<char32_t>(0x963F));
    QCOMPARE(converter.toCodePoint(0xA2, 0xA1), std::nullopt);  // unassigned
    QCOMPARE(converter.toCodePoint(0xB0, 0xA1), std::optional<char32_t>(0x554A));

    QCOMPARE(converter.fromCodePoint(0x41), std::nullopt);      // one byte only
    QCOMPARE(converter.fromCodePoint(0x20AC), std::nullopt);    // not in GB2312
    QCOMPARE(converter.fromCodePoint(0xD800), std::nullopt);    // a surrogate
    QCOMPARE(converter.fromCodePoint(0x110000), std::nullopt);  // beyond Unicode
    QCOMPARE(converter.fromCodePoint(0x554A), std::optional<quint16>(0xB0A1));

    CodeConverter codePoints{QByteArray()};
    QCOMPARE(codePoints.fromCodePoint(0x1F600), std::nullopt);  // beyond two bytes

    QVERIFY(!CodeConverter("NO-SUCH-CHARSET").isValid());
}

void TestCodes::wholeFontOfCodesAtOnce_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("encoding");  // whose codes are converted; empty: all 65,536
    QTest::addColumn<bool>("characters");   // whether any code has one
    QTest::newRow("GB2312") << QByteArray("GB2312") << "GB2312" << true;
    QTest::newRow("GBK") << QByteArray("GBK") << "GBK" << true;
    QTest::newRow("BIG5") << QByteArray("BIG5") << "BIG5" << true;
    QTest::newRow("SHIFT_JIS") << QByteArray("SHIFT_JIS") << "SJIS" << true;
    // Some codes stand for two characters in BIG5-HKSCS (88 62: Ê̄), and so
    // have none.
    QTest::newRow("BIG5-HKSCS") << QByteArray("BIG5-HKSCS") << "GBK" << true;
    // A one-byte character set turns each code into two characters: none.
    QTest::newRow("CP437") << QByteArray("CP437") << "GB2312" << false;
    QTest::newRow("code points") << QByteArray() << "UNICODE" << true;
    // Every two-byte code, not only an order's: refused codes in long runs
    // (lead bytes that begin nothing, rows no character uses) between
    // characters, and character sets whose codes are not two bytes alike.
    for (const char *charset : {"SHIFT_JIS", "CP932", "EUC-JP", "GB18030", "BIG5-HKSCS", "EUC-KR", "UTF-16BE"})
        QTest::newRow(qPrintable(QStringLiteral("%1, every code").arg(QLatin1String(charset)))) << QByteArray(charset) << QString() << true;
    // Two bytes from its initial state are two ASCII characters, an escape
    // begun or a byte it refuses: no code has one character.
    QTest::newRow("ISO-2022-JP, every code") << QByteArray("ISO-2022-JP") << QString() << false;
}

// All codes of a font converted in one pass give what converting them one
// by one gives, refused codes and codes of several characters included.
void TestCodes::wholeFontOfCodesAtOnce()
{
    QFETCH(QByteArray, charset);
    QFETCH(QString, encoding);
    QFETCH(bool, characters);
    QList<quint16> codes;
    if (encoding.isEmpty()) {
        for (int code = 0; code <= 0xFFFF; ++code)
            codes << quint16(code);
    } else {
        codes = CodeOrder::ofEncoding(*findEncoding(encoding)).codes();
        codes << 0x0041 << 0xB0A1;  // after the last, a code that is not one, then a valid one
    }
    CodeConverter converter(charset);
    const QList<std::optional<char32_t>> all = converter.toCodePoints(codes);
    QCOMPARE(all.size(), codes.size());
    int found = 0;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const std::optional<char32_t> one = converter.toCodePoint(codes.at(i) >> 8, codes.at(i) & 0xFF);
        if (all.at(i) != one)
            QFAIL(qPrintable(QStringLiteral("code %1: %2 at once, %3 alone").arg(::codeText(codes.at(i)))
                                 .arg(all.at(i).value_or(0), 0, 16).arg(one.value_or(0), 0, 16)));
        found += one ? 1 : 0;
    }
    QCOMPARE(found > 0, characters);
}

void TestCodes::charsetOfEncoding()
{
    QCOMPARE(charsetFor(*findEncoding(u"SJIS")), QByteArray("SHIFT_JIS"));
    QCOMPARE(charsetFor(*findEncoding(u"SJIS"), "CP932"), QByteArray("CP932"));
    QCOMPARE(charsetFor(*findEncoding(u"UNICODE")), QByteArray());
}

void TestCodes::recordOrder_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("record");  // -1: not a valid code

    QTest::newRow("GB2312 first") << "GB2312" << 0xA1A1 << 0;
    QTest::newRow("GB2312 B0A1") << "GB2312" << 0xB0A1 << 1410;
    QTest::newRow("GB2312 last") << "GB2312" << 0xF7FE << 87 * 94 - 1;
    QTest::newRow("GB2312 A1A0, bad trail") << "GB2312" << 0xA1A0 << -1;
    QTest::newRow("GB2312 F8A1, bad lead") << "GB2312" << 0xF8A1 << -1;
    QTest::newRow("GBK 817E, end of low trails") << "GBK" << 0x817E << 62;
    QTest::newRow("GBK 8180, after the gap") << "GBK" << 0x8180 << 63;
    QTest::newRow("GBK 817F, the gap") << "GBK" << 0x817F << -1;
    QTest::newRow("GBK A1A4") << "GBK" << 0xA1A4 << 6179;
    QTest::newRow("BIG5 A440") << "BIG5" << 0xA440 << 471;
    QTest::newRow("BIG5 A1A1, after the gap") << "BIG5" << 0xA1A1 << 63;
    QTest::newRow("BIG5 A180, in the gap") << "BIG5" << 0xA180 << -1;
    QTest::newRow("SJIS 9FFC, last of the low leads") << "SJIS" << 0x9FFC << 31 * 188 - 1;
    QTest::newRow("SJIS E040, first of the high leads") << "SJIS" << 0xE040 << 31 * 188;
    QTest::newRow("SJIS EAA4") << "SJIS" << 0xEAA4 << 7807;
    QTest::newRow("SJIS A040, a kana lead") << "SJIS" << 0xA040 << -1;
    QTest::newRow("UNICODE 0041") << "UNICODE" << 0x0041 << 0x41;
    QTest::newRow("UNICODE FFFF") << "UNICODE" << 0xFFFF << 0xFFFF;
}

void TestCodes::recordOrder()
{
    QFETCH(QString, encoding);
    QFETCH(int, code);
    QFETCH(int, record);

    const CodeOrder order = CodeOrder::ofEncoding(*findEncoding(encoding));
    const std::optional<qint32> found = order.recordOf(quint16(code));
    QCOMPARE(found.has_value(), record >= 0);
    if (record < 0)
        return;
    QCOMPARE(*found, record);
    QCOMPARE(order.codeAt(record), std::optional<quint16>(quint16(code)));
    QCOMPARE(qint32(GetBeginAddr(encoding, code >> 8, code & 0xFF, 16, 16)), record * 32);
}

// Each record of each encoding has one code, in ascending order, whose
// record is that record again; nothing lies past the last one.
void TestCodes::everyCodeRoundTrips()
{
    for (const Encoding &encoding : encodings()) {
        const CodeOrder order = CodeOrder::ofEncoding(encoding);
        const QList<quint16> codes = order.codes();
        QCOMPARE(qint32(codes.size()), encoding.recordCount());
        for (qint32 record = 0; record < codes.size(); ++record) {
            if (record > 0)
                QVERIFY(codes[record] > codes[record - 1]);
            QCOMPARE(order.recordOf(codes[record]), std::optional<qint32>(record));
        }
        QCOMPARE(order.codeAt(encoding.recordCount()), std::nullopt);
        QCOMPARE(order.codeAt(-1), std::nullopt);
    }
    const CodeOrder byNumber = CodeOrder::byRecordNumber();
    QVERIFY(!byNumber.hasCodes());
    QCOMPARE(byNumber.codeAt(0), std::nullopt);
    QCOMPARE(byNumber.recordOf(0xB0A1), std::nullopt);
}

void TestCodes::codeText()
{
    QCOMPARE(::codeText(0xB0A1), QStringLiteral("B0A1"));
    QCOMPARE(::codeText(0x41), QStringLiteral("0041"));
    QCOMPARE(codeFromText(u"b0a1"), std::optional<quint16>(0xB0A1));
    QCOMPARE(codeFromText(u"0xA1A1"), std::optional<quint16>(0xA1A1));
    QCOMPARE(codeFromText(u"41"), std::optional<quint16>(0x41));
    QCOMPARE(codeFromText(u"10000"), std::nullopt);
    QCOMPARE(codeFromText(u"B0G1"), std::nullopt);
    QCOMPARE(codeFromText(u""), std::nullopt);
    QCOMPARE(codeFromText(u"0x"), std::nullopt);
}

void TestCodes::codeOfTextInAnOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");  // empty: record numbers
    QTest::addColumn<int>("code");          // -1: refused
    QTest::newRow("U+ in UNICODE") << "U+4E00" << "UNICODE" << 0x4E00;
    QTest::newRow("u+ in lower case") << "u+4e00" << "UNICODE" << 0x4E00;
    QTest::newRow("U+ of fewer digits") << "U+41" << "UNICODE" << 0x41;
    QTest::newRow("plain hex in UNICODE") << "4E00" << "UNICODE" << 0x4E00;
    QTest::newRow("0x in UNICODE") << "0x4E00" << "UNICODE" << 0x4E00;
    QTest::newRow("plain hex in GB2312") << "B0A1" << "GB2312" << 0xB0A1;
    // A code point where codes are byte pairs would name another glyph.
    QTest::newRow("U+ in GB2312") << "U+B0A1" << "GB2312" << -1;
    QTest::newRow("U+ in SJIS") << "U+889F" << "SJIS" << -1;
    QTest::newRow("U+ with no order") << "U+4E00" << "" << -1;
    // Past the table's 65,536 codes.
    QTest::newRow("U+ past FFFF") << "U+20000" << "UNICODE" << -1;
    QTest::newRow("U+ alone") << "U+" << "UNICODE" << -1;
    QTest::newRow("two prefixes") << "U+0x4E00" << "UNICODE" << -1;
    QTest::newRow("a plus alone") << "+4E00" << "UNICODE" << -1;
}

void TestCodes::codeOfTextInAnOrder()
{
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QFETCH(int, code);
    const CodeOrder order = encoding.isEmpty() ? CodeOrder::byRecordNumber() : CodeOrder::ofEncoding(*findEncoding(encoding));
    const std::optional<quint16> read = codeFromText(text, order);
    QCOMPARE(read.has_value(), code >= 0);
    if (read)
        QCOMPARE(int(*read), code);
}

QTEST_GUILESS_MAIN(TestCodes)
#include "tst_codes.moc"
