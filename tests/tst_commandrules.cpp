// What a command's options need of each other, and what they leave to be
// filled in: the rules the command lines hand to fontkit/commands/. Each
// refusal is a usage error (quorvane-font exits 2 with its one line).

#include "commands/build.h"
#include "commands/convert.h"
#include "commands/sheet.h"
#include "commands/show.h"
#include "encodings.h"
#include "model/toolerror.h"
#include "sources/sourcespec.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Rule = std::function<void()>;
Q_DECLARE_METATYPE(Rule)

namespace {

CodeOrder gb2312()
{
    return CodeOrder::ofEncoding(*findEncoding(u"GB2312"));
}

} // namespace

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
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("message");  // empty: accepted

    QTest::newRow("--native with a .hex") << Rule([] {
        BuildOptions options;
        options.hexPath = QStringLiteral("unifont.hex");
        options.native = true;
        checkBuildOptions(options);
    }) << QStringLiteral("build: --native needs a --font with its own code table");
    QTest::newRow("--native with a font") << Rule([] {
        BuildOptions options;
        options.fonts = {QStringLiteral("guob16.pcf.gz")};
        options.native = true;
        checkBuildOptions(options);
    }) << QString();

    const QString firstCode = QStringLiteral("convert: --first-code needs an --encoding and a code such as B0A1");
    QTest::newRow("--first-code in record order") << Rule([] {
        ConvertOptions options;
        setFirstCode(options, QStringLiteral("B0A1"));
    }) << firstCode;
    QTest::newRow("--first-code that is no code") << Rule([] {
        ConvertOptions options;
        options.fromOrder = gb2312();
        setFirstCode(options, QStringLiteral("B0G1"));
    }) << firstCode;

    QTest::newRow("--lead in record order") << Rule([] {
        SheetOptions options;
        pickLead(options, QStringLiteral("B0"));
    }) << QStringLiteral("sheet: --lead needs an --encoding and a byte such as B0");
    QTest::newRow("--lead of two bytes") << Rule([] {
        SheetOptions options;
        options.order = gb2312();
        pickLead(options, QStringLiteral("B0A1"));
    }) << QStringLiteral("sheet: --lead needs an --encoding and a byte such as B0");
    QTest::newRow("--lead no code has") << Rule([] {
        SheetOptions options;
        options.order = gb2312();
        pickLead(options, QStringLiteral("20"));
    }) << QStringLiteral("sheet: 20 is not a lead byte of GB2312");
    QTest::newRow("--from no code of the order") << Rule([] {
        SheetOptions options;
        options.order = gb2312();
        pickFromCode(options, QStringLiteral("A0A1"));
    }) << QStringLiteral("sheet: --from \"A0A1\" is not a GB2312 code");

    QTest::newRow("show without a pick") << Rule([] {
        checkShowOptions(ShowOptions{});
    }) << QStringLiteral("show: pick glyphs with --code, --record or --char");
    QTest::newRow("--char in record order") << Rule([] {
        ShowOptions options;
        options.characters = QStringLiteral("啊");
        checkShowOptions(options);
    }) << QStringLiteral("show: --code and --char need an --encoding");
    QTest::newRow("--record in record order") << Rule([] {
        ShowOptions options;
        options.records = {3};
        checkShowOptions(options);
    }) << QString();
    QTest::newRow("a code of five digits") << Rule([] {
        codesOfText(QStringLiteral("show"), {QStringLiteral("B0A1"), QStringLiteral("B0A2,B0A3A")}, gb2312());
    }) << QStringLiteral("show: \"B0A3A\" is not a code of up to four hex digits");
    QTest::newRow("a negative record") << Rule([] {
        recordsOfText(QStringLiteral("show"), {QStringLiteral("1, -3")});
    }) << QStringLiteral("show: \" -3\" is not a record number");
}

void TestCommandRules::refusesWhatDoesNotGoTogether()
{
    QFETCH(Rule, rule);
    QFETCH(QString, message);
    try {
        rule();
        QVERIFY2(message.isEmpty(), qPrintable(message));
    } catch (const ToolError &error) {
        QCOMPARE(error.message(), message);
        QCOMPARE(error.exitCode(), kExitUsage);
    }
}

void TestCommandRules::outputCharsetFollowsInput_data()
{
    QTest::addColumn<QString>("from");        // encodings; empty: record numbers
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("fromCharset");
    QTest::addColumn<QByteArray>("toCharset");  // given
    QTest::addColumn<QByteArray>("completed");

    QTest::newRow("same encoding: the input's") << "SJIS" << "SJIS" << QByteArray("CP932") << QByteArray() << QByteArray("CP932");
    QTest::newRow("same encoding, given") << "SJIS" << "SJIS" << QByteArray("CP932") << QByteArray("SHIFT_JIS") << QByteArray("SHIFT_JIS");
    QTest::newRow("another encoding: its own") << "GB2312" << "GBK" << QByteArray("CP936") << QByteArray() << QByteArray();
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
    QCOMPARE(options.fromCharset, fromCharset);
}

// --lead B0 is GB2312's 94 codes from B0A1, record 1410, unless a count
// says fewer; --from B0A1 is the same record; --first-code keeps its code.
void TestCommandRules::picksRecords()
{
    SheetOptions lead;
    lead.order = gb2312();
    pickLead(lead, QStringLiteral("B0"));
    QCOMPARE(lead.first, 1410);
    QCOMPARE(lead.count, std::optional<qint32>(94));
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
    QTest::newRow("a raw file's cell") << "hzk16.bin:16x16" << "hzk16.bin" << raw << "16x16 rows msb ink-1" << "";
    QTest::newRow("a raw file by record number") << "ascii.bin:8x16,record" << "ascii.bin" << raw
                                                 << "8x16 rows msb ink-1" << "record number";
    QTest::newRow("every word, any case") << "dir:x/oled.bin:12x24,Column-Bands,LSB,ink-0,gbk" << "dir:x/oled.bin" << raw
                                          << "12x24 column-bands lsb ink-0" << "GBK";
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
    QFile odd(dir.filePath(QStringLiteral("odd:16x16.bin")));
    QVERIFY(odd.open(QIODevice::WriteOnly));
    odd.close();
    const SourceSpec spec = parseSourceSpec(text.replace(QLatin1Char('@'), dir.path()));
    QCOMPARE(spec.path, path.replace(QLatin1Char('@'), dir.path()));
    QCOMPARE(int(spec.kind), kind);
    if (spec.kind == SourceKind::Raw)
        QCOMPARE(layoutDescription(spec.layout), layout);
    QCOMPARE(spec.order ? spec.order->name() : QString(), order);
}

QTEST_GUILESS_MAIN(TestCommandRules)
#include "tst_commandrules.moc"
