// Font subsets: the characters read from interface strings, their codes in
// an encoding, and the index a firmware searches.

#include "model/charset.h"
#include "model/subset.h"
#include "formats/subsetindex.h"
#include "model/textcharacters.h"
#include "toolerrorof.h"

#include <QTest>

namespace {

// Joins code points into a string the tables can be compared with. The length of 1 is required:
// without it fromUcs4() would read on until a zero. A character past the BMP becomes two QChars
// here.
QString joined(const QList<char32_t> &characters)
{
    QString text;
    for (char32_t character : characters)
        text += QString::fromUcs4(&character, 1);
    return text;
}

} // namespace

class TestSubset : public QObject
{
    Q_OBJECT

private slots:
    void readsCharacters_data();
    void readsCharacters();
    void codesOfCharacters_data();
    void codesOfCharacters();
    void indexIsLittleEndian();
};

// Rows that end in an error expect no characters, and good rows expect an empty error.
void TestSubset::readsCharacters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("keepSpace");
    QTest::addColumn<QString>("characters");  // in the order first met
    QTest::addColumn<QString>("error");

    QTest::newRow("repeats once") << QByteArray("啊中啊文中") << false << QStringLiteral("啊中文") << QString();
    QTest::newRow("line ends and tabs") << QByteArray("设置\r\n\t返回\n") << false << QStringLiteral("设置返回") << QString();
    // The ideographic space U+3000 and the no-break space U+00A0 count as spaces too, not just the
    // ASCII one.
    QTest::newRow("spaces left out") << QByteArray("OK 确定\u3000取消\u00A0") << false << QStringLiteral("OK确定取消") << QString();
    // Keeping spaces does not keep line ends, and a space is still listed once: the second ASCII
    // space, after U+3000, adds nothing.
    QTest::newRow("spaces kept") << QByteArray("OK 确定\u3000 \n取消") << true << QStringLiteral("OK 确定\u3000取消") << QString();
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF菜单") << false << QStringLiteral("菜单") << QString();
    QTest::newRow("past the BMP") << QByteArray("a😀b") << false << QStringLiteral("a😀b") << QString();
    // Text with nothing to keep is an empty list, not an error.
    QTest::newRow("only line ends") << QByteArray("\n \r\n") << false << QString() << QString();

    // The offset is of the first byte that cannot be UTF-8.
    QTest::newRow("GBK bytes") << QByteArray("OK \xB0\xA1") << false << QString() << QStringLiteral("not UTF-8 at byte 3 (0xb0)");
    QTest::newRow("lone continuation") << QByteArray("ab\x80") << false << QString() << QStringLiteral("not UTF-8 at byte 2 (0x80)");
    // 啊 fills bytes 0 to 2, so the offset names the lead byte of the unfinished character, not the
    // end of the text.
    QTest::newRow("cut short at the end") << QByteArray("啊\xE5\x95") << false << QString() << QStringLiteral("not UTF-8 at byte 3 (0xe5)");
    // The literal is split because a hex escape takes every hex digit after it, and the a would
    // become part of \x95.
    QTest::newRow("cut short by ASCII") << QByteArray("\xE5\x95" "a") << false << QString() << QStringLiteral("not UTF-8 at byte 0 (0xe5)");
    // C0 AF would decode to 2F, a slash, which has a one-byte form; the longer form is refused.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false << QString() << QStringLiteral("not UTF-8 at byte 0 (0xc0)");
    QTest::newRow("overlong three bytes") << QByteArray("x\xE0\x80\xAF") << false << QString() << QStringLiteral("not UTF-8 at byte 1 (0xe0)");
    // ED A0 80 would be U+D800, half of a UTF-16 pair and no character by itself.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false << QString() << QStringLiteral("not UTF-8 at byte 0 (0xed)");
    // UTF-16 without a byte order mark decodes as other characters
    // (啊 U+554A as "JU"): its line ends and Latin letters give it away.
    QTest::newRow("UTF-16LE") << QByteArray("J\x55\n\0O\0K\0", 8) << false << QString()
                              << QStringLiteral("UTF-16LE text, not UTF-8 (convert it first: iconv -f UTF-16LE -t UTF-8)");
    // The zero byte is at offset 2, an even place, so the high byte comes first; in the row above
    // the zeros are at 3, 5 and 7. The explicit length keeps the literal from ending at its first
    // zero.
    QTest::newRow("UTF-16BE") << QByteArray("\x55J\0\n", 4) << false << QString()
                              << QStringLiteral("UTF-16BE text, not UTF-8 (convert it first: iconv -f UTF-16BE -t UTF-8)");
    // No zero byte here: the mark FF FE alone tells the byte order.
    QTest::newRow("UTF-16 byte order mark") << QByteArray("\xFF\xFEJ\x55", 4) << false << QString()
                                            << QStringLiteral("UTF-16LE text, not UTF-8 (convert it first: iconv -f UTF-16LE -t UTF-8)");
    // Zero bytes at both kinds of place are no UTF-16: controls, left out.
    QTest::newRow("stray zero bytes") << QByteArray("a\0\0b", 4) << false << QStringLiteral("ab") << QString();
    // F4 90 80 80 would be 0x110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false << QString() << QStringLiteral("not UTF-8 at byte 0 (0xf4)");
}

void TestSubset::readsCharacters()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, keepSpace);
    QFETCH(QString, characters);
    QFETCH(QString, error);
    QList<char32_t> read;
    // The list is assigned only if the call returns, so after an error it is still empty, as the
    // error rows expect.
    const QString said = toolErrorOf([&] { read = ::charactersOfText(text, keepSpace, QStringLiteral("ui.txt")); });
    // The name given to the call comes back at the front of the message, so the table leaves it
    // out.
    QCOMPARE(said, error.isEmpty() ? QString() : QStringLiteral("ui.txt: ") + error);
    QCOMPARE(joined(read), characters);
}

void TestSubset::codesOfCharacters_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("characters");
    QTest::addColumn<QList<quint16>>("codes");
    QTest::addColumn<QString>("inCodeOrder");
    QTest::addColumn<QString>("missing");

    // The input is out of code order on purpose: 中 comes first and has the highest code, D6D0, so
    // it ends up last. A is listed as missing although it is ASCII.
    QTest::newRow("GB2312") << QByteArray("GB2312") << QStringLiteral("中啊A☃阿é")
                            << QList<quint16>{0xA8A6, 0xB0A1, 0xB0A2, 0xD6D0} << QStringLiteral("é啊阿中")
                            << QStringLiteral("2 characters have no GB2312 code: A ☃");
    // One missing character also takes the singular wording.
    QTest::newRow("BIG5") << QByteArray("BIG5") << QStringLiteral("中国國")
                          << QList<quint16>{0xA4A4, 0xB0EA} << QStringLiteral("中國")
                          << QStringLiteral("1 character has no BIG5 code: 国");
    // UNICODE codes are code points, which two bytes hold only in the BMP.
    QTest::newRow("UNICODE") << QByteArray() << QStringLiteral("😀中A")
                             << QList<quint16>{0x0041, 0x4E2D} << QStringLiteral("A中")
                             << QStringLiteral("1 character has no UNICODE code: 😀");
}

// Each character's code, in code order; characters without one listed.
void TestSubset::codesOfCharacters()
{
    QFETCH(QByteArray, charset);
    QFETCH(QString, characters);
    QFETCH(QList<quint16>, codes);
    QFETCH(QString, inCodeOrder);
    QFETCH(QString, missing);
    CodeConverter converter(charset);
    QList<char32_t> given;
    // Goes through code points, not QChars: 😀 is two QChars, and its halves would be counted as
    // two characters.
    for (char32_t character : characters.toUcs4())
        given << character;
    const Subset subset = subsetOf(given, converter);
    QCOMPARE(subset.codes, codes);
    // Codes and characters run in parallel, so the characters are expected in code order too, not
    // in the order given.
    QCOMPARE(joined(subset.characters), inCodeOrder);
    // An empty charset stands for UNICODE in the table, and the message needs its name.
    QCOMPARE(missingLine(subset, charset.isEmpty() ? QStringLiteral("UNICODE") : QString::fromLatin1(charset)),
             missing);
}

void TestSubset::indexIsLittleEndian()
{
    // Two bytes a code, low byte first and nothing before or between them: 0xB0A1 is stored as A1
    // B0. The length of 6 is needed because the second byte is zero.
    QCOMPARE(indexBytes({0x0041, 0xB0A1, 0xD6D0}), QByteArray("\x41\x00\xA1\xB0\xD0\xD6", 6));
    // The suffix goes after the whole file name, so .bin stays.
    QCOMPARE(indexPath(QStringLiteral("out/ui.bin")), QStringLiteral("out/ui.bin.index"));
}

QTEST_GUILESS_MAIN(TestSubset)
#include "tst_subset.moc"
