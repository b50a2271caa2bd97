// What a command's options need of each other, and what they leave to be
// filled in: the rules the command lines hand to fontkit/commands/. Every
// refusal of options that do not go together is here, once, as the user
// meets it: quorvane-font exits 2 with its one line, writes nothing and
// leaves its input as it was. (That the rules let through what goes
// together is shown by the commands' own tests, which run such lines.)

#include "commands/convert.h"
#include "commands/sheet.h"
#include "commands/show.h"
#include "encodings.h"
#include "fontfixtures.h"
#include "fonttool.h"
#include "model/toolerror.h"
#include "sources/sourceargument.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The order that the record numbers below rest on: 94 codes to a lead byte, starting at A1A1. B0
// is 15 leads after A1, so B0A1 is record 15 * 94 = 1410.
CodeOrder gb2312()
{
    return CodeOrder::ofEncoding(*findEncoding(u"GB2312"));
}

} // namespace

// The refusals are tested through whole runs of the tool, because the exit code, the printed line
// and the files left behind all count. The other tests call the functions behind the options
// directly and look at the values they fill in or return.
class TestCommandRules : public QObject
{
    Q_OBJECT

private slots:
    void refusesWhatDoesNotGoTogether_data();
    void refusesWhatDoesNotGoTogether();
    void outputCharsetFollowsInput_data();
    void outputCharsetFollowsInput();
    void picksRecords();
    void namesSources_data();
    void namesSources();
};

void TestCommandRules::refusesWhatDoesNotGoTogether_data()
{
    QTest::addColumn<QStringList>("arguments");  // "@" is a folder holding gb.bin (GB2312, 8 x 4) and u.hex
    QTest::addColumn<QString>("message");        // the whole line after "quorvane-font: "

    // Each base list is a complete command apart from what its rows add or deliberately leave out,
    // so the refusal can be put down to that one thing.
    const QStringList hex{"build", "--unifont", "@/u.hex", "-e", "GB2312", "-o", "@/out.bin"};
    QTest::newRow("--native with a .hex") << hex + QStringList{"--native"}
                                          << "build: --native needs a --font with its own code table";

    // There is no -e here, so the font is in record order; a row that needs codes adds the
    // encoding itself.
    const QStringList convert{"convert", "-i", "@/gb.bin", "--width", "8", "--height", "4", "-o", "@/out.bin"};
    const QString firstCode = QStringLiteral("convert: --first-code needs an --encoding and a code such as B0A1");
    QTest::newRow("--first-code in record order") << convert + QStringList{"--first-code", "B0A1"} << firstCode;
    // G is not a hex digit. A missing encoding and an unreadable code share one message, which
    // names both needs.
    QTest::newRow("--first-code that is no code") << convert + QStringList{"-e", "GB2312", "--first-code", "B0G1"} << firstCode;

    const QStringList sheet{"sheet", "-f", "@/gb.bin", "--width", "8", "--height", "4", "-o", "@/out.png"};
    const QStringList gbSheet = sheet + QStringList{"-e", "GB2312"};
    const QString lead = QStringLiteral("sheet: --lead needs an --encoding and a byte such as B0");
    QTest::newRow("--lead in record order") << sheet + QStringList{"--lead", "B0"} << lead;
    QTest::newRow("--lead of two bytes") << gbSheet + QStringList{"--lead", "B0A1"} << lead;
    // A0 is a well-formed byte, unlike B0A1 above, but GB2312's leads start at A1, so the message
    // is about the encoding and not about the form.
    QTest::newRow("--lead no code has") << gbSheet + QStringList{"--lead", "A0"} << "sheet: A0 is not a lead byte of GB2312";
    QTest::newRow("--from with a lead byte no code has") << gbSheet + QStringList{"--from", "A0A1"}
                                                         << "sheet: --from \"A0A1\" is not a GB2312 code";
    // The lead A1 is valid and the trail A0 is one below the first trail A1, so both halves of the
    // code have to be checked.
    QTest::newRow("--from with a trail byte no code has") << gbSheet + QStringList{"--from", "A1A0"}
                                                          << "sheet: --from \"A1A0\" is not a GB2312 code";

    const QStringList show{"show", "-f", "@/gb.bin", "--width", "8", "--height", "4"};
    const QStringList gbShow = show + QStringList{"-e", "GB2312"};
    const QString needsEncoding = QStringLiteral("show: --code and --char need an --encoding");
    QTest::newRow("show without a pick") << gbShow << "show: pick glyphs with --code, --record or --char";
    QTest::newRow("--char in record order") << show + QStringList{"--char", "啊"} << needsEncoding;
    QTest::newRow("--code in record order") << show + QStringList{"--code", "B0A1"} << needsEncoding;
    // The option may be repeated and may hold a comma-separated list. The message quotes just the
    // bad item, and the valid codes around it do not rescue the command.
    QTest::newRow("a code of five digits") << gbShow + QStringList{"--code", "B0A1", "--code", "B0A2,B0A3A"}
                                           << "show: \"B0A3A\" is not a code of up to four hex digits";
    // The item is quoted as it was typed, with the space after the comma, although spaces around a
    // valid number are accepted, as picksRecords() shows.
    QTest::newRow("a negative record") << gbShow + QStringList{"--record", "1, -3"}
                                       << "show: \" -3\" is not a record number";
}

void TestCommandRules::refusesWhatDoesNotGoTogether()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A font of the full GB2312 record count with a glyph drawn at record 1410, the place of B0A1.
    // The bytes are kept to compare with the file after the run.
    const QByteArray gb = makeFont(RecordLayout{8, 4}, kGb2312Records, {{1410, arrowGlyph()}});
    QVERIFY(writeFile(dir.filePath(QStringLiteral("gb.bin")), gb));
    // One line of a .hex font: the code point, a colon and 64 hex digits, which are 32 bytes or 16
    // x 16 dots, all of them set.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("u.hex")), "554A:" + QByteArray(64, 'F') + '\n'));
    const ToolRun run = runFontTool(inDirectory(arguments, dir.path()));
    QCOMPARE(run.exitCode, int(kExitUsage));
    // The whole of the error output is compared, so a usage text or a second line would fail the
    // row.
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("quorvane-font: ") + message + QLatin1Char('\n'));
    QVERIFY(run.out.isEmpty());
    // The list has to match exactly, so an output file, even an empty or partial one, fails the
    // row. entryList sorts by name, which gives the order written here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), (QStringList{"gb.bin", "u.hex"}));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("gb.bin"))), gb);
}

void TestCommandRules::outputCharsetFollowsInput_data()
{
    QTest::addColumn<QString>("from");        // encodings; empty: record numbers
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("fromCharset");
    QTest::addColumn<QByteArray>("toCharset");  // given
    // What toCharset must hold after completeConvertOptions().
    QTest::addColumn<QByteArray>("completed");

    QTest::newRow("same encoding: the input's") << "SJIS" << "SJIS" << QByteArray("CP932") << QByteArray() << QByteArray("CP932");
    QTest::newRow("same encoding, given") << "SJIS" << "SJIS" << QByteArray("CP932") << QByteArray("SHIFT_JIS") << QByteArray("SHIFT_JIS");
    // CP936 belongs to the input's GB2312 and is not carried over to GBK; the output's charset
    // stays empty.
    QTest::newRow("another encoding: its own") << "GB2312" << "GBK" << QByteArray("CP936") << QByteArray() << QByteArray();
    // Two orders by record number count as the same, so the input's charset is carried over here
    // too.
    QTest::newRow("record numbers") << "" << "" << QByteArray("CP437") << QByteArray() << QByteArray("CP437");
}

void TestCommandRules::outputCharsetFollowsInput()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QByteArray, fromCharset);
    QFETCH(QByteArray, toCharset);
    QFETCH(QByteArray, completed);
    const auto order = [](const QString &name) {
        return name.isEmpty() ? CodeOrder::byRecordNumber() : CodeOrder::ofEncoding(*findEncoding(name));
    };
    ConvertOptions options;
    options.fromOrder = order(from);
    options.toOrder = order(to);
    options.fromCharset = fromCharset;
    options.toCharset = toCharset;
    completeConvertOptions(options);
    QCOMPARE(options.toCharset, completed);
    // Completing the options fills in the output side alone; the input's charset must come through
    // unchanged.
    QCOMPARE(options.fromCharset, fromCharset);
}

// --lead B0 is GB2312's 94 codes from B0A1, record 1410, unless a count
// says fewer; --from B0A1 is the same record; --first-code keeps its code.
void TestCommandRules::picksRecords()
{
    SheetOptions lead;
    lead.order = gb2312();
    // No count is set yet, so the lead byte supplies both the first record and the count of 94.
    pickLead(lead, QStringLiteral("B0"));
    QCOMPARE(lead.first, 1410);
    QCOMPARE(lead.count, std::optional<qint32>(94));
    // A count already set has to survive. The first record still moves, to 1410 + 94 = 1504, and
    // the lead byte is read in lower case as well.
    lead.count = 3;
    pickLead(lead, QStringLiteral("b1"));
    QCOMPARE(lead.first, 1504);
    QCOMPARE(lead.count, std::optional<qint32>(3));

    SheetOptions from;
    from.order = gb2312();
    pickFromCode(from, QStringLiteral("B0A1"));
    QCOMPARE(from.first, 1410);

    ConvertOptions convert;
    convert.fromOrder = gb2312();
    setFirstCode(convert, QStringLiteral("B0A1"));
    QCOMPARE(convert.firstCode, std::optional<quint16>(0xB0A1));

    // Items come back in the order given, across both strings and without the spaces around them.
    // 0x41 is no GB2312 code and is returned all the same: this step reads the text and does not
    // look for a record.
    QCOMPARE(codesOfText(QStringLiteral("show"), {QStringLiteral("B0A1, b0a2"), QStringLiteral("41")}, gb2312()), QList<quint16>({0xB0A1, 0xB0A2, 0x41}));
    QCOMPARE(recordsOfText(QStringLiteral("show"), {QStringLiteral("0,1410"), QStringLiteral(" 7 ")}), QList<qint32>({0, 1410, 7}));
}

void TestCommandRules::namesSources_data()
{
    QTest::addColumn<QString>("text");  // @: a directory holding the file "odd:16x16.bin"
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");      // SourceKind
    QTest::addColumn<QString>("layout");  // layoutDescription() of a raw file's
    QTest::addColumn<QString>("order");   // a raw file's own order; empty: none given

    const int freeType = int(SourceKind::FreeType), hex = int(SourceKind::Hex), raw = int(SourceKind::Raw);
    QTest::newRow("a font FreeType reads") << "wqy-zenhei.ttc" << "wqy-zenhei.ttc" << freeType << "" << "";
    QTest::newRow("a .hex, by its extension") << "/dev/fd/0/unifont.HEX" << "/dev/fd/0/unifont.HEX" << hex << "" << "";
    // A cell size alone is enough; the rest of the layout then takes the values rows, msb and
    // ink-1.
    QTest::newRow("a raw file's cell") << "hzk16.bin:16x16" << "hzk16.bin" << raw << "16x16 rows msb ink-1" << "";
    QTest::newRow("a raw file by record number") << "ascii.bin:8x16,record" << "ascii.bin" << raw
                                                 << "8x16 rows msb ink-1" << "record number";
    // The path has a colon of its own, so the split has to be at the last one. The words after the
    // size are accepted in any case and come back in their standard spelling.
    QTest::newRow("every word, any case") << "dir:x/oled.bin:12x24,Column-Bands,LSB,ink-0,gbk" << "dir:x/oled.bin" << raw
                                          << "12x24 column-bands lsb ink-0" << "GBK";
    // An existing file is taken by its whole name before any colon is looked at; otherwise
    // 16x16.bin would be read as a layout.
    QTest::newRow("an existing file whose name has a colon") << "@/odd:16x16.bin" << "@/odd:16x16.bin" << freeType
                                                             << "" << "";
}

// What a source's name says: its file, its kind, and for a raw file the
// layout and order after the last colon.
void TestCommandRules::namesSources()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QString, layout);
    QFETCH(QString, order);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file stays empty, since it is enough that the name exists. It has to be there before the
    // argument is parsed.
    QFile odd(dir.filePath(QStringLiteral("odd:16x16.bin")));
    QVERIFY(odd.open(QIODevice::WriteOnly));
    odd.close();
    // replace() changes the row's fetched copy in place, and the expected path gets the same
    // folder put in below.
    const SourceArgument given = parseSourceArgument(text.replace(QLatin1Char('@'), dir.path()));
    QCOMPARE(given.path, path.replace(QLatin1Char('@'), dir.path()));
    QCOMPARE(int(given.kind), kind);
    // The layout is compared for raw files alone; the other rows leave that column empty.
    if (given.kind == SourceKind::Raw)
        QCOMPARE(layoutDescription(given.layout), layout);
    QCOMPARE(given.order ? given.order->name() : QString(), order);
}

// Creates an application object without a GUI, so these tests need neither a display nor a
// platform plugin.
QTEST_GUILESS_MAIN(TestCommandRules)
#include "tst_commandrules.moc"
