// Rendering characters of the fonts installed on this machine through
// FreeType: placement on the baseline, clipping, missing characters, the
// fonts' own code tables, and files that are not fonts.

#include "encodings.h"
#include "sources/glyphrenderer.h"
#include "model/nativecode.h"
#include "testfiles.h"
#include "toolerrorof.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both are fixed system paths, so a test whose font is absent is skipped rather than failed.
// kMiscFonts keeps its final slash because font names are appended to it directly.
const QString kZenHei = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
const QString kMiscFonts = QStringLiteral("/usr/share/fonts/X11/misc/");

// Null stands for two cases, no such file and a file that would not open. OPEN_OR_SKIP tests for
// the file first, so null there means a real failure, and the reason has gone to the test log as a
// warning.
std::unique_ptr<GlyphRenderer> openFont(const QString &path, int width, int height)
{
    if (!QFile::exists(path))
        return nullptr;
    std::unique_ptr<GlyphRenderer> renderer;
    const QString error = toolErrorOf([&] { renderer = GlyphRenderer::open(path, width, height); });
    if (!renderer)
        qWarning("%s", qPrintable(error));
    return renderer;
}

// This has to be a macro: QSKIP and QVERIFY return from the function they stand in, which must be
// the test itself. It expands to several statements and declares the renderer, so it cannot be the
// body of an if without braces.
#define OPEN_OR_SKIP(renderer, path, width, height)                                  \
    if (!QFile::exists(path))                                                          \
        QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(path)));            \
    std::unique_ptr<GlyphRenderer> renderer = openFont(path, width, height);           \
    QVERIFY(renderer)

// The lowest row with an inked dot, or -1.
int lowestRow(const GlyphBitmap &glyph)
{
    // Row 0 is the top, so the search runs upwards from the bottom and the first dot met settles
    // the answer.
    for (int y = glyph.height() - 1; y >= 0; --y) {
        for (int x = 0; x < glyph.width(); ++x) {
            if (glyph.dot(x, y))
                return y;
        }
    }
    return -1;
}

} // namespace

class TestGlyphRenderer : public QObject
{
    Q_OBJECT

private slots:
    void lettersShareTheBaseline_data();
    void lettersShareTheBaseline();
    void clipsAndCountsWhatDoesNotFit();
    void countsMissingCharacters();
    void nativeTableAgreesWithIconv_data();
    void nativeTableAgreesWithIconv();
    void shiftJisToJis_data();
    void shiftJisToJis();
    void refusesFilesThatAreNotFonts_data();
    void refusesFilesThatAreNotFonts();
};

void TestGlyphRenderer::lettersShareTheBaseline_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("12") << 12;
    QTest::newRow("16") << 16;
    QTest::newRow("24") << 24;
}

// H and x stand on the baseline and a hanzi fills the cell, none of them
// clipped; g hangs below the baseline.
void TestGlyphRenderer::lettersShareTheBaseline()
{
    QFETCH(int, size);
    OPEN_OR_SKIP(renderer, kZenHei, size, size);
    const int baseline = renderer->baseline();
    // The baseline is counted in rows from the top and lies in the lower half of the cell: for
    // size 16, from 9 to 15. It is the first row below the letters, so with a baseline of 14 the
    // lowest dot of H is in row 13.
    QVERIFY(baseline > size / 2 && baseline < size);

    QCOMPARE(lowestRow(renderer->render(U'H')), baseline - 1);
    QCOMPARE(lowestRow(renderer->render(U'x')), baseline - 1);
    const GlyphBitmap hanzi = renderer->render(U'啊');
    QCOMPARE(hanzi.width(), size);
    QCOMPARE(hanzi.height(), size);
    QVERIFY(lowestRow(hanzi) > baseline - 3);
    for (char32_t character : {U'H', U'x', U'啊'}) {
        const std::optional<SourceGlyph> drawn = renderer->draw(character);
        QVERIFY(drawn);
        QVERIFY(!drawn->clipped);
    }
    QVERIFY(lowestRow(renderer->render(U'g')) >= baseline);
}

void TestGlyphRenderer::clipsAndCountsWhatDoesNotFit()
{
    OPEN_OR_SKIP(narrow, kZenHei, 6, 16);
    const std::optional<SourceGlyph> drawn = narrow->draw(U'啊');
    QVERIFY(drawn);
    QVERIFY(drawn->clipped);
    const GlyphBitmap clipped = drawn->dots;
    QCOMPARE(clipped.width(), 6);
    QVERIFY(!clipped.isBlank());
    QCOMPARE(narrow->render(U'啊'), clipped);

    // The same glyph whole, cut to 6 columns, is what the narrow cell kept.
    std::unique_ptr<GlyphRenderer> wide = openFont(kZenHei, 16, 16);
    QVERIFY(wide);
    // The cell keeps the left columns and drops the rest; a glyph scaled or shifted to fit would
    // differ here.
    QCOMPARE(clipped.toText(), wide->render(U'啊').resized(6, 16).toText());
    QVERIFY(!wide->draw(U'啊')->clipped);
}

void TestGlyphRenderer::countsMissingCharacters()
{
    OPEN_OR_SKIP(renderer, kZenHei, 16, 16);
    QVERIFY(!renderer->draw(0x10FFFD));  // a private use character
    QVERIFY(!renderer->draw(0xE0001));   // a language tag
    // render() gives a blank bitmap for a missing character, so only draw() can tell it from a
    // space, which is present but blank.
    QVERIFY(renderer->render(0xE0001).isBlank());
    const std::optional<SourceGlyph> space = renderer->draw(U' ');  // present, with no dots
    QVERIFY(space);
    QVERIFY(space->dots.isBlank());
}

void TestGlyphRenderer::nativeTableAgreesWithIconv_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("code");
    QTest::addColumn<uint>("character");
    // Whether the font's own table takes codes with the high bit of each byte clear: GB2312 B0A1
    // is then 3021. BIG5 codes do not fit in seven bits a byte.
    QTest::addColumn<bool>("sevenBit");

    QTest::newRow("GB2312 B0A1 in guob16") << "guob16.pcf.gz" << "GB2312" << 0xB0A1 << 0x554Au << true;
    QTest::newRow("GB2312 A1A2 in guob16") << "guob16.pcf.gz" << "GB2312" << 0xA1A2 << 0x3001u << true;
    QTest::newRow("SJIS 889F in j90-16") << "j90-16.pcf.gz" << "SJIS" << 0x889F << 0x4E9Cu << true;
    QTest::newRow("SJIS EAA4 in shnmk16") << "shnmk16.pcf.gz" << "SJIS" << 0xEAA4 << 0x7199u << true;
    QTest::newRow("BIG5 A440 in taipei16") << "taipei16.pcf.gz" << "BIG5" << 0xA440 << 0x4E00u << false;
}

// An X11 font of GB2312, JIS X 0208 or BIG5 has no Unicode table: the
// glyph found by the code (--native) and the one found by the character
// through iconv must be the same, and not blank.
void TestGlyphRenderer::nativeTableAgreesWithIconv()
{
    QFETCH(QString, font);
    QFETCH(QString, encoding);
    QFETCH(int, code);
    QFETCH(uint, character);
    QFETCH(bool, sevenBit);

    OPEN_OR_SKIP(renderer, kMiscFonts + font, 16, 16);
    QCOMPARE(renderer->nativeCodesAreSevenBit(), sevenBit);
    QVERIFY(renderer->hasUnicodeTable());
    const std::optional<SourceGlyph> native =
        renderer->drawNative(nativeCode(*findEncoding(encoding), quint16(code), sevenBit));
    const std::optional<SourceGlyph> byCharacter = renderer->draw(character);
    QVERIFY(native);
    QVERIFY(byCharacter);
    // Without this check two blank glyphs would compare equal and the test would pass on nothing.
    QVERIFY(!native->dots.isBlank());
    QCOMPARE(native->dots.toText(), byCharacter->dots.toText());
}

void TestGlyphRenderer::shiftJisToJis_data()
{
    // One Shift-JIS lead byte covers two JIS rows: trails 40 to 9E, leaving out 7F, give the odd
    // row and 9F to FC the even one. Lead 88 is 7 past 81, so its rows are 2F and 30; trail 9F is
    // the first cell of the even row, hence 3021.
    QTest::addColumn<int>("sjis");
    QTest::addColumn<int>("jis");
    QTest::newRow("8140, first") << 0x8140 << 0x2121;
    QTest::newRow("817E, before the gap") << 0x817E << 0x215F;
    QTest::newRow("8180, after the gap") << 0x8180 << 0x2160;
    QTest::newRow("829F, hiragana, the even row") << 0x829F << 0x2421;
    QTest::newRow("889F") << 0x889F << 0x3021;
    QTest::newRow("9FFC, last of the low leads") << 0x9FFC << 0x5E7E;
    QTest::newRow("E040, first of the high leads") << 0xE040 << 0x5F21;
    QTest::newRow("EAA4") << 0xEAA4 << 0x7426;
    // Zero marks a code with no JIS counterpart; it cannot be mistaken for a result, since both
    // bytes of a JIS code are at least 21.
    QTest::newRow("817F, no trail") << 0x817F << 0;
    QTest::newRow("A040, kana lead") << 0xA040 << 0;
    QTest::newRow("813F, low trail") << 0x813F << 0;
}

void TestGlyphRenderer::shiftJisToJis()
{
    QFETCH(int, sjis);
    QFETCH(int, jis);
    // The leading :: reaches the free function, which the test slot of the same name would
    // otherwise hide.
    QCOMPARE(int(::shiftJisToJis(quint16(sjis))), jis);
}

void TestGlyphRenderer::refusesFilesThatAreNotFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text") << "notes.ttf" << QByteArray("this is not a font\n");
    QTest::newRow("empty") << "empty.pcf" << QByteArray();
    // The length is given because the bytes start with a zero, where a plain C string would end.
    QTest::newRow("truncated TrueType") << "cut.ttf" << QByteArray("\0\1\0\0\0\x10\0\0", 8);
    QTest::newRow("missing") << "missing.ttf" << QByteArray();
}

void TestGlyphRenderer::refusesFilesThatAreNotFonts()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (name != QLatin1String("missing.ttf"))
        QVERIFY(writeFile(path, content));

    const QString error = toolErrorOf([&] { GlyphRenderer::open(path, 16, 16); });
    // An empty message fails here too, so this also proves that opening was refused. Only the
    // start is compared, as the reason after the path differs from case to case.
    QVERIFY2(error.startsWith(QStringLiteral("cannot read ") + path), qPrintable(error));
    QVERIFY(!error.contains(QLatin1Char('\n')));
}

QTEST_GUILESS_MAIN(TestGlyphRenderer)
#include "tst_glyphrenderer.moc"
