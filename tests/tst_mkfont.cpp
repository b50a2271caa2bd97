// quorvane-mkfont: reading unifont.hex, mapping codes to characters, and
// the command-line tool run on small hand-made glyph files.

#include "fontbuilder.h"
#include "testfiles.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Glyph digits whose 32 bytes all differ, so that a byte moved anywhere
// shows, and the record they must become.
const QByteArray kWide = "0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20";
// The glyph already spans 16 dots, 4 digits (2 bytes) a row for 16 rows, so its 64 digits are the
// record as it stands.
const QByteArray kWideRecord = kWide;
// An 8-dot glyph is one byte per row, at the left of the 16-dot row.
const QByteArray kNarrow = "8182838485868788898A8B8C8D8E8F90";
// Each row byte is followed by a zero byte for the blank right half: 81 becomes 8100, and 16 such
// rows fill the same 32 bytes as a wide glyph.
const QByteArray kNarrowRecord = "8100820083008400850086008700880089008A008B008C008D008E008F009000";

// Records are compared as text so that a failed QCOMPARE prints readable digits. toHex() gives
// lower-case letters, hence toUpper() to match the constants above.
QByteArray recordHex(const GlyphRecord &record)
{
    return QByteArray(reinterpret_cast<const char *>(record.data()), qsizetype(record.size()))
        .toHex().toUpper();
}

// What one run of the tool left behind. The exit code stays -1 unless the process ended normally,
// and no test here expects -1, so a tool that failed to start, crashed or hung fails the caller's
// check.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built tool to its end and collects both output channels. The arguments go to the
// process as a list, without a shell, so blanks or an empty string in them arrive unchanged.
ToolRun runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUORVANE_MKFONT), arguments);
    ToolRun run;
    // waitForFinished() is false both when the tool could not be started and when a minute has
    // passed. On the early return the QProcess destructor kills a process that still runs.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

// Qt Test runs the private slots: initTestCase() first, then the tests, with a slot named X_data
// filling the table whose rows X is called with. A new test has to be a private slot too, or it is
// silently not run.
class TestMkFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void parseLine_data();
    void parseLine();
    void readSkipsMalformedLinesAndKeepsFirstGlyph();

    void convertCode_data();
    void convertCode();
    void converterRecoversFromBadCodes();

    void buildsFontFile_data();
    void buildsFontFile();
    void refusesBadInvocation_data();
    void refusesBadInvocation();
    void help();

private:
    // Shared by all the tests and removed with the object. one.hex and noglyphs.hex are written
    // once in initTestCase(), so a test must not overwrite them; glyphs.hex, font.bin and out.bin
    // are renewed or removed row by row.
    QTemporaryDir m_dir;
};

// A failure here makes Qt Test skip the remaining tests, so a tool that was not built is reported
// once and not as a failure in each row that runs it.
void TestMkFont::initTestCase()
{
    // QUORVANE_MKFONT has to be defined by the build as a plain string literal: it is pasted into
    // QStringLiteral here and joined to the message text below.
    QVERIFY2(QFile::exists(QStringLiteral(QUORVANE_MKFONT)),
             "quorvane-mkfont is not built: " QUORVANE_MKFONT);
    QVERIFY(m_dir.isValid());
    // Three lines that fail in different ways, the last with a good code but bad digits, so the
    // file is readable yet yields no glyph.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("noglyphs.hex")),
                      "# not a glyph\nhello world\n0041:XYZ\n"));
    // A sound input for the rows of refusesBadInvocation(), so that a refusal there comes from the
    // argument under test and not from the glyph file.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("one.hex")), "4E00:" + kWide + "\n"));
}

void TestMkFont::parseLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QByteArray>("record");

    // Accepted lines: codes of four, five and six digits up to 10FFFF, digits in either case, and
    // white space after the digits.
    QTest::newRow("16 wide") << "554A:" + kWide << true << 0x554Au << kWideRecord;
    QTest::newRow("8 wide, at the left") << "0041:" + kNarrow << true << 0x41u << kNarrowRecord;
    QTest::newRow("lower-case digits") << "554a:" + kWide.toLower() << true << 0x554Au << kWideRecord;
    QTest::newRow("CRLF") << "0041:" + kNarrow + "\r\n" << true << 0x41u << kNarrowRecord;
    QTest::newRow("trailing blanks") << "0041:" + kNarrow + " \t\n" << true << 0x41u << kNarrowRecord;
    QTest::newRow("five-digit code point") << "1F600:" + kWide << true << 0x1F600u << kWideRecord;
    QTest::newRow("last code point") << "10FFFF:" + kNarrow << true << 0x10FFFFu << kNarrowRecord;

    const QByteArray none;
    // Refused lines. Their code point and record are fillers, since parseLine() returns before
    // comparing them.
    QTest::newRow("beyond Unicode") << "110000:" + kNarrow << false << 0u << none;
    QTest::newRow("three-digit code") << "041:" + kNarrow << false << 0u << none;
    // The value would be a valid 0x41; the length of seven digits alone rules it out.
    QTest::newRow("seven-digit code") << "0000041:" + kNarrow << false << 0u << none;
    QTest::newRow("non-hex code") << "00G1:" + kNarrow << false << 0u << none;
    QTest::newRow("leading blank") << " 0041:" + kNarrow << false << 0u << none;
    QTest::newRow("no colon") << "0041" + kNarrow << false << 0u << none;
    QTest::newRow("second colon") << "0041:" + kNarrow.left(16) + ":" + kNarrow.mid(16)
                                  << false << 0u << none;
    QTest::newRow("empty line") << QByteArray() << false << 0u << none;
    QTest::newRow("no digits") << QByteArray("0041:") << false << 0u << none;
    // The lengths around the two accepted ones, 32 and 64 digits, and 48, which is a whole number
    // of bytes but neither size.
    QTest::newRow("31 digits") << "0041:" + kNarrow.left(31) << false << 0u << none;
    QTest::newRow("33 digits") << "0041:" + kNarrow + "0" << false << 0u << none;
    QTest::newRow("48 digits (a 12-wide glyph)") << "0041:" + kWide.left(48) << false << 0u << none;
    QTest::newRow("65 digits") << "554A:" + kWide + "0" << false << 0u << none;
    // 63 digits and a G make 64 characters, so a check of the length alone would let this line
    // through.
    QTest::newRow("non-hex digit at the end") << "554A:" + kWide.left(63) + "G" << false << 0u << none;
    // The blank takes the place of one digit, 32 + 1 + 31 = 64, which again keeps the length
    // right.
    QTest::newRow("blank inside digits") << "554A:" + kWide.left(32) + " " + kWide.mid(33)
                                         << false << 0u << none;
    QTest::newRow("comment") << QByteArray("# 0041:" + kNarrow) << false << 0u << none;
}

void TestMkFont::parseLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(uint, codePoint);
    QFETCH(QByteArray, record);

    const std::optional<UnifontLine> parsed = parseUnifontLine(line);
    QCOMPARE(parsed.has_value(), valid);
    // An empty optional must not be dereferenced, so the refused rows end here.
    if (!valid)
        return;
    QCOMPARE(parsed->codePoint, codePoint);
    QCOMPARE(recordHex(parsed->record), record);
}

void TestMkFont::readSkipsMalformedLinesAndKeepsFirstGlyph()
{
    QByteArray text = "0041:" + kNarrow + "\n"
                      "\n"
                      "0042:zz\n"
                      "0041:" + kWide + "\n"            // a second 0041: ignored
                      "# comment\r\n"
                      "   \n"
                      "554A:" + kWide;                  // no final newline
    // QBuffer reads from `text` itself through the pointer, so `text` has to outlive it.
    QBuffer buffer(&text);
    QVERIFY(buffer.open(QIODevice::ReadOnly));

    const UnifontFile file = readUnifont(buffer);
    QCOMPARE(file.glyphs.size(), 2);
    // The empty line, the line of blanks and the repeated 0041 are not counted as skipped.
    QCOMPARE(file.skippedLines, 2);  // "0042:zz" and the comment
    QVERIFY(file.glyphs.contains(0x41));
    // Had the later 0041 line won, this would be the wide record.
    QCOMPARE(recordHex(file.glyphs.value(0x41)), kNarrowRecord);
    QVERIFY(file.glyphs.contains(0x554A));
    QCOMPARE(recordHex(file.glyphs.value(0x554A)), kWideRecord);
}

void TestMkFont::convertCode_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("trail");
    QTest::addColumn<int>("codePoint");  // -1: no character

    // Without a charset the two bytes are the code point, lead byte high: 0x55 * 256 + 0x4A =
    // 0x554A. The rows around D800 to DFFF pin both ends of the surrogate range, which holds no
    // characters.
    QTest::newRow("code point") << QByteArray() << 0x55 << 0x4A << 0x554A;
    QTest::newRow("code point 0000") << QByteArray() << 0x00 << 0x00 << 0x0000;
    QTest::newRow("code point FFFF") << QByteArray() << 0xFF << 0xFF << 0xFFFF;
    QTest::newRow("first surrogate") << QByteArray() << 0xD8 << 0x00 << -1;
    QTest::newRow("last surrogate") << QByteArray() << 0xDF << 0xFF << -1;
    QTest::newRow("after the surrogates") << QByteArray() << 0xE0 << 0x00 << 0xE000;

    QTest::newRow("GB2312 B0A1") << QByteArray("GB2312") << 0xB0 << 0xA1 << 0x554A;
    QTest::newRow("GB2312 A2A1, unassigned") << QByteArray("GB2312") << 0xA2 << 0xA1 << -1;
    QTest::newRow("GBK A1A4, a Latin-1 dot") << QByteArray("GBK") << 0xA1 << 0xA4 << 0x00B7;
    // Both bytes are valid by themselves but make two characters, and a code must give exactly
    // one. The two kana of SHIFT_JIS A1A2 below are the same case.
    QTest::newRow("GBK 4142, two ASCII letters") << QByteArray("GBK") << 0x41 << 0x42 << -1;
    QTest::newRow("BIG5 A3E1, euro") << QByteArray("BIG5") << 0xA3 << 0xE1 << 0x20AC;
    QTest::newRow("SHIFT_JIS 889F") << QByteArray("SHIFT_JIS") << 0x88 << 0x9F << 0x4E9C;
    QTest::newRow("SHIFT_JIS 817F, bad trail") << QByteArray("SHIFT_JIS") << 0x81 << 0x7F << -1;
    QTest::newRow("SHIFT_JIS A1A2, two kana") << QByteArray("SHIFT_JIS") << 0xA1 << 0xA2 << -1;
    // This row and the next use the same bytes: the charset name decides whether 8740 is a
    // character, so the two names are not interchangeable.
    QTest::newRow("SHIFT_JIS 8740, a CP932 addition") << QByteArray("SHIFT_JIS") << 0x87 << 0x40 << -1;
    QTest::newRow("CP932 8740") << QByteArray("CP932") << 0x87 << 0x40 << 0x2460;
}

void TestMkFont::convertCode()
{
    QFETCH(QByteArray, charset);
    QFETCH(int, lead);
    QFETCH(int, trail);
    QFETCH(int, codePoint);

    CodeConverter converter(charset);
    QVERIFY(converter.isValid());
    const std::optional<quint32> converted = converter.toCodePoint(lead, trail);
    // Code point 0 is a valid result, so the test for "no character" is a negative number here and
    // an empty optional in the converter, not zero.
    QCOMPARE(converted.has_value(), codePoint >= 0);
    if (codePoint >= 0)
        QCOMPARE(*converted, quint32(codePoint));
}

void TestMkFont::converterRecoversFromBadCodes()
{
    // One converter serves a whole font; a code that iconv refuses midway
    // must not spoil the codes after it.
    CodeConverter converter("GB2312");
    QVERIFY(converter.isValid());
    // A good code stands before, between and after the two bad ones, so anything a refused code
    // left in the converter would show in the next result.
    QCOMPARE(converter.toCodePoint(0xB0, 0xA1), std::optional<quint32>(0x554A));
    QCOMPARE(converter.toCodePoint(0xB0, 0x20), std::nullopt);  // lead, then ASCII
    QCOMPARE(converter.toCodePoint(0xB0, 0xA2), std::optional<quint32>(0x963F));
    QCOMPARE(converter.toCodePoint(0xA2, 0xA1), std::nullopt);  // unassigned
    QCOMPARE(converter.toCodePoint(0xB0, 0xA1), std::optional<quint32>(0x554A));

    // An unknown charset is reported through isValid(), which callers have to ask before
    // converting.
    QVERIFY(!CodeConverter("NO-SUCH-CHARSET").isValid());
}

void TestMkFont::buildsFontFile_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("unifont");
    QTest::addColumn<int>("records");     // file length in 32-byte records
    QTest::addColumn<int>("drawnRecord"); // -1: the whole file stays blank
    QTest::addColumn<QByteArray>("drawn");

    // The malformed 554A line comes before the good one, so it must not count as the first glyph
    // for that character.
    const QByteArray junk = "# comment\n554A:00\nnot a glyph\n";
    // 87 lead bytes of 94 trail bytes each, from A1A1: (0xB0 - 0xA1) * 94 + (0xA1 - 0xA1) = 15 *
    // 94 = 1410.
    QTest::newRow("GB2312 B0A1 is record 1410")
        << "GB2312" << junk + "554A:" + kWide + "\n" << 87 * 94 << 1410 << kWideRecord;
    // Leads start at 81 and trails at 40 with 7F left out: 32 * 190 = 6080, plus 0xA4 - 0x40 - 1 =
    // 99, gives 6179.
    QTest::newRow("GBK A1A4, 8 wide")
        << "GBK" << "00B7:" + kNarrow + "\n" << 126 * 190 << 6179 << kNarrowRecord;
    // Leads start at A1 and trails at 40: (0xA4 - 0xA1) * 157 + 0 = 471.
    QTest::newRow("BIG5 A440")
        << "BIG5" << "4E00:" + kWide + "\n" << 89 * 157 << 471 << kWideRecord;
    // The leads 81 to 9F give 31 rows and E0 starts the second band, so EA is row 31 + 10 = 41.
    // Trails skip 7F, so A4 is column 99: 41 * 188 + 99 = 7807.
    QTest::newRow("SJIS EAA4, second lead band")
        << "SJIS" << "7199:" + kWide + "\n" << 60 * 188 << 7807 << kWideRecord;
    QTest::newRow("UNICODE 0041, 8 wide")
        << "UNICODE" << "0041:" + kNarrow + "\n" << 65536 << 0x41 << kNarrowRecord;
    QTest::newRow("lower-case encoding name")
        << "big5" << "4E00:" + kWide + "\n" << 89 * 157 << 471 << kWideRecord;
    // The valid 0041 line is needed: without a glyph line the tool would exit with 1. GB2312 has
    // no two-byte code for that character, so the file still stays blank.
    QTest::newRow("malformed line is not drawn")
        << "GB2312" << "554A:" + kWide.left(62) + "\n0041:" + kNarrow + "\n"
        << 87 * 94 << -1 << QByteArray();
    QTest::newRow("surrogate has no character")
        << "UNICODE" << "D800:" + kWide + "\n" << 65536 << -1 << QByteArray();
}

void TestMkFont::buildsFontFile()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, unifont);
    QFETCH(int, records);
    QFETCH(int, drawnRecord);
    QFETCH(QByteArray, drawn);

    const QString input = m_dir.filePath(QStringLiteral("glyphs.hex"));
    const QString output = m_dir.filePath(QStringLiteral("font.bin"));
    // Without this, a font left by the row before could be taken for the output of this run.
    QFile::remove(output);
    QVERIFY(writeFile(input, unifont));

    const ToolRun run = runTool({QStringLiteral("--encoding"), encoding,
                                 QStringLiteral("--unifont"), input,
                                 QStringLiteral("--output"), output});
    QVERIFY2(run.exitCode == 0, run.err.constData());

    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray font = file.readAll();

    // Everything blank except the one drawn record.
    QByteArray expected(qsizetype(records) * 32, '\0');
    if (drawnRecord >= 0)
        expected.replace(qsizetype(drawnRecord) * 32, 32, QByteArray::fromHex(drawn));
    // Has to come before the search below: with equal sizes, two unequal arrays differ at some
    // index inside both, so the loop stops before the end.
    QCOMPARE(font.size(), expected.size());
    if (font != expected) {
        qsizetype at = 0;
        while (font.at(at) == expected.at(at))
            ++at;
        // Byte 45123, for example, is reported as record 1410, byte 3, which can be set against
        // the record numbers in the table.
        QFAIL(qPrintable(QStringLiteral("first difference in record %1 (byte %2)")
                             .arg(at / 32).arg(at % 32)));
    }
}

void TestMkFont::refusesBadInvocation_data()
{
    QTest::addColumn<QStringList>("arguments");  // @ stands for the test's directory
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");       // part of the error on stderr

    const QString good = QStringLiteral("@/one.hex");
    const QString out = QStringLiteral("@/out.bin");
    // Exit code 2 stands for a command line that is wrong in itself, 1 for a correct one whose
    // files cannot be read, used or written.
    QTest::newRow("unknown encoding")
        << QStringList{"--encoding", "KOI8-R", "--unifont", good, "--output", out}
        << 2 << "unknown encoding \"KOI8-R\"";
    QTest::newRow("empty encoding")
        << QStringList{"--encoding", "", "--unifont", good, "--output", out}
        << 2 << "unknown encoding";
    QTest::newRow("no encoding")
        << QStringList{"--unifont", good, "--output", out} << 2 << "--encoding";
    QTest::newRow("no output")
        << QStringList{"--encoding", "GBK", "--unifont", good} << 2 << "--output";
    QTest::newRow("stray argument")
        << QStringList{"--encoding", "GBK", "--unifont", good, "--output", out, "extra"}
        << 2 << "\"extra\"";
    QTest::newRow("unknown charset")
        << QStringList{"--encoding", "SJIS", "--charset", "NO-SUCH-CHARSET",
                       "--unifont", good, "--output", out}
        << 2 << "NO-SUCH-CHARSET";
    QTest::newRow("charset with UNICODE")
        << QStringList{"--encoding", "UNICODE", "--charset", "GBK", "--unifont", good, "--output", out}
        << 2 << "--charset";
    QTest::newRow("missing input")
        << QStringList{"--encoding", "GBK", "--unifont", "@/missing.hex", "--output", out}
        << 1 << "/missing.hex";
    QTest::newRow("input is a directory")
        << QStringList{"--encoding", "GBK", "--unifont", "@", "--output", out}
        << 1 << "cannot read";
    QTest::newRow("input holds no glyphs")
        << QStringList{"--encoding", "GBK", "--unifont", "@/noglyphs.hex", "--output", out}
        << 1 << "no glyph lines";
    QTest::newRow("output directory missing")
        << QStringList{"--encoding", "GBK", "--unifont", good, "--output", "@/no/dir/out.bin"}
        << 1 << "cannot write";
}

void TestMkFont::refusesBadInvocation()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // QFETCH made a local copy, so the table row keeps its @. A lone "@" becomes the directory
    // itself, which the row with a directory as input relies on.
    for (QString &argument : arguments) {
        if (argument.startsWith(QLatin1Char('@')))
            argument.replace(0, 1, m_dir.path());
    }
    const QString output = m_dir.filePath(QStringLiteral("out.bin"));
    // Clears what an earlier run may have left, so that the last check speaks for this run.
    QFile::remove(output);

    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(err.startsWith(QLatin1String("quorvane-mkfont: ")), qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    // A refusal goes to stderr alone, so a script that reads stdout gets nothing from it.
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(output));
}

void TestMkFont::help()
{
    const ToolRun run = runTool({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    // Help is asked for, so it belongs on stdout with exit code 0. The option's own name is the
    // failure message, which tells which one is absent.
    for (const char *option : {"--encoding", "--unifont", "--output", "GB2312", "UNICODE"})
        QVERIFY2(run.out.contains(option), option);
}

// Runs with a QCoreApplication, so no display is needed. The class is declared in this .cpp, which
// is why its moc output has to be included below.
QTEST_GUILESS_MAIN(TestMkFont)
#include "tst_mkfont.moc"
