// --format lvgl-bin: LVGL's binary font. Its tables are lv_font_conv's
// (LVGL's own converter, installed into the build tree by the
// lv_font_conv_install fixture) for the same glyphs from Unifont's outlines
// byte for byte, where the two lay the font out alike, and glyph for glyph
// through the tests' reader of the format where they do not; read the way
// LVGL's loader reads it, every character of a long run and of all of
// GB2312 is found with its own glyph; what LVGL's glyph descriptions
// cannot hold is refused.

#include "fonttool.h"
#include "lvglbinreader.h"
#include "model/charset.h"
#include "model/codeorder.h"
#include "encodings.h"
#include "sources/hexfont.h"
#include "testfiles.h"

#include <QFile>
#include <QHash>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <tuple>

namespace {

const QString kUnifontOtf = QStringLiteral("/usr/share/fonts/opentype/unifont/unifont.otf");

QList<uint> run(uint first, uint last, uint skipEvery = 0)
{
    QList<uint> codePoints;
    for (uint c = first; c <= last; ++c) {
        if (!skipEvery || (c - first) % skipEvery != skipEvery - 1)
            codePoints << c;
    }
    return codePoints;
}

// U+4E00-U+4FFF (512 in a run), two code points in three of
// U+5000-U+5050, あ 漢 龍: full-width glyphs with ink.
QList<uint> cjkCharacters()
{
    return run(0x4E00, 0x4FFF) + run(0x5000, 0x5050, 3) + QList<uint>{0x3042, 0x6F22, 0x9F8D};
}

QList<uint> gb2312Characters()
{
    CodeConverter gb2312("GB2312");
    QList<uint> characters;
    for (quint16 code : CodeOrder::ofEncoding(*findEncoding(u"GB2312")).codes()) {
        if (const std::optional<char32_t> c = gb2312.toCodePoint(code >> 8, code & 0xFF))
            characters << uint(*c);
    }
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

QString textOf(const QList<uint> &codePoints)
{
    QString text;
    for (uint c : codePoints)
        text += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    return text;
}

QString hexName(uint codePoint)
{
    return QStringLiteral("U+%1").arg(codePoint, 4, 16, QLatin1Char('0'));
}

// The head with its underline's two fields blanked: lv_font_conv 1.5.3
// writes the thickness where the position goes and leaves the thickness
// 0; ours says -1 and 1, as the C file does.
QByteArray headWithoutUnderline(QByteArray head)
{
    return head.replace(44, 4, QByteArray(4, '\0'));
}

} // namespace

class TestLvglBin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsLvFontConv_data();
    void sameAsLvFontConv();
    void loadsAsLvglLoadsIt_data();
    void loadsAsLvglLoadsIt();
    void firstRecordOfACharacterWins();
    void refusesMoreMapsThanLvglCounts_data();
    void refusesMoreMapsThanLvglCounts();
    void refusesWhatLvglCannotHold_data();
    void refusesWhatLvglCannotHold();

private:
    QString ours(const QString &name, const QList<uint> &codePoints, QSize cell = {16, 16});
    QString theirs(const QString &name, const QList<uint> &codePoints);

    QTemporaryDir m_dir;
    HexFont m_unifont;
};

void TestLvglBin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!QFile::exists(QStringLiteral(QUORVANE_LV_FONT_CONV)))
        QFAIL("lv_font_conv is not installed in the build tree: the lv_font_conv_install fixture did not run");
    if (!QFile::exists(kUnifontOtf))
        QFAIL("unifont.otf is missing: install fonts-unifont (scripts/setup.sh test)");
    m_unifont = readHexFile(QStringLiteral(QUORVANE_UNIFONT_HEX));
    QVERIFY(!m_unifont.glyphs.isEmpty());
}

// Our font of `codePoints` from Unifont's .hex in `cell`, blank ones kept.
QString TestLvglBin::ours(const QString &name, const QList<uint> &codePoints, QSize cell)
{
    const QString chars = m_dir.filePath(name + QStringLiteral(".txt"));
    const QString output = m_dir.filePath(name + QStringLiteral(".bin"));
    if (!writeFile(chars, textOf(codePoints).toUtf8()))
        return {};
    const ToolRun built = runFontTool({"build", "--unifont", QStringLiteral(QUORVANE_UNIFONT_HEX), "--encoding", "UNICODE",
                                       "--chars-from", chars, "--keep-space", "--width", QString::number(cell.width()),
                                       "--height", QString::number(cell.height()), "--format", "lvgl-bin", "--output", output});
    return built.exitCode == 0 ? output : QString();
}

// lv_font_conv's of the same code points from unifont.otf at 16 pixels.
QString TestLvglBin::theirs(const QString &name, const QList<uint> &codePoints)
{
    QStringList ranges;
    for (uint c : codePoints)
        ranges << QStringLiteral("0x%1").arg(c, 0, 16);
    const QString output = m_dir.filePath(name + QStringLiteral("-lv_font_conv.bin"));
    QProcess conv;
    conv.setProcessChannelMode(QProcess::MergedChannels);
    conv.start(QStringLiteral(QUORVANE_LV_FONT_CONV), {"--font", kUnifontOtf, "-r", ranges.join(QLatin1Char(',')), "--size", "16",
                                                      "--bpp", "1", "--no-compress", "--autohint-off", "--format", "bin",
                                                      "-o", output});
    return conv.waitForFinished(120000) && conv.exitCode() == 0 ? output : QString();
}

void TestLvglBin::sameAsLvFontConv_data()
{
    QTest::addColumn<QList<uint>>("codePoints");
    QTest::addColumn<bool>("sameBytes");
    QTest::newRow("runs, a gapped run, scattered") << cjkCharacters() << true;
    // lv_font_conv gives a blank glyph a box of one blank dot; ours has
    // none, and no bitmap.
    QTest::newRow("with a blank glyph") << cjkCharacters() + QList<uint>{0x3000} << false;
}

void TestLvglBin::sameAsLvFontConv()
{
    QFETCH(QList<uint>, codePoints);
    QFETCH(bool, sameBytes);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString oursFile = ours(tag, codePoints);
    const QString theirsFile = theirs(tag, codePoints);
    QVERIFY(!oursFile.isEmpty() && !theirsFile.isEmpty());
    const LvglBinRead mine = readLvglBin(readFile(oursFile), CountRule::AsWritten);
    const LvglBinRead conv = readLvglBin(readFile(theirsFile), CountRule::AsWritten);
    QVERIFY2(mine.trouble.isEmpty(), qPrintable(mine.trouble));
    QVERIFY2(conv.trouble.isEmpty(), qPrintable(conv.trouble));
    if (sameBytes) {
        QCOMPARE(headWithoutUnderline(mine.tables.value("head")).toHex(' '), headWithoutUnderline(conv.tables.value("head")).toHex(' '));
        for (const char *label : {"cmap", "loca", "glyf"})
            QVERIFY2(mine.tables.value(label) == conv.tables.value(label), label);
    }
    QCOMPARE(mine.lineHeight(), conv.lineHeight());
    QCOMPARE(mine.baseLine(), conv.baseLine());
    const LvglDump mineGlyphs = mine.dump(codePoints);
    const LvglDump convGlyphs = conv.dump(codePoints);
    QCOMPARE(mineGlyphs.glyphs.size(), codePoints.size());
    QCOMPARE(mineGlyphs.glyphs.keys(), convGlyphs.glyphs.keys());
    for (uint c : codePoints) {
        const LvglDump::Glyph a = mineGlyphs.glyphs.value(c), b = convGlyphs.glyphs.value(c);
        QVERIFY2(a.advance16 == b.advance16, qPrintable(hexName(c)));
        if (!b.rows.contains('#')) {
            QVERIFY2(a.width == 0 && a.height == 0 && a.rows.isEmpty(), qPrintable(hexName(c)));
            continue;
        }
        QVERIFY2(std::tie(a.width, a.height, a.x, a.y, a.rows) == std::tie(b.width, b.height, b.x, b.y, b.rows),
                 qPrintable(hexName(c) + QLatin1Char('\n') + QString::fromLatin1(a.rows + "lv_font_conv's:\n" + b.rows)));
    }
}

void TestLvglBin::loadsAsLvglLoadsIt_data()
{
    QTest::addColumn<QList<uint>>("codePoints");
    QTest::addColumn<bool>("lvFontConvMisread");
    QTest::addColumn<QSize>("cell");
    QTest::newRow("a run of 300") << run(0x4E00, 0x4F2B) << false << QSize(16, 16);
    // 256 code points, two in three: lv_font_conv lays them out as one
    // Format0 map, whose 256 entries LVGL's loader counts as 0.
    QTest::newRow("a gapped run of 256") << run(0x5000, 0x50FF, 3) << true << QSize(16, 16);
    QTest::newRow("all of GB2312") << gb2312Characters() << false << QSize(16, 16);
    // Boxes of a few dots ('.', ','), whose bits are fewer than a word,
    // among narrow and wide ones.
    QTest::newRow("ASCII's printable characters") << run(0x21, 0x7E) << false << QSize(16, 16);
    // Rows of other sizes: of one byte (glyphs cut at the cell's edge),
    // three, five, and wider than a word.
    QTest::newRow("8 x 8 cells") << run(0x21, 0x7E) << false << QSize(8, 8);
    QTest::newRow("24 x 24 cells") << run(0x4E00, 0x4F2B) + run(0x21, 0x7E) << false << QSize(24, 24);
    QTest::newRow("40 x 13 cells") << run(0x4E00, 0x4E7F) << false << QSize(40, 13);
    QTest::newRow("72 x 20 cells") << run(0x4E00, 0x4F2B) + run(0x21, 0x7E) << false << QSize(72, 20);
}

// Each character's glyph, found the way LVGL finds it in what its loader
// read, is Unifont's, at its place in the 16 x 16 cell.
void TestLvglBin::loadsAsLvglLoadsIt()
{
    QFETCH(QList<uint>, codePoints);
    QFETCH(bool, lvFontConvMisread);
    QFETCH(QSize, cell);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    if (lvFontConvMisread) {
        // The reader sees the loader's misreading where there is one.
        const QString theirsFile = theirs(tag, codePoints);
        QVERIFY(!theirsFile.isEmpty());
        QList<uint> misread;
        readLvglBin(readFile(theirsFile), CountRule::AsLvglReadsIt).dump(codePoints, &misread);
        QVERIFY(!misread.isEmpty());
    }
    const QString oursFile = ours(tag, codePoints, cell);
    QVERIFY(!oursFile.isEmpty());
    const LvglBinRead font = readLvglBin(readFile(oursFile), CountRule::AsLvglReadsIt);
    QVERIFY2(font.trouble.isEmpty(), qPrintable(font.trouble));
    QList<uint> misread;
    const LvglDump dump = font.dump(codePoints, &misread);
    QVERIFY2(misread.isEmpty(), qPrintable(hexName(misread.value(0))));
    QCOMPARE(dump.lineHeight, cell.height());
    if (cell == QSize(16, 16))
        QCOMPARE(dump.baseLine, 2);
    for (uint c : codePoints) {
        QVERIFY2(dump.glyphs.contains(c), qPrintable(hexName(c)));
        // Unifont's glyph at the cell's top left, cut at its edges
        GlyphBitmap expected(cell.width(), cell.height());
        const GlyphBitmap drawn = m_unifont.glyphs.value(c, GlyphBitmap(16, 16));
        for (int y = 0; y < std::min(drawn.height(), cell.height()); ++y) {
            for (int x = 0; x < std::min(drawn.width(), cell.width()); ++x)
                expected.setDot(x, y, drawn.dot(x, y));
        }
        const GlyphBitmap found = dump.cell(c, cell.width(), dump.lineHeight - dump.baseLine);
        QVERIFY2(found == expected, qPrintable(hexName(c) + QLatin1Char('\n') + found.toText() + QStringLiteral("Unifont's:\n") + expected.toText()));
    }
}

// Big5 has characters under two codes (兀 at A461 and C94A): of their
// records, the first one's glyph goes under the character.
void TestLvglBin::firstRecordOfACharacterWins()
{
    const Encoding &big5 = *findEncoding(u"BIG5");
    CodeConverter converter(charsetFor(big5));
    const QList<quint16> codes = CodeOrder::ofEncoding(big5).codes();
    QHash<char32_t, qsizetype> firstRecord;
    qsizetype first = -1, second = -1;
    for (qsizetype i = 0; i < codes.size() && second < 0; ++i) {
        const std::optional<char32_t> c = converter.toCodePoint(codes.at(i) >> 8, codes.at(i) & 0xFF);
        if (c && firstRecord.contains(*c))
            std::tie(first, second) = std::pair(firstRecord.value(*c), i);
        else if (c)
            firstRecord.insert(*c, i);
    }
    QVERIFY(second > first && first >= 0);
    QByteArray font((second + 1) * 32, '\0');
    font[first * 32] = char(0x80);                          // one dot
    font.replace(second * 32, 32, QByteArray(32, '\xFF'));  // all ink
    const QString input = m_dir.filePath(QStringLiteral("big5.raw"));
    const QString output = m_dir.filePath(QStringLiteral("big5-lvgl.bin"));
    QVERIFY(writeFile(input, font));
    const ToolRun run = runFontTool({"convert", "--input", input, "--encoding", "BIG5", "--format", "lvgl-bin", "--output", output});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const LvglBinRead read = readLvglBin(readFile(output), CountRule::AsLvglReadsIt);
    QVERIFY2(read.trouble.isEmpty(), qPrintable(read.trouble));
    const uint character = uint(*converter.toCodePoint(codes.at(first) >> 8, codes.at(first) & 0xFF));
    const LvglDump::Glyph glyph = read.dump({character}).glyphs.value(character);
    QCOMPARE(glyph.rows, QByteArray("#\n"));
}

void TestLvglBin::refusesMoreMapsThanLvglCounts_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("binary") << "lvgl-bin";
    QTest::newRow("C") << "lvgl";
}

// 512 runs of 10 code points, 20 apart: each run its own map, one more
// than LVGL's font description counts (in the C file, a value its 9-bit
// field would cut short).
void TestLvglBin::refusesMoreMapsThanLvglCounts()
{
    QFETCH(QString, format);
    QList<uint> codePoints;
    for (uint run = 0; run < 512; ++run)
        codePoints += ::run(0x4E00 + run * 30, 0x4E00 + run * 30 + 9);
    const QString chars = m_dir.filePath(QStringLiteral("runs.txt"));
    const QString output = m_dir.filePath(QStringLiteral("runs.") + format);
    const QStringList build{"build", "--unifont", QStringLiteral(QUORVANE_UNIFONT_HEX), "--encoding", "UNICODE",
                            "--chars-from", chars, "--format", format, "--output", output};
    QVERIFY(writeFile(chars, textOf(codePoints).toUtf8()));
    const ToolRun run = runFontTool(build);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("quorvane-font: LVGL: the characters take 512 character maps, more than the 511 "
                                 "LVGL counts; leave some out\n"));
    QVERIFY(!QFile::exists(output));
    // One run fewer is written.
    codePoints.resize(codePoints.size() - 10);
    QVERIFY(writeFile(chars, textOf(codePoints).toUtf8()));
    const ToolRun fewer = runFontTool(build);
    QVERIFY2(fewer.exitCode == 0, fewer.err.constData());
    QVERIFY2(fewer.out.contains(" in 511 character map(s)"), fewer.out.constData());
}

namespace {

// A record of a `width` x `height` cell with one dot at (x, y).
QByteArray oneDot(int width, int height, int x, int y)
{
    QByteArray record((width + 7) / 8 * height, '\0');
    record[y * ((width + 7) / 8) + x / 8] = char(0x80 >> (x % 8));
    return record;
}

} // namespace

void TestLvglBin::refusesWhatLvglCannotHold_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<int>("records");
    QTest::addColumn<QByteArray>("inked");  // the last record's bytes, or every record's with --encoding
    QTest::addColumn<QString>("error");
    QTest::newRow("a cell 256 wide") << QStringList{"--width", "256", "--height", "16"} << 0x42 << QByteArray(512, '\xFF')
                                     << "LVGL binary fonts take cells of at most 255 dots wide, not 256x16";
    QTest::newRow("ink 150 dots right") << QStringList{"--width", "160", "--height", "16"} << 0x42 << oneDot(160, 16, 150, 0)
                                        << "LVGL binary: the glyph of U+0041 (1x1 dots at 150,13) does not fit LVGL's glyph "
                                           "descriptions (boxes of at most 255 dots each way, at most 127 dots from the baseline "
                                           "and the cell's left edge); use --format lvgl and LV_FONT_FMT_TXT_LARGE";
    QTest::newRow("over 1 MiB of dots") << QStringList{"--width", "128", "--height", "128", "--encoding", "UNICODE"} << 600
                                        << QByteArray(2048, '\xFF')
                                        << "LVGL binary: the glyphs take 1095680 bytes, more than the 1048576 LVGL's glyph "
                                           "descriptions reach; use --format lvgl and LV_FONT_FMT_TXT_LARGE, or a subset";
    QTest::newRow("no character") << QStringList{"--width", "8", "--height", "8", "--count", "32"} << 32 << QByteArray(8, '\xFF')
                                  << "LVGL: no record stands for a Unicode character";
}

// One line, and no file.
void TestLvglBin::refusesWhatLvglCannotHold()
{
    QFETCH(QStringList, layout);
    QFETCH(int, records);
    QFETCH(QByteArray, inked);
    QFETCH(QString, error);
    const bool everyRecord = layout.contains(QStringLiteral("--encoding"));
    QByteArray font = everyRecord ? inked.repeated(records) : QByteArray((records - 1) * inked.size(), '\0') + inked;
    const QString input = m_dir.filePath(QStringLiteral("refused.raw"));
    const QString output = m_dir.filePath(QStringLiteral("refused.bin"));
    QVERIFY(writeFile(input, font));
    const ToolRun run = runFontTool(QStringList{"convert", "--input", input} + layout + QStringList{"--format", "lvgl-bin", "--output", output});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("quorvane-font: ") + error + QLatin1Char('\n'));
    QVERIFY(!QFile::exists(output));
}

QTEST_GUILESS_MAIN(TestLvglBin)
#include "tst_lvglbin.moc"
