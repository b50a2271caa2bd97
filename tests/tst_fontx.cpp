// FONTX2: read as a source of build, show, sheet and convert by its codes,
// refused in one line when broken, reported by probe as its header says,
// and written by `--format fontx` so that a reader made from the format's
// public description (fontxreader.h) and Quorvane itself get back what
// FreeType draws from Debian's JIS X 0208 bitmap fonts.

#include "commands/build.h"
#include "encodings.h"
#include "fonttool.h"
#include "fontxreader.h"
#include "formats/fontx.h"
#include "model/charset.h"
#include "model/codeorder.h"
#include "model/glyphbitmap.h"
#include "model/toolerror.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kMiscFonts = QStringLiteral("/usr/share/fonts/X11/misc/");

// Glyph `k` of the hand-made fonts, 16 x 16: its number in the first
// byte, one dot of the last row at k, so that no two are alike.
QByteArray numberedGlyph(int k)
{
    QByteArray rows(32, '\0');
    rows[0] = char(k + 1);
    rows[30 + (k / 8) % 2] = char(0x80 >> (k % 8));
    return rows;
}

QByteArray numberedGlyphs(int count)
{
    QByteArray glyphs;
    for (int k = 0; k < count; ++k)
        glyphs += numberedGlyph(k);
    return glyphs;
}

// Two blocks with a gap between them: 889F-88A1 (亜 唖 娃) and 8940-8942
// (院 陰 隠), glyphs 0-2 and 3-5.
QByteArray twoBlockFont()
{
    return makeTestFontx(16, 16, {{0x889F, 0x88A1}, {0x8940, 0x8942}}, numberedGlyphs(6));
}

const Encoding &shiftJis()
{
    return *findEncoding(u"SJIS");
}

qint64 sjisOffset(int code)
{
    return qint64(*CodeOrder::ofEncoding(shiftJis()).recordOf(quint16(code))) * 32;
}

} // namespace

class TestFontx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handMadeFontOpensAtItsCodes_data();
    void handMadeFontOpensAtItsCodes();
    void showAndSheetReadItsHeader();
    void singleByteFontRoundTrip();
    void brokenFontsAreRefused_data();
    void brokenFontsAreRefused();
    void contradictingOptionsAreRefused_data();
    void contradictingOptionsAreRefused();
    void jisFontsMatchFreeType_data();
    void jisFontsMatchFreeType();
    void otherEncodingsGoThroughUnicode();
    void largeCellsAreRefused();
    void blocksFitTheCountByte();
    void joinedBlocksHoldBlankGlyphs();
    void blankRecordsKeepCodesWithCharacters_data();
    void blankRecordsKeepCodesWithCharacters();
    void probeSaysWhatTheHeaderSays();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestFontx::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeFile(path(QStringLiteral("two.fnt")), twoBlockFont()));
}

void TestFontx::handMadeFontOpensAtItsCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("convert") << QStringList{"convert", "--input", "@/two.fnt", "--output", "@/out.bin"};
    QTest::newRow("convert --encoding SJIS") << QStringList{"convert", "--input", "@/two.fnt", "--encoding", "SJIS", "--output", "@/out.bin"};
    QTest::newRow("build by code") << QStringList{"build", "--font", "@/two.fnt", "--encoding", "SJIS", "--output", "@/out.bin"};
}

// Each glyph lands at the record of its Shift-JIS code, the codes of the
// gap and around the blocks blank.
void TestFontx::handMadeFontOpensAtItsCodes()
{
    QFETCH(QStringList, arguments);
    QFile::remove(path(QStringLiteral("out.bin")));
    const ToolRun run = runFontTool(inDirectory(arguments, m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QByteArray out = readFile(path(QStringLiteral("out.bin")));
    QByteArray expected(qint64(*CodeOrder::ofEncoding(shiftJis()).recordCount()) * 32, '\0');
    const int codes[] = {0x889F, 0x88A0, 0x88A1, 0x8940, 0x8941, 0x8942};
    for (int k = 0; k < 6; ++k)
        expected.replace(sjisOffset(codes[k]), 32, numberedGlyph(k));
    QCOMPARE(out.size(), expected.size());
    QCOMPARE(out.toHex(), expected.toHex());
}

// show and sheet take the cell and the codes from the header: no layout
// options, and --code finds each glyph where the file holds it; a code of
// the gap is blank, and not in the file.
void TestFontx::showAndSheetReadItsHeader()
{
    const ToolRun shown = runFontTool(inDirectory({"show", "--font", "@/two.fnt", "--code", "8941", "--ascii"}, m_dir.path()));
    QVERIFY2(shown.exitCode == 0, shown.err.constData());
    const QString expected = unpackGlyph(numberedGlyph(4), RecordLayout{}).toText();
    QVERIFY2(shown.out.contains(expected.toUtf8()), shown.out.constData());
    // The offset is the glyph's in the file: after 26 bytes of header, glyph 4.
    QVERIFY2(shown.out.startsWith("8941 ") && shown.out.contains("  offset 154\n"), shown.out.constData());
    const ToolRun gap = runFontTool(inDirectory({"show", "--font", "@/two.fnt", "--code", "88A2", "--ascii"}, m_dir.path()));
    QCOMPARE(gap.exitCode, 0);
    QVERIFY(!gap.out.contains('#'));
    QVERIFY2(gap.out.contains("  not in the file\n"), gap.out.constData());
    const ToolRun sheet = runFontTool(inDirectory({"sheet", "--font", "@/two.fnt", "--lead", "89", "--output", "@/two.png"}, m_dir.path()));
    QVERIFY2(sheet.exitCode == 0, sheet.err.constData());
    QVERIFY(sheet.out.contains("188 glyphs"));
    QVERIFY(QFile::exists(path(QStringLiteral("two.png"))));
}

// A single-byte font is 256 glyphs by record number: written from a raw
// font of more records, its first 256 go in, the rest is reported.
void TestFontx::singleByteFontRoundTrip()
{
    QByteArray raw;
    for (int record = 0; record < 300; ++record) {
        QByteArray rows(16, '\0');
        rows[record % 16] = char(record & 0xFF);
        rows[15 - record % 16] |= char(0x01);
        raw += rows;
    }
    QVERIFY(writeFile(path(QStringLiteral("ank.bin")), raw));
    const ToolRun written = runFontTool(inDirectory({"convert", "--input", "@/ank.bin", "--width", "8", "--height", "16",
                                                     "--format", "fontx", "--output", "@/ank.fnt"}, m_dir.path()));
    QVERIFY2(written.exitCode == 0, written.err.constData());
    QVERIFY2(written.err.contains("44 record(s) with dots have no code to go under in FONTX2"), written.err.constData());
    const FontxFileRead font = readTestFontx(readFile(path(QStringLiteral("ank.fnt"))));
    QVERIFY2(font.trouble.isEmpty(), qPrintable(font.trouble));
    QVERIFY(!font.doubleByte);
    QCOMPARE(font.width, 8);
    QCOMPARE(font.glyphs.toHex(), raw.left(256 * 16).toHex());
    // Read back by Quorvane, by record number.
    const ToolRun back = runFontTool(inDirectory({"convert", "--input", "@/ank.fnt", "--output", "@/ank-back.bin"}, m_dir.path()));
    QVERIFY2(back.exitCode == 0, back.err.constData());
    QCOMPARE(readFile(path(QStringLiteral("ank-back.bin"))).toHex(), raw.left(256 * 16).toHex());
}

void TestFontx::brokenFontsAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    const QByteArray whole = twoBlockFont();
    QTest::newRow("header cut short") << whole.left(12) << "the header ends after 12 of its 17 bytes";
    QTest::newRow("no block count") << whole.left(17) << "the header ends before its count of code blocks";
    QTest::newRow("blocks past the end") << whole.left(22) << "its 2 code blocks need 26 bytes of header; the file holds 22";
    QTest::newRow("block backwards") << makeTestFontx(16, 16, {{0x88A1, 0x889F}}, numberedGlyphs(3))
                                     << "code block 1 runs backwards, from 88A1 to 889F";
    QTest::newRow("no blocks") << makeTestFontx(16, 16, {}, numberedGlyphs(3), 1) << "it declares no code blocks";
    QTest::newRow("zero width") << makeTestFontx(0, 16, {{0x889F, 0x88A1}}, QByteArray(96, '\0')) << "its cell is 0x16 dots";
    QTest::newRow("zero height") << makeTestFontx(16, 0, {}, QByteArray(), 0) << "its cell is 16x0 dots";
    QTest::newRow("code flag 2") << makeTestFontx(16, 16, {}, numberedGlyphs(256), 2) << "its code flag is 2";
    QTest::newRow("glyphs cut short") << whole.left(whole.size() - 1)
                                      << "it declares 6 glyphs of 32 bytes (192 bytes), but 191 bytes follow its header";
    QTest::newRow("single-byte cut short") << makeTestFontx(8, 16, {}, QByteArray(255 * 16, '\0'))
                                           << "it declares 256 glyphs of 16 bytes (4096 bytes), but 4080 bytes follow its header";
}

// Every command that reads a font says what is wrong in one line and
// writes nothing; probe too.
void TestFontx::brokenFontsAreRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QVERIFY(writeFile(path(QStringLiteral("broken.fnt")), file));
    const QList<QStringList> commands{
        {"show", "--font", "@/broken.fnt", "--record", "0"},
        {"sheet", "--font", "@/broken.fnt", "--output", "@/broken.png"},
        {"convert", "--input", "@/broken.fnt", "--output", "@/broken.bin"},
        {"build", "--font", "@/broken.fnt", "--encoding", "SJIS", "--output", "@/broken.bin"},
        {"probe", "@/broken.fnt"},
    };
    for (const QStringList &command : commands) {
        const ToolRun run = runFontTool(inDirectory(command, m_dir.path()));
        QVERIFY2(run.exitCode == kExitFailure, qPrintable(command.front() + QLatin1Char(' ') + QString::fromUtf8(run.err)));
        const QByteArray line = "quorvane-font: " + path(QStringLiteral("broken.fnt")).toUtf8() + " is a broken FONTX2 font: "
                                + reason.toUtf8();
        QVERIFY2(run.err.startsWith(line) && run.err.count('\n') == 1, run.err.constData());
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(path(QStringLiteral("broken.bin"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("broken.png"))));
    }
}

void TestFontx::contradictingOptionsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("another width") << QStringList{"show", "--font", "@/two.fnt", "--width", "24", "--record", "0"}
                                   << "is a FONTX2 font of 16x16 rows msb ink-1 records";
    QTest::newRow("another encoding") << QStringList{"show", "--font", "@/two.fnt", "--encoding", "GB2312", "--record", "0"}
                                      << "is a FONTX2 font of Shift-JIS codes: read it with --encoding SJIS, or none";
    QTest::newRow("a header to skip") << QStringList{"convert", "--input", "@/two.fnt", "--skip", "4", "--output", "@/x.bin"}
                                      << "no bytes to skip";
}

// The header says the cell and the codes; the command line cannot say
// otherwise.
void TestFontx::contradictingOptionsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ToolRun run = runFontTool(inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, kExitFailure);
    QVERIFY2(run.err.contains(message.toUtf8()) && run.err.count('\n') == 1, run.err.constData());
}

void TestFontx::jisFontsMatchFreeType_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("size");
    QTest::newRow("j90-16") << "j90-16.pcf.gz" << 16;
    QTest::newRow("shinonome 16") << "shnmk16.pcf.gz" << 16;
    QTest::newRow("shinonome 14") << "shnmk14.pcf.gz" << 14;
    QTest::newRow("shinonome 12") << "shnmk12.pcf.gz" << 12;
}

// A FONTX2 written from a JIS X 0208 bitmap font (each glyph found by its
// native code) holds, read by the test's own reader and by Quorvane, the
// glyphs FreeType draws from it: the binary build of the same font.
void TestFontx::jisFontsMatchFreeType()
{
    QFETCH(QString, font);
    QFETCH(int, size);
    if (!QFile::exists(kMiscFonts + font))
        QSKIP(qPrintable(font + QStringLiteral(" is not installed (xfonts-intl-japanese, xfonts-shinonome)")));
    const QString cell = QString::number(size);
    const QStringList common{"build", "--font", kMiscFonts + font, "--native", "--encoding", "SJIS", "--width", cell, "--height", cell};
    const ToolRun truth = runFontTool(common + QStringList{"--output", path(QStringLiteral("truth.bin"))});
    QVERIFY2(truth.exitCode == 0, truth.err.constData());
    const ToolRun fontx = runFontTool(common + QStringList{"--format", "fontx", "--output", path(QStringLiteral("jis.fnt"))});
    QVERIFY2(fontx.exitCode == 0, fontx.err.constData());
    const ToolRun back = runFontTool({"convert", "--input", path(QStringLiteral("jis.fnt")), "--output", path(QStringLiteral("back.bin"))});
    QVERIFY2(back.exitCode == 0, back.err.constData());

    const QByteArray expected = readFile(path(QStringLiteral("truth.bin")));
    QCOMPARE(readFile(path(QStringLiteral("back.bin"))).toHex(), expected.toHex());
    const FontxFileRead read = readTestFontx(readFile(path(QStringLiteral("jis.fnt"))));
    QVERIFY2(read.trouble.isEmpty(), qPrintable(read.trouble));
    QCOMPARE(read.width, size);
    QVERIFY(read.doubleByte && read.blocks.size() <= 255);
    const RecordLayout layout{size, size};
    const QList<quint16> codes = CodeOrder::ofEncoding(shiftJis()).codes();
    int drawn = 0;
    for (qsizetype record = 0; record < codes.size(); ++record) {
        const QByteArray glyph = expected.mid(record * layout.recordSize(), layout.recordSize());
        const std::optional<QByteArray> found = read.glyphOf(codes.at(record));
        drawn += glyph.count('\0') != glyph.size();
        if (found.value_or(QByteArray(glyph.size(), '\0')) != glyph)
            QFAIL(qPrintable(QStringLiteral("%1 differs").arg(codeText(codes.at(record)))));
    }
    QVERIFY2(drawn > 6000, qPrintable(QString::number(drawn)));
}

// From GB2312 the glyphs reach their Shift-JIS codes through Unicode: 阿
// (B0A2) is 88A2; 啊 (B0A1) has no JIS X 0208 code and is reported as a
// subset's missing character is.
void TestFontx::otherEncodingsGoThroughUnicode()
{
    const qint32 a = *CodeOrder::ofEncoding(*findEncoding(u"GB2312")).recordOf(0xB0A1);
    QByteArray raw(qint64(a + 2) * 32, '\0');
    raw.replace(qint64(a) * 32, 32, numberedGlyph(0));
    raw.replace(qint64(a + 1) * 32, 32, numberedGlyph(1));
    QVERIFY(writeFile(path(QStringLiteral("gb.bin")), raw));
    const ToolRun run = runFontTool(inDirectory({"convert", "--input", "@/gb.bin", "--encoding", "GB2312", "--format", "fontx",
                                                 "--output", "@/gb.fnt"}, m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY2(run.err.contains("1 character has no Shift-JIS code: \xE5\x95\x8A"), run.err.constData());
    const FontxFileRead font = readTestFontx(readFile(path(QStringLiteral("gb.fnt"))));
    QVERIFY2(font.trouble.isEmpty(), qPrintable(font.trouble));
    QCOMPARE(font.glyphOf(0x88A2).value_or(QByteArray()).toHex(), numberedGlyph(1).toHex());
    // Besides 阿's two bytes of dots, only the blank glyphs of the symbols
    // before 啊, at their own codes.
    QCOMPARE(font.glyphs.size() - font.glyphs.count('\0'), 2);
    QVERIFY(font.glyphOf(0x8140));  // the ideographic space, A1A1 in GB2312
}

// A cell over 255 dots does not fit the header's byte: one line, nothing
// written.
void TestFontx::largeCellsAreRefused()
{
    QVERIFY(writeFile(path(QStringLiteral("wide.bin")), QByteArray(32 * 16, '\x01')));
    const ToolRun run = runFontTool(inDirectory({"convert", "--input", "@/wide.bin", "--width", "256", "--height", "16",
                                                 "--format", "fontx", "--output", "@/wide.fnt"}, m_dir.path()));
    QCOMPARE(run.exitCode, kExitFailure);
    QCOMPARE(run.err, QByteArray("quorvane-font: FONTX2 takes cells of at most 255 dots each way, not 256x16\n"));
    QVERIFY(!QFile::exists(path(QStringLiteral("wide.fnt"))));
}

// More runs of codes than a byte counts: the shortest gaps are joined, so
// every code keeps a block and the fewest blank glyphs are added.
void TestFontx::blocksFitTheCountByte()
{
    QList<quint16> codes;
    for (int run = 0; run < 300; ++run) {
        codes << quint16(0x8140 + run * 10) << quint16(0x8141 + run * 10);
        if (run % 2)
            codes << quint16(0x8142 + run * 10);  // a shorter gap after the odd runs
    }
    const QList<FontxBlock> blocks = fontxBlocks(codes);
    QCOMPARE(blocks.size(), 255);
    qsizetype covered = 0;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        covered += blocks.at(i).last - blocks.at(i).first + 1;
        if (i > 0)
            QVERIFY(blocks.at(i).first > blocks.at(i - 1).last + 1);
    }
    for (quint16 code : codes) {
        QVERIFY(std::any_of(blocks.begin(), blocks.end(),
                            [code](const FontxBlock &block) { return code >= block.first && code <= block.last; }));
    }
    // 45 gaps of 7 codes (after odd runs) are the shortest to join.
    QCOMPARE(covered, codes.size() + 45 * 7);
    QCOMPARE(fontxBlocks({0x889F, 0x88A0, 0x8940}).size(), 2);
}

// A font whose glyphs make more runs of codes than a byte counts, written:
// user-defined codes (F040-FCFC, no characters), every other one drawn,
// go in 255 blocks, each drawn glyph under its code and the codes of the
// joined gaps blank.
void TestFontx::joinedBlocksHoldBlankGlyphs()
{
    const CodeOrder order = CodeOrder::ofEncoding(shiftJis());
    const qint32 first = *order.recordOf(0xF040);
    QByteArray raw(qint64(*order.recordCount()) * 32, '\0');
    QList<quint16> drawn;
    for (qint32 record = first; record < *order.recordCount(); record += 2) {
        raw.replace(qint64(record) * 32, 32, numberedGlyph(int(drawn.size())));
        drawn << *order.codeAt(record);
    }
    QVERIFY(writeFile(path(QStringLiteral("runs.bin")), raw));
    const ToolRun run = runFontTool(inDirectory({"convert", "--input", "@/runs.bin", "--encoding", "SJIS", "--format", "fontx",
                                                 "--output", "@/runs.fnt"}, m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const FontxFileRead font = readTestFontx(readFile(path(QStringLiteral("runs.fnt"))));
    QVERIFY2(font.trouble.isEmpty(), qPrintable(font.trouble));
    QCOMPARE(font.blocks.size(), 255);
    for (qsizetype k = 0; k < drawn.size(); ++k)
        QCOMPARE(font.glyphOf(drawn.at(k)).value_or(QByteArray()).toHex(), numberedGlyph(int(k)).toHex());
    qsizetype blank = 0;
    for (const auto &[start, end] : font.blocks) {
        for (int code = start; code <= end; ++code) {
            if (!drawn.contains(quint16(code)))
                blank += font.glyphOf(quint16(code)) == QByteArray(32, '\0') ? 1 : 0;
        }
    }
    QCOMPARE(blank + drawn.size(), font.glyphs.size() / 32);
}

void TestFontx::blankRecordsKeepCodesWithCharacters_data()
{
    QTest::addColumn<QByteArray>("charset");

    QTest::newRow("SHIFT_JIS") << QByteArray("SHIFT_JIS");
    QTest::newRow("CP932, user rows with characters") << QByteArray("CP932");
}

// A whole Shift-JIS font, blank but for a few records: a blank record
// goes in under its code exactly when the code has a character, asked of
// iconv code by code here; a drawn one under its code whether or not it
// has one (a user-defined glyph at F040, a glyph at 81AD, which JIS X 0208
// leaves unused), and a blank one at a code without a character splits a
// block.
void TestFontx::blankRecordsKeepCodesWithCharacters()
{
    QFETCH(QByteArray, charset);
    const CodeOrder order = CodeOrder::ofEncoding(shiftJis());
    const QList<quint16> codes = order.codes();
    const QList<quint16> drawnCodes{0x8141, 0x81AD, 0x889F, 0xF040, 0xFCFC};
    QByteArray raw(codes.size() * 32, '\0');
    for (qsizetype k = 0; k < drawnCodes.size(); ++k)
        raw.replace(sjisOffset(drawnCodes.at(k)), 32, numberedGlyph(int(k)));
    QVERIFY(writeFile(path(QStringLiteral("blank.bin")), raw));
    const ToolRun run = runFontTool(inDirectory({"convert", "--input", "@/blank.bin", "--encoding", "SJIS", "--charset",
                                                 QString::fromLatin1(charset), "--format", "fontx", "--output", "@/blank.fnt"},
                                                m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const FontxFileRead font = readTestFontx(readFile(path(QStringLiteral("blank.fnt"))));
    QVERIFY2(font.trouble.isEmpty(), qPrintable(font.trouble));

    CodeConverter converter(charset);
    QList<quint16> expected;
    for (quint16 code : codes) {
        const std::optional<char32_t> character = converter.toCodePoint(code >> 8, code & 0xFF);
        const bool control = character && (*character < 0x20 || (*character >= 0x7F && *character < 0xA0));
        if ((character && !control) || drawnCodes.contains(code))
            expected << code;
    }
    QList<quint16> written;
    for (const auto &[first, last] : font.blocks) {
        for (int code = first; code <= last; ++code)
            written << quint16(code);
    }
    QCOMPARE(written, expected);
    for (qsizetype k = 0; k < drawnCodes.size(); ++k)
        QCOMPARE(font.glyphOf(drawnCodes.at(k)).value_or(QByteArray()).toHex(), numberedGlyph(int(k)).toHex());
    QCOMPARE(font.glyphs.count('\0'), (expected.size() - drawnCodes.size()) * 32 + drawnCodes.size() * 30);
}

// probe reads the header and says it, with the commands that open the
// font; no guess.
void TestFontx::probeSaysWhatTheHeaderSays()
{
    const ToolRun run = runFontTool(inDirectory({"probe", "@/two.fnt"}, m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY2(run.out.contains("FONTX2 font \"HANDMADE\", double-byte, 16x16, 2 block(s) of Shift-JIS codes "
                              "(889F-88A1, 8940-8942), 6 glyphs"), run.out.constData());
    QVERIFY(run.out.contains("from byte 26"));
    QVERIFY(run.out.contains("quorvane-font show --font " + path(QStringLiteral("two.fnt")).toUtf8() + " --code 889F"));
    const ToolRun json = runFontTool(inDirectory({"probe", "--json", "@/two.fnt"}, m_dir.path()));
    QVERIFY(json.out.contains("\"format\": \"FONTX2\""));
    QVERIFY(json.out.contains("\"last\": \"8942\""));
}

QTEST_GUILESS_MAIN(TestFontx)
#include "tst_fontx.moc"
