// quorvane-font where: a character's codes in every table against two
// independent converters (glibc's iconv and Python's codecs) for every code
// of each encoding, the record and offset rule on the README's example,
// the reverse look-up of records and bytes in each scan, and what it
// refuses.

#include "commands/where.h"
#include "model/charactercodes.h"
#include "model/codeorder.h"

#include "encodings.h"

#include "fontfixtures.h"
#include "fonttool.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads codes (4 hex digits a line) on stdin and prints, for each, the
// character glibc's iconv gives it in table argv[1] and the one Python's
// codec argv[2] gives ("-": none, or more than one character).
const char *const kConverters = R"PY(
import ctypes, sys
libc = ctypes.CDLL(None)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
pointer = ctypes.POINTER(ctypes.c_char_p)
size = ctypes.POINTER(ctypes.c_size_t)
libc.iconv.argtypes = [ctypes.c_void_p, pointer, size, pointer, size]
libc.iconv.restype = ctypes.c_size_t
cd = libc.iconv_open(b"UTF-32LE", sys.argv[1].encode())
if cd == ctypes.c_void_p(-1).value:
    sys.exit("glibc has no table " + sys.argv[1])
def glibc(data):
    libc.iconv(cd, None, None, None, None)
    source = ctypes.create_string_buffer(data, len(data))
    target = ctypes.create_string_buffer(16)
    inp, inleft = ctypes.c_char_p(ctypes.addressof(source)), ctypes.c_size_t(len(data))
    outp, outleft = ctypes.c_char_p(ctypes.addressof(target)), ctypes.c_size_t(16)
    failed = libc.iconv(cd, ctypes.byref(inp), ctypes.byref(inleft), ctypes.byref(outp), ctypes.byref(outleft)) == ctypes.c_size_t(-1).value
    libc.iconv(cd, None, None, ctypes.byref(outp), ctypes.byref(outleft))
    if failed or inleft.value or 16 - outleft.value != 4:
        return "-"
    return "%X" % int.from_bytes(target.raw[:4], "little")
def python(data):
    try:
        text = data.decode(sys.argv[2])
    except UnicodeDecodeError:
        return "-"
    return "%X" % ord(text) if len(text) == 1 else "-"
for line in sys.stdin:
    data = bytes.fromhex(line.strip())
    print(line.strip(), glibc(data), python(data))
)PY";

// What the two outside converters make of one code. An empty value means the converter has no
// character for it, or more than one.
struct Answers
{
    std::optional<char32_t> glibc;
    std::optional<char32_t> python;
};

// "554A" becomes U+554A and "-" becomes no answer. Text that is not hex would come out as U+0000,
// not as no answer, since toUInt() gives 0 on failure.
std::optional<char32_t> answerOf(const QByteArray &text)
{
    return text == "-" ? std::nullopt : std::optional<char32_t>(text.toUInt(nullptr, 16));
}

// Both converters' answers for every code of `order`, by code.
QHash<quint16, Answers> converterAnswers(const CodeOrder &order, const QByteArray &table, const QByteArray &codec)
{
    // All codes go to one Python process, a line each; starting an interpreter for each code would
    // take far too long.
    QByteArray input;
    for (quint16 code : order.codes())
        input += codeText(code).toLatin1() + '\n';
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kConverters),
                                             QString::fromLatin1(table), QString::fromLatin1(codec)});
    QHash<quint16, Answers> answers;
    // Here and below, a Python that is missing, too slow or failing gives an empty hash. The
    // caller compares the number of answers with the number of codes, so this ends as a failed
    // test and not as a skipped one.
    if (!python.waitForStarted())
        return answers;
    python.write(input);
    // The script reads until the end of its input; with the channel left open it would wait for
    // more and run into the timeout.
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return answers;
    for (const QByteArray &line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // A full line has three fields, such as "B0A1 554A 554A". The empty piece after the last
        // line end has one and is passed over.
        if (fields.size() == 3)
            answers.insert(quint16(fields.at(0).toUInt(nullptr, 16)), {answerOf(fields.at(1)), answerOf(fields.at(2))});
    }
    return answers;
}

} // namespace

// Tests the command at two levels. everyCodeAgainstTwoConverters() and zonePositions() call the
// library's tables directly, because thousands of codes are too many for a process each; shows(),
// json() and refuses() run the tool and read its output. Those three use the fonts that
// initTestCase() writes into the temporary directory, named with an @ in the arguments. Offsets
// expected in the rows follow one rule: header + record * bytes per record + byte within the
// record.
class TestWhere : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyCodeAgainstTwoConverters_data();
    void everyCodeAgainstTwoConverters();
    void zonePositions_data();
    void zonePositions();
    void shows_data();
    void shows();
    void json();
    void refuses_data();
    void refuses();

private:
    // Deleted with its fonts when the test object is destroyed.
    QTemporaryDir m_dir;
};

// gb.bin: GB2312 at 8 x 4 (8178 records of 4 bytes) with an arrow at B0A1,
// record 1410; short.bin: its first 1000 records only; columns.bin: two
// records of 12 x 10 in columns (2 bytes a column).
void TestWhere::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // 8178 records of 4 bytes are 32712 bytes, a size that refuses_data() counts on.
    const QByteArray gb = gb2312ArrowFont();
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("gb.bin")), gb));
    // Record 1410 starts at byte 5640, well past these 4000 bytes: the code is valid, but its
    // glyph is not in the file.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("short.bin")), gb.left(4000)));
    // The 64 bytes in front move every record, so 啊 is at 64 + 5640 = 5704 here.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("header.bin")), QByteArray(64, 'H') + gb));
    // A record is 12 columns of 2 bytes, 24 in all. Read as rows the same cell takes 10 * 2 = 20,
    // and the offset rows of shows_data() use the file both ways.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("columns.bin")), makeFont(RecordLayout{12, 10, Scan::Columns}, 2, {})));
}

// One encoding can have several tables that differ in some codes, so each table gets a row, paired
// with the codec of the same name in Python.
void TestWhere::everyCodeAgainstTwoConverters_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("codec");  // Python's name for the same table

    QTest::newRow("GB2312") << "GB2312" << QByteArray("GB2312") << QByteArray("gb2312");
    QTest::newRow("GBK") << "GBK" << QByteArray("GBK") << QByteArray("gbk");
    QTest::newRow("GBK, GB18030's table") << "GBK" << QByteArray("GB18030") << QByteArray("gb18030");
    QTest::newRow("BIG5") << "BIG5" << QByteArray("BIG5") << QByteArray("big5");
    QTest::newRow("BIG5, the Hong Kong table") << "BIG5" << QByteArray("BIG5-HKSCS") << QByteArray("big5hkscs");
    QTest::newRow("SJIS, JIS X 0208") << "SJIS" << QByteArray("SHIFT_JIS") << QByteArray("shift_jis");
    QTest::newRow("SJIS, Windows' CP932") << "SJIS" << QByteArray("CP932") << QByteArray("cp932");
}

// For every code: what the table gives is glibc's answer, and a character
// of it finds the code again. Where Python's codec reads a code as another
// character, the user must see that the tables disagree there: the code's
// tables do not all give one answer. (Where Python has no character at all,
// as for BIG5's F9D6-F9FE, there is nothing to contradict.)
void TestWhere::everyCodeAgainstTwoConverters()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, codec);
    const Encoding *found = findEncoding(encoding);
    QVERIFY(found);
    // The lists from charactersOf() and codesOf() hold one answer a table, in the order of
    // tablesOf(), so this index picks the same table in both. It has to be checked before use,
    // since -1 is no valid position.
    const qsizetype tableIndex = tablesOf(*found).indexOf(table);
    QVERIFY2(tableIndex >= 0, "the encoding does not list the table");
    const CodeOrder order = CodeOrder::ofEncoding(*found);
    const QHash<quint16, Answers> answers = converterAnswers(order, table, codec);
    // Catches a converter that failed, which gives 0 answers, as well as a line lost on the way.
    QCOMPARE(answers.size(), qsizetype(order.codes().size()));

    CodeTables tables;
    int characters = 0;
    int disagreements = 0;
    for (quint16 code : order.codes()) {
        const Answers expected = answers.value(code);
        const QList<TableCharacter> given = tables.charactersOf(*found, code);
        // Both sides are optionals, so a code that glibc leaves without a character must have none
        // here either.
        QVERIFY2(given.at(tableIndex).answer == expected.glibc, qPrintable(codeText(code)));
        if (expected.glibc) {
            ++characters;
            // The code found need not be the one started from: CP932 has some characters at two or
            // more codes. What counts is that it reads back as the same character in the same
            // table.
            const std::optional<quint16> back = tables.codesOf(*found, *expected.glibc).at(tableIndex).answer;
            QVERIFY2(back && tables.charactersOf(*found, *back).at(tableIndex).answer == expected.glibc, qPrintable(codeText(code)));
        }
        // A code that glibc leaves empty and Python fills counts as a disagreement too, since an
        // empty optional differs from a filled one.
        if (expected.python && expected.python != expected.glibc) {
            ++disagreements;
            // groupAnswers() puts tables with the same answer together, so more than one group
            // means the user sees a difference. 8160 is such a code: U+301C in SHIFT_JIS, U+FF5E
            // in CP932.
            QVERIFY2(groupAnswers(given).size() > 1, qPrintable(codeText(code) + QStringLiteral(": Python reads U+%1, and where shows no disagreement").arg(uint(*expected.python), 4, 16)));
        }
    }
    // If neither side had a character for any code, all comparisons above would pass; this count
    // rules that out.
    QVERIFY(characters > 6000);  // the table was read, not an empty one
    qInfo("%d codes with a character, %d read otherwise by Python", characters, disagreements);
}

void TestWhere::zonePositions_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("zone");  // 0: none
    QTest::addColumn<int>("position");

    // In GB2312 both numbers are the byte less A0: B0A1 is 16 and 1, F7FE is 87 and 94.
    QTest::newRow("GB2312 first") << "GB2312" << 0xA1A1 << 1 << 1;
    QTest::newRow("GB2312 啊") << "GB2312" << 0xB0A1 << 16 << 1;
    QTest::newRow("GB2312 last") << "GB2312" << 0xF7FE << 87 << 94;
    // In SJIS a lead byte covers two zones. 88 is 7 past 81, so it has zones 15 and 16, and a
    // trail byte from 9F on belongs to the second: 9F is position 1 of zone 16.
    QTest::newRow("SJIS 亜, odd row") << "SJIS" << 0x889F << 16 << 1;
    // Trail bytes of the first zone begin at 40, so 60 is position 0x60 - 0x40 + 1 = 33.
    QTest::newRow("SJIS wave dash") << "SJIS" << 0x8160 << 1 << 33;
    QTest::newRow("SJIS 晴, even row") << "SJIS" << 0x90B0 << 32 << 18;
    // 7F is not used as a trail byte, so from 80 on the position is one lower: 0x80 - 0x40 = 64,
    // not 65.
    QTest::newRow("SJIS after the gap in trail bytes") << "SJIS" << 0x8180 << 1 << 64;
    // Lead bytes 81 to 9F make 31 pairs, zones 1 to 62, and E0 carries on with 63.
    QTest::newRow("SJIS second band of lead bytes") << "SJIS" << 0xE040 << 63 << 1;
    // E0 to EF reach zone 94, the last of JIS X 0208; FA lies beyond it and has no zone.
    QTest::newRow("SJIS IBM rows, past JIS X 0208") << "SJIS" << 0xFA40 << 0 << 0;
    QTest::newRow("GBK has no zones") << "GBK" << 0xB0A1 << 0 << 0;
    QTest::newRow("BIG5 has no zones") << "BIG5" << 0xA440 << 0 << 0;
    QTest::newRow("UNICODE has no zones") << "UNICODE" << 0x554A << 0 << 0;
}

void TestWhere::zonePositions()
{
    QFETCH(QString, encoding);
    QFETCH(int, code);
    QFETCH(int, zone);
    QFETCH(int, position);
    const std::optional<ZonePosition> found = zonePositionOf(*findEncoding(encoding), quint16(code));
    // Whether there is a zone at all is compared first, so a missing one fails here and the values
    // below are read only when present.
    QCOMPARE(found.has_value(), zone != 0);
    if (found) {
        QCOMPARE(found->zone, zone);
        QCOMPARE(found->position, position);
    }
}

void TestWhere::shows_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // The code lines of 啊, which several rows share. Where the tables of an encoding agree, a
    // single code is printed; where they differ, as for € below, each code is followed by its
    // table's name.
    const QString ah = QString::fromUtf8("啊 U+554A\n"
                                         "  GB2312   B0A1  zone 16 position 01\n"
                                         "  GBK      B0A1\n"
                                         "  BIG5     B0DA\n"
                                         "  SJIS     none\n"
                                         "  UNICODE  554A\n");
    QTest::newRow("a character, no font") << QStringList{QString::fromUtf8("啊")} << ah;
    // With no file and no size the cell is 16 x 16, 32 bytes a record: 1410 * 32 = 45120. Nothing
    // is said about being in the file, as there is none.
    QTest::newRow("the README's example: GB2312 at 16 x 16")
        << QStringList{QString::fromUtf8("啊"), "--encoding", "GB2312"}
        << ah + "  GB2312 font, 16x16 rows msb ink-1: record 1410, byte 45120\n";
    // 1410 * 4 = 5640. The encoding is given in lower case and must be accepted and printed as
    // GB2312.
    QTest::newRow("by code point, in a file")
        << QStringList{"--unicode", "U+554A", "-f", "@/gb.bin", "-e", "gb2312", "--width", "8", "--height", "4"}
        << ah + "  gb.bin: record 1410, byte 5640: in the file\n";
    QTest::newRow("by code, after a header")
        << QStringList{"--code", "B0A1", "-f", "@/header.bin", "--header", "64", "-e", "GB2312", "--width", "8", "--height", "4"}
        << QString::fromUtf8("B0A1 GB2312: ") + ah + "  header.bin: record 1410, byte 5704: in the file\n";
    // Still a success with exit code 0: the place is worked out, and the line says that the file
    // ends before it.
    QTest::newRow("a file too short to hold it")
        << QStringList{QString::fromUtf8("啊"), "-f", "@/short.bin", "-e", "GB2312", "--width", "8", "--height", "4"}
        << ah + "  short.bin: record 1410, byte 5640: past the end of the file (4000 bytes)\n";
    QTest::newRow("no code in the font's encoding")
        << QStringList{QString::fromUtf8("€"), "-e", "GB2312"}
        << QString::fromUtf8("€ U+20AC\n  GB2312   none\n  GBK      none (GBK), A2E3 (GB18030)\n  BIG5     A3E1 (BIG5), none (BIG5-HKSCS)\n"
                             "  SJIS     none\n  UNICODE  20AC\n  GB2312 font, 16x16 rows msb ink-1: no GB2312 code, so no record\n");
    // One code, two characters, so there are two blocks. Both name record 32, because the place
    // depends on the code: zone 1, position 33 is index 32, and 32 * 32 = 1024.
    QTest::newRow("a code the SJIS tables read as two characters")
        << QStringList{"--code", "8160", "-e", "SJIS"}
        << QString::fromUtf8("8160 SJIS (SHIFT_JIS): 〜 U+301C\n"
                             "  GB2312   none\n  GBK      none\n  BIG5     none\n  SJIS     8160  zone 01 position 33\n  UNICODE  301C\n"
                             "  SJIS font, 16x16 rows msb ink-1: record 32, byte 1024\n"
                             "8160 SJIS (CP932): ～ U+FF5E\n"
                             "  GB2312   A1AB  zone 01 position 11\n  GBK      A1AB\n  BIG5     A1E3 (BIG5), none (BIG5-HKSCS)\n"
                             "  SJIS     none (SHIFT_JIS), 8160 (CP932)  zone 01 position 33\n  UNICODE  FF5E\n"
                             "  SJIS font, 16x16 rows msb ink-1: record 32, byte 1024\n");
    QTest::newRow("record to code")
        << QStringList{"-f", "@/gb.bin", "-e", "GB2312", "--width", "8", "--height", "4", "--record", "1410"}
        << "record 1410, byte 5640: in the file\n" + QString::fromUtf8("B0A1 GB2312: ") + ah
               + "  gb.bin: record 1410, byte 5640: in the file\n";
    // 5641 = 1410 * 4 + 1, and with one byte a row, byte 1 is row 1. No encoding is given, so no
    // code is printed.
    QTest::newRow("offset in rows")
        << QStringList{"-f", "@/gb.bin", "--width", "8", "--height", "4", "--offset", "5641"}
        << "offset 5641: record 1410, its byte 1 of 4: row 1, dots 0-7\n";
    // 27 = 24 + 3. Byte 3 is the second of column 1 and would cover rows 8 to 15, but the cell
    // ends at row 9.
    QTest::newRow("offset in columns, after the first byte of a column")
        << QStringList{"-f", "@/columns.bin", "--width", "12", "--height", "10", "--scan", "columns", "--offset", "27"}
        << "offset 27: record 1, its byte 3 of 24: column 1, rows 8-9\n";
    // The same file read as rows: byte 3 is the second of row 1, and its dots stop at 11 because
    // the cell is 12 wide.
    QTest::newRow("offset of a row's last byte, 4 dots of 8")
        << QStringList{"-f", "@/columns.bin", "--width", "12", "--height", "10", "--offset", "3"}
        << "offset 3: record 0, its byte 3 of 20: row 1, dots 8-11\n";
    // 9000 * 32 = 288000. Without a file there is no end to run past, so this is an answer;
    // refuses_data() has the case with a file, which is an error.
    QTest::newRow("record past the codes of the order")
        << QStringList{"-e", "GB2312", "--record", "9000"}
        << "record 9000, byte 288000\npast the last GB2312 code (8178 records)\n";
}

void TestWhere::shows()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const ToolRun run = runFontTool(QStringList{"where"} + inDirectory(arguments, m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The whole output is compared, so spacing and the order of lines are fixed as well.
    QCOMPARE(QString::fromUtf8(run.out), expected);
    QVERIFY(run.err.isEmpty());
}

// The README's example as a script reads it.
void TestWhere::json()
{
    // short.bin is used so that the record lies outside the file and inFile has to be false.
    const ToolRun run = runFontTool(inDirectory({"where", QString::fromUtf8("啊"), "--json", "-e", "GB2312", "-f", "@/short.bin",
                                                 "--width", "8", "--height", "4"}, m_dir.path()));
    QCOMPARE(run.exitCode, 0);
    // Output that is not valid JSON gives an empty object here, and the comparisons below then
    // fail.
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(root.value("font").toObject().value("size").toInteger(), 4000);
    const QJsonObject entry = root.value("characters").toArray().at(0).toObject();
    QCOMPARE(entry.value("codePoint").toString(), QStringLiteral("U+554A"));
    const QJsonObject gb = entry.value("codes").toObject().value("GB2312").toArray().at(0).toObject();
    QCOMPARE(gb.value("code").toString(), QStringLiteral("B0A1"));
    QCOMPARE(gb.value("zone").toInt(), 16);
    QCOMPARE(gb.value("position").toInt(), 1);
    // Entry 1 is the second SJIS table, CP932. isNull() holds for an explicit null and not for a
    // missing key, so the key has to be written even when there is no code.
    QVERIFY(entry.value("codes").toObject().value("SJIS").toArray().at(1).toObject().value("code").isNull());
    const QJsonObject place = entry.value("records").toArray().at(0).toObject();
    QCOMPARE(place.value("record").toInt(), 1410);
    QCOMPARE(place.value("offset").toInteger(), 5640);
    // The default is true, so a missing inFile fails the comparison and does not pass as false.
    QCOMPARE(place.value("inFile").toBool(true), false);
}

// Exit code 2 is for arguments that are wrong or do not go together, 1 for a request that the
// encoding or the file cannot meet. The message is a fragment that has to occur in the error line.
void TestWhere::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QStringList gb{"-f", "@/gb.bin", "-e", "GB2312", "--width", "8", "--height", "4"};
    QTest::newRow("nothing asked") << gb << 2 << "give characters, --code";
    QTest::newRow("forward and reverse") << gb + QStringList{"--record", "1", QString::fromUtf8("啊")} << 2 << "not both";
    QTest::newRow("record and offset") << gb + QStringList{"--record", "1", "--offset", "4"} << 2 << "one of --record and --offset";
    QTest::newRow("code without an encoding") << QStringList{"--code", "B0A1"} << 2 << "--code needs the --encoding";
    QTest::newRow("a font without an encoding") << QStringList{"-f", "@/gb.bin", QString::fromUtf8("啊")} << 2 << "needs its --encoding";
    // B0A0 is proper hex, but trail bytes begin at A1, so this is code 1; B0G1 in the next row
    // cannot be read at all and is code 2.
    QTest::newRow("not a code of the encoding") << gb + QStringList{"--code", "B0A0"} << 1 << "B0A0 is not a GB2312 code";
    // Named as where's, not as show's, whose reading of codes it shares.
    QTest::newRow("a code that is no hex") << gb + QStringList{"--code", "B0G1"} << 2
                                           << "quorvane-font: where: \"B0G1\" is not a code of up to four hex digits";
    // D800 is a surrogate, which stands for no character by itself, and 110000 in the next row is
    // one past the last code point, 10FFFF.
    QTest::newRow("not a code point") << QStringList{"--unicode", "D800"} << 2 << "\"D800\" is not a Unicode code point";
    QTest::newRow("code point too large") << QStringList{"--unicode", "110000"} << 2 << "\"110000\" is not a Unicode code point";
    // The file's bytes are 0 to 32711, so this is the first offset outside it.
    QTest::newRow("offset past the end") << gb + QStringList{"--offset", "32712"} << 1
                                         << "offset 32712 is past the end of " + m_dir.path() + "/gb.bin (32712 bytes)";
    // The last byte of the header; 64 would be the first byte of record 0.
    QTest::newRow("offset in the header") << gb + QStringList{"--header", "64", "--offset", "63"} << 1
                                          << "offset 63 is in the 64-byte header";
    // Records count from 0, so 8177 is the last one.
    QTest::newRow("record past the end") << gb + QStringList{"--record", "8178"} << 1 << "record 8178 is past the end of";
    // A lone @ becomes the temporary directory itself.
    QTest::newRow("a directory as the font") << QStringList{"-f", "@", "-e", "GB2312", QString::fromUtf8("啊")} << 1 << "cannot read";
}

void TestWhere::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const ToolRun run = runFontTool(QStringList{"where"} + inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, exitCode);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QLatin1String("quorvane-font: ")) && err.contains(message), qPrintable(err));
    // One line end means one line: no usage text or second message follows the error.
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    // A script that reads stdout must not find half an answer there after a refusal.
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestWhere)
#include "tst_where.moc"
