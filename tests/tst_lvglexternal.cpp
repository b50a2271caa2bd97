// --format lvgl-external: the C file compiles against LVGL 8's and 9's
// font structures (tests/lvgl/lvgl.h) with every warning an error, and
// drawn as LVGL draws (tests/lvgl/lvglexternal.c, the raw font file held
// in memory as the device's flash) each character is the glyph the toolkit
// reads from its record in the raw file, whatever the file's layout and
// code order; a character the file has not is not found.

#include "commands/convert.h"
#include "commands/fontoutput.h"
#include "encodings.h"
#include "fonttool.h"
#include "formats/coderuns.h"
#include "formats/exportfont.h"
#include "lvgldump.h"
#include "model/charset.h"
#include "model/codeorder.h"
#include "sources/rawfont.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

// A different pattern of dots in every record, so that a glyph read from
// the wrong record, or with a dot moved, shows.
QByteArray patternedFont(const RecordLayout &layout, int records)
{
    QByteArray font;
    font.reserve(qsizetype(records) * layout.recordSize());
    for (int record = 0; record < records; ++record) {
        GlyphBitmap glyph(layout.width, layout.height);
        quint32 state = quint32(record) * 2654435761u + 1u;
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                state = state * 1103515245u + 12345u;
                glyph.setDot(x, y, (state >> 16) & 1);
            }
        }
        font += packGlyph(glyph, layout);
    }
    return font;
}

// The file records of an order's characters, from record `firstRecord` of
// the order on (the file's record 0), the first record of a character
// kept: what the toolkit's code tables say, made apart from the writer.
std::map<uint, qint32> recordsOfCharacters(const QString &encoding, qint32 firstRecord)
{
    std::map<uint, qint32> records;
    if (encoding == u"record") {
        for (uint c = 0x20; c < 0x7F; ++c)
            records.emplace(c, qint32(c));
        return records;
    }
    const Encoding &table = *findEncoding(encoding);
    const QList<quint16> codes = CodeOrder::ofEncoding(table).codes();
    CodeConverter converter(charsetFor(table));
    const QList<std::optional<char32_t>> characters = converter.toCodePoints(codes);
    for (qint32 record = firstRecord; record < codes.size(); ++record) {
        const std::optional<char32_t> c = characters.at(record);
        if (c && *c >= 0x20 && !(*c >= 0x7F && *c < 0xA0))
            records.emplace(uint(*c), record - firstRecord);
    }
    return records;
}

// The code points to draw: the first and last, the characters of the
// first and last records, every one after a gap in the code points with
// the one before it (absent), a spread of others, and some no order has.
QList<uint> samples(const std::map<uint, qint32> &records)
{
    QList<uint> picked{records.begin()->first, records.rbegin()->first, 0x10FFFF, 0x1F};
    qint32 lowest = INT_MAX, highest = -1;
    uint ofLowest = 0, ofHighest = 0;
    int gaps = 0, step = 0;
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it->second < lowest)
            lowest = it->second, ofLowest = it->first;
        if (it->second > highest)
            highest = it->second, ofHighest = it->first;
        if (it != records.begin() && !records.count(it->first - 1) && gaps++ < 12)
            picked << it->first - 1 << it->first;
        if (++step % 701 == 0)
            picked << it->first;
    }
    return picked << ofLowest << ofHighest;
}

QString expectedDrawing(const RawFont &font, qint32 record, int baseLine)
{
    const RecordLayout &layout = font.layout();
    return QStringLiteral("adv %1 box %1 %2 ofs 0 %3\n").arg(layout.width).arg(layout.height).arg(-baseLine)
           + font.glyph(record).toText().chopped(1);
}

} // namespace

Q_DECLARE_METATYPE(CodeRecord)
Q_DECLARE_METATYPE(RecordLayout)

class TestLvglExternal : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheRawFilesGlyphs_data();
    void drawsTheRawFilesGlyphs();
    void aRecordThatCannotBeReadIsNotDrawn();
    void buildWritesTheRawFontBeside();
    void theReadmesReadFunctionServes();
    void theRawFontsName_data();
    void theRawFontsName();
    void refusals_data();
    void refusals();
    void runsJoinFollowingCodesAndRecords_data();
    void runsJoinFollowingCodesAndRecords();
    void aFontInUnicodeOrderIsAFewRuns();
};

void TestLvglExternal::drawsTheRawFilesGlyphs_data()
{
    QTest::addColumn<RecordLayout>("layout");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("header");
    QTest::addColumn<QString>("firstCode");
    QTest::addColumn<QString>("chars");  // a subset: only these characters found
    // Every layout, in a cell whose rows and columns both end in spare
    // bits, in two orders of codes.
    for (Scan scan : {Scan::Rows, Scan::Columns, Scan::ColumnBands, Scan::RowBands}) {
        for (BitOrder order : {BitOrder::MsbFirst, BitOrder::LsbFirst}) {
            for (bool ink : {true, false}) {
                const RecordLayout layout{13, 11, scan, order, ink};
                for (const char *encoding : {"GB2312", "BIG5"})
                    QTest::addRow("%s %s", qPrintable(layoutDescription(layout)), encoding) << layout << encoding << 0 << QString() << QString();
            }
        }
    }
    QTest::newRow("SJIS 16x16") << RecordLayout{16, 16} << "SJIS" << 0 << QString() << QString();
    QTest::newRow("GBK 24x24 column-bands lsb") << RecordLayout{24, 24, Scan::ColumnBands, BitOrder::LsbFirst, true} << "GBK" << 0 << QString() << QString();
    QTest::newRow("UNICODE 8x16") << RecordLayout{8, 16} << "UNICODE" << 0 << QString() << QString();
    QTest::newRow("ASCII by record number") << RecordLayout{8, 16} << "record" << 0 << QString() << QString();
    QTest::newRow("hanzi from B0A1 after a header") << RecordLayout{16, 16, Scan::Columns} << "GB2312" << 11 << "B0A1" << QString();
    QTest::newRow("a subset of the file's characters") << RecordLayout{16, 16} << "GB2312" << 0 << QString() << QStringLiteral("啊阿你好Ａ");
}

void TestLvglExternal::drawsTheRawFilesGlyphs()
{
    QFETCH(RecordLayout, layout);
    QFETCH(QString, encoding);
    QFETCH(int, header);
    QFETCH(QString, firstCode);
    QFETCH(QString, chars);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir scratch(dir.path());
    const bool byRecord = encoding == u"record";
    const CodeOrder order = byRecord ? CodeOrder::byRecordNumber() : CodeOrder::ofEncoding(*findEncoding(encoding));
    const qint32 firstRecord = firstCode.isEmpty() ? 0 : *order.recordOf(quint16(firstCode.toUInt(nullptr, 16)));
    const int records = byRecord ? 128 : *order.recordCount() - firstRecord;
    const QByteArray fontBytes = patternedFont(layout, records);
    const QString raw = scratch.filePath(QStringLiteral("font.bin"));
    QVERIFY(writeFile(raw, QByteArray(header, char(0xA5)) + fontBytes));

    ConvertOptions options;
    options.inputPath = raw;
    options.outputPath = scratch.filePath(QStringLiteral("font.c"));
    options.from = options.to = layout;
    options.fromOrder = options.toOrder = order;
    options.skipBytes = header;
    if (!firstCode.isEmpty())
        setFirstCode(options, firstCode);
    if (!chars.isEmpty())
        options.subset.chars = chars;
    options.format = findOutputFormat(u"lvgl-external");
    QVERIFY(options.format);
    runConvert(options);

    std::map<uint, qint32> expected = recordsOfCharacters(encoding, firstRecord);
    QList<uint> codePoints = samples(expected);
    if (!chars.isEmpty()) {
        std::erase_if(expected, [&](const auto &entry) { return !chars.toUcs4().contains(entry.first); });
        codePoints += chars.toUcs4();
    }
    const RawFont font(fontBytes, layout);
    const int baseLine = layout.height - defaultAscent(layout.height);
    for (int version : {8, 9}) {
        const LvglDrawn drawn = drawWithLvglExternal(options.outputPath, QStringLiteral("font"), version, scratch, raw, codePoints);
        QVERIFY2(drawn.trouble.isEmpty(), qPrintable(drawn.trouble));
        QCOMPARE(drawn.lineHeight, layout.height);
        QCOMPARE(drawn.baseLine, baseLine);
        for (uint c : codePoints) {
            const auto found = expected.find(c);
            const QString want = found == expected.end() ? QStringLiteral("none") : expectedDrawing(font, found->second, baseLine);
            QVERIFY2(drawn.glyphs.value(c) == want, qPrintable(QStringLiteral("LVGL %1, U+%2:\n%3\nexpected\n%4")
                                                                  .arg(version).arg(c, 4, 16, QLatin1Char('0'))
                                                                  .arg(drawn.glyphs.value(c), want)));
        }
    }
}

// A read that fails (past the end of a file cut short) draws nothing, for
// LVGL to go on without the glyph; the records before it still draw.
void TestLvglExternal::aRecordThatCannotBeReadIsNotDrawn()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir scratch(dir.path());
    const RecordLayout layout{8, 16};
    const QByteArray fontBytes = patternedFont(layout, 128);
    const QString raw = scratch.filePath(QStringLiteral("ascii.bin"));
    QVERIFY(writeFile(raw, fontBytes));
    const QString c = scratch.filePath(QStringLiteral("ascii.c"));
    const ToolRun made = runFontTool({"convert", "--input", raw, "--width", "8", "--height", "16", "--format", "lvgl-external", "--output", c});
    QVERIFY2(made.exitCode == 0, made.err.constData());
    const QString cut = scratch.filePath(QStringLiteral("cut.bin"));
    QVERIFY(writeFile(cut, fontBytes.left(0x50 * 16 + 8)));  // up to 'O', half of 'P'
    for (int version : {8, 9}) {
        const LvglDrawn drawn = drawWithLvglExternal(c, QStringLiteral("ascii"), version, scratch, cut, {0x4F, 0x50, 0x7E});
        QVERIFY2(drawn.trouble.isEmpty(), qPrintable(drawn.trouble));
        QCOMPARE(drawn.glyphs.value(0x4F), expectedDrawing(RawFont(fontBytes, layout), 0x4F, 2));
        QCOMPARE(drawn.glyphs.value(0x50), QStringLiteral("unread"));
        QCOMPARE(drawn.glyphs.value(0x7E), QStringLiteral("unread"));
    }
}

// build makes the raw font too, beside the C file: the very bytes of
// --format binary, and the C file draws from it; the manifest holds it.
void TestLvglExternal::buildWritesTheRawFontBeside()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir scratch(dir.path());
    const QStringList common{"build", "--unifont", QStringLiteral(QUORVANE_UNIFONT_HEX), "--encoding", "GB2312",
                             "--scan", "column-bands", "--bit-order", "lsb"};
    const ToolRun external = runFontTool(common + QStringList{"--format", "lvgl-external", "--output", scratch.filePath("ui.c"), "--manifest"});
    QVERIFY2(external.exitCode == 0, external.err.constData());
    QVERIFY2(external.out.contains("reading ui.bin"), external.out.constData());
    const ToolRun binary = runFontTool(common + QStringList{"--output", scratch.filePath("plain.bin")});
    QVERIFY2(binary.exitCode == 0, binary.err.constData());
    const QByteArray beside = readFile(scratch.filePath("ui.bin"));
    QVERIFY(!beside.isEmpty());
    QVERIFY(beside == readFile(scratch.filePath("plain.bin")));
    // The manifest names it with its hash, to check the file put in flash.
    const QJsonObject rawFont = QJsonDocument::fromJson(readFile(scratch.filePath("ui.c.json"))).object().value("rawFont").toObject();
    QCOMPARE(rawFont.value("file").toString(), QStringLiteral("ui.bin"));
    QCOMPARE(rawFont.value("size").toInteger(), beside.size());
    QCOMPARE(rawFont.value("sha256").toString().toLatin1(), QCryptographicHash::hash(beside, QCryptographicHash::Sha256).toHex());

    const RecordLayout layout{16, 16, Scan::ColumnBands, BitOrder::LsbFirst, true};
    const RawFont font(beside, layout);
    // 啊 B0A1, Ａ A3C1, 齄 F7FE: the first hanzi, a full-width letter, the last code.
    const QList<std::pair<uint, qint32>> picks{{0x554A, 1410}, {0xFF21, 220}, {0x9F44, 8177}};
    for (int version : {8, 9}) {
        const LvglDrawn drawn = drawWithLvglExternal(scratch.filePath("ui.c"), QStringLiteral("ui"), version, scratch,
                                                     scratch.filePath("ui.bin"), {0x554A, 0xFF21, 0x9F44, 0x41});
        QVERIFY2(drawn.trouble.isEmpty(), qPrintable(drawn.trouble));
        for (const auto &[c, record] : picks) {
            QVERIFY(!font.glyph(record).isBlank());
            QCOMPARE(drawn.glyphs.value(c), expectedDrawing(font, record, 2));
        }
        QCOMPARE(drawn.glyphs.value(0x41), QStringLiteral("none"));  // GB2312 has the full-width A only
    }
}

// The README's read function over a file linked into the program as an
// array, pasted as it is beside the font and that array.
void TestLvglExternal::theReadmesReadFunctionServes()
{
    const QByteArray readme = readFile(QStringLiteral(QUORVANE_SOURCE_DIR "/README.md"));
    const qsizetype at = readme.indexOf("extern const uint8_t song16_bin[];");
    const qsizetype start = readme.lastIndexOf("```c\n", at);
    const qsizetype end = readme.indexOf("```", at);
    QVERIFY2(at >= 0 && start >= 0 && end >= 0, "README.md has no read function over song16_bin[]");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir scratch(dir.path());
    QVERIFY(writeFile(scratch.filePath("readme.c"), readme.mid(start + 5, end - start - 5)));
    const RecordLayout layout{16, 16, Scan::RowBands, BitOrder::LsbFirst, false};
    const QByteArray fontBytes = patternedFont(layout, 128);
    QByteArray array = "#include <stdint.h>\nconst uint8_t song16_bin[] = {";
    for (char byte : fontBytes)
        array += QByteArray::number(quint8(byte)) + ',';
    QVERIFY(writeFile(scratch.filePath("array.c"), array + "};\n"));
    const QString raw = scratch.filePath("ascii.bin");
    QVERIFY(writeFile(raw, fontBytes));
    const ToolRun made = runFontTool({"convert", "--input", raw, "--width", "16", "--height", "16", "--scan", "row-bands",
                                      "--bit-order", "lsb", "--ink", "0", "--format", "lvgl-external",
                                      "--output", scratch.filePath("song16.c")});
    QVERIFY2(made.exitCode == 0, made.err.constData());
    const QString empty = scratch.filePath("empty.bin");  // the program's own flash: nothing
    QVERIFY(writeFile(empty, {}));
    for (int version : {8, 9}) {
        const LvglDrawn drawn = drawWithLvglExternal(scratch.filePath("song16.c"), QStringLiteral("song16"), version, scratch, empty,
                                                     {0x41, 0x7E}, {scratch.filePath("readme.c"), scratch.filePath("array.c")});
        QVERIFY2(drawn.trouble.isEmpty(), qPrintable(drawn.trouble));
        QCOMPARE(drawn.glyphs.value(0x41), expectedDrawing(RawFont(fontBytes, layout), 0x41, 2));
        QCOMPARE(drawn.glyphs.value(0x7E), expectedDrawing(RawFont(fontBytes, layout), 0x7E, 2));
    }
}

void TestLvglExternal::theRawFontsName_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("raw");
    QTest::newRow("a C file") << "ui.c" << "ui.bin";
    QTest::newRow("dots in the name") << "ui.v2.c" << "ui.v2.bin";
    QTest::newRow("no ending, a dot in the folder") << "out.d/ui" << "out.d/ui.bin";
    QTest::newRow("already .bin: not itself") << "ui.bin" << "ui.bin.bin";
}

void TestLvglExternal::theRawFontsName()
{
    QFETCH(QString, output);
    QFETCH(QString, raw);
    QCOMPARE(rawFontPathBeside(output), raw);
}

void TestLvglExternal::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");  // @ is the scratch folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("absent");  // files that must not be left

    const QStringList out{"--format", "lvgl-external", "--output", "@/out.c"};
    QTest::newRow("another layout") << QStringList{"convert", "--input", "@/gb.bin", "--encoding", "GB2312", "--to-scan", "columns"} + out
                                    << "convert the file to 16x16 columns msb ink-1 first" << QStringList{"@/out.c"};
    QTest::newRow("a FONTX2 input") << QStringList{"convert", "--input", "@/font.fnt"} + out
                                    << "is a FONTX2 font: convert it to a raw font first" << QStringList{"@/out.c"};
    QTest::newRow("no character") << QStringList{"convert", "--input", "@/controls.bin", "--width", "8", "--height", "16"} + out
                                  << "no record stands for a Unicode character" << QStringList{"@/out.c"};
    QTest::newRow("past 4 GiB") << QStringList{"convert", "--input", "@/far.bin", "--width", "256", "--height", "256",
                                               "--from", "600000", "--count", "128"} + out
                                << "starts past 4 GiB" << QStringList{"@/out.c"};
    QTest::newRow("the raw font's place taken") << QStringList{"build", "--unifont", QUORVANE_UNIFONT_HEX, "--encoding", "GB2312",
                                                               "--chars", "啊", "--format", "lvgl-external", "--output", "@/taken.c"}
                                                << "taken.bin" << QStringList{"@/taken.c"};
}

// One line that says why, exit code 1, and no file left behind.
void TestLvglExternal::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(QStringList, absent);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir scratch(dir.path());
    QVERIFY(writeFile(scratch.filePath("gb.bin"), patternedFont(RecordLayout{16, 16}, 8178)));
    QVERIFY(writeFile(scratch.filePath("controls.bin"), patternedFont(RecordLayout{8, 16}, 32)));
    QFile far(scratch.filePath("far.bin"));  // sparse: 600128 records of 8 KiB, 4.6 GiB
    QVERIFY(far.open(QIODevice::WriteOnly) && far.resize(qint64(600128) * 8192));
    far.close();
    QVERIFY(scratch.mkdir("taken.bin"));
    const ToolRun fontx = runFontTool({"convert", "--input", scratch.filePath("gb.bin"), "--count", "300", "--format", "fontx",
                                       "--output", scratch.filePath("font.fnt")});
    QVERIFY2(fontx.exitCode == 0, fontx.err.constData());

    for (QString &argument : arguments)
        argument.replace(QLatin1Char('@'), scratch.path());
    const ToolRun run = runFontTool(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.count('\n') == 1 && run.err.contains(message.toUtf8()), run.err.constData());
    for (QString file : absent)
        QVERIFY2(!QFile::exists(file.replace(QLatin1Char('@'), scratch.path())), qPrintable(file));
}

void TestLvglExternal::runsJoinFollowingCodesAndRecords_data()
{
    QTest::addColumn<QList<CodeRecord>>("glyphs");
    QTest::addColumn<qint64>("longest");
    QTest::addColumn<QString>("runs");  // first code point hex:record+length, each
    using G = QList<CodeRecord>;
    QTest::newRow("one run") << G{{0x41, 5}, {0x42, 6}, {0x43, 7}} << qint64(100) << "41:5+3";
    QTest::newRow("given in any order") << G{{0x43, 7}, {0x41, 5}, {0x42, 6}} << qint64(100) << "41:5+3";
    QTest::newRow("a gap in the codes") << G{{0x41, 5}, {0x43, 6}} << qint64(100) << "41:5+1 43:6+1";
    QTest::newRow("a gap in the records") << G{{0x41, 5}, {0x42, 7}} << qint64(100) << "41:5+1 42:7+1";
    QTest::newRow("records backwards") << G{{0x41, 7}, {0x42, 6}} << qint64(100) << "41:7+1 42:6+1";
    QTest::newRow("a character twice: the first kept") << G{{0x41, 5}, {0x42, 9}, {0x42, 6}} << qint64(100) << "41:5+1 42:9+1";
    QTest::newRow("no run past the longest") << G{{0x41, 5}, {0x42, 6}, {0x43, 7}, {0x44, 8}, {0x45, 9}} << qint64(2)
                                             << "41:5+2 43:7+2 45:9+1";
}

void TestLvglExternal::runsJoinFollowingCodesAndRecords()
{
    QFETCH(QList<CodeRecord>, glyphs);
    QFETCH(qint64, longest);
    QFETCH(QString, runs);
    QStringList made;
    for (const CodeRun &run : codeRuns(glyphs, longest))
        made << QStringLiteral("%1:%2+%3").arg(uint(run.first), 0, 16).arg(run.record).arg(run.length);
    QCOMPARE(made.join(QLatin1Char(' ')), runs);
}

// A table of runs, not an entry a glyph: Unicode's order is a handful of
// runs (the gaps are controls and what iconv has no character for).
void TestLvglExternal::aFontInUnicodeOrderIsAFewRuns()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString raw = QDir(dir.path()).filePath("unicode.bin");
    QVERIFY(writeFile(raw, QByteArray(65536 * 16, '\0')));
    const QString c = QDir(dir.path()).filePath("unicode.c");
    const ToolRun made = runFontTool({"convert", "--input", raw, "--width", "8", "--height", "16", "--encoding", "UNICODE",
                                      "--format", "lvgl-external", "--output", c});
    QVERIFY2(made.exitCode == 0, made.err.constData());
    static const QRegularExpression count(QStringLiteral("#define RUN_COUNT (\\d+)u"));
    const QRegularExpressionMatch match = count.match(QString::fromUtf8(readFile(c)));
    QVERIFY(match.hasMatch());
    QVERIFY2(match.captured(1).toInt() >= 2 && match.captured(1).toInt() <= 8, qPrintable(match.captured(1)));
}

QTEST_GUILESS_MAIN(TestLvglExternal)
#include "tst_lvglexternal.moc"
