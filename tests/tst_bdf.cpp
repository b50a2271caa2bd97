// BDF export: what FreeType and X's bdftopcf read back from the fonts we
// write, the codes glyphs go under (Unicode, or each encoding's own X11
// codes), and the records that cannot be written. Every font is written as
// convert writes it: through the one way out, record by record.

#include "model/charset.h"
#include "model/codeorder.h"
#include "encodings.h"
#include "commands/build.h"
#include "fontfixtures.h"
#include "fontwriting.h"
#include "testfiles.h"
#include "toolerrorof.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A glyph that fills the cell's outline: a row or column lost or moved at
// any edge shows.
GlyphBitmap box(int width, int height)
{
    GlyphBitmap glyph(width, height);
    for (int x = 0; x < width; ++x) {
        glyph.setDot(x, 0, true);
        glyph.setDot(x, height - 1, true);
    }
    for (int y = 0; y < height; ++y) {
        glyph.setDot(0, y, true);
        glyph.setDot(width - 1, y, true);
    }
    return glyph;
}

// A whole font of `encoding` in `layout`, blank but for 中 (an F), 一 (a
// corner dot) and 人 (the cell's outline).
QByteArray fixtureFont(const Encoding &encoding, const RecordLayout &layout)
{
    const CodeOrder order = CodeOrder::ofEncoding(encoding);
    CodeConverter converter(charsetFor(encoding));
    GlyphBitmap corner(layout.width, layout.height);
    corner.setDot(layout.width - 1, layout.height - 1, true);
    QMap<int, GlyphBitmap> glyphs;
    const QList<std::pair<char32_t, GlyphBitmap>> drawn = {
        {U'中', letterF()}, {U'一', corner}, {U'人', box(layout.width, layout.height)}};
    for (const auto &[character, glyph] : drawn)
        glyphs.insert(*order.recordOf(*converter.fromCodePoint(character)), glyph);
    return makeFont(layout, *order.recordCount(), glyphs);
}

// `raw`, a whole font of `encoding` in `layout`, written as BDF to `path`.
WrittenFont writeBdf(const QString &path, const QByteArray &raw, const Encoding &encoding, const RecordLayout &layout,
                     int ascent, bool native, const QString &family = QStringLiteral("Fixture"))
{
    FontToWrite font{findOutputFormat(u"bdf"), layout, raw, CodeOrder::ofEncoding(encoding), family, ascent};
    if (native)
        font.formatValues.insert(QStringLiteral("bdf-native"), QString());
    return writeFont(path, font);
}

// The value of a line "KEY value" of the BDF text, the first one after `from`.
QByteArray lineValue(const QByteArray &text, const QByteArray &key, qsizetype from = 0)
{
    const qsizetype at = text.indexOf('\n' + key + ' ', from);
    if (at < 0)
        return "<no " + key + ">";
    const qsizetype start = at + key.size() + 2;
    return text.mid(start, text.indexOf('\n', start) - start);
}

} // namespace

Q_DECLARE_METATYPE(Scan)
Q_DECLARE_METATYPE(BitOrder)

class TestBdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void readBackByFreeTypeAndBdftopcf_data();
    void readBackByFreeTypeAndBdftopcf();
    void codesAndRegistries_data();
    void codesAndRegistries();
    void recordsWithoutACharacter();
    void fontName();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestBdf::readBackByFreeTypeAndBdftopcf_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("native");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("ascent");
    QTest::addColumn<Scan>("scan");
    QTest::addColumn<int>("ink");
    QTest::newRow("GB2312 16x16 Unicode") << "GB2312" << false << 16 << 16 << 14 << Scan::Rows << 1;
    QTest::newRow("GB2312 16x16 native") << "GB2312" << true << 16 << 16 << 14 << Scan::Rows << 1;
    QTest::newRow("GB2312 11x13, no descent") << "GB2312" << false << 11 << 13 << 13 << Scan::Rows << 1;
    QTest::newRow("GBK 24x24 columns ink 0") << "GBK" << false << 24 << 24 << 21 << Scan::Columns << 0;
    QTest::newRow("GBK 12x12 native") << "GBK" << true << 12 << 12 << 10 << Scan::Rows << 1;
    QTest::newRow("BIG5 16x16 native") << "BIG5" << true << 16 << 16 << 14 << Scan::ColumnBands << 1;
    QTest::newRow("SJIS 16x16 native") << "SJIS" << true << 16 << 16 << 14 << Scan::Rows << 1;
    QTest::newRow("UNICODE 9x18") << "UNICODE" << false << 9 << 18 << 15 << Scan::Rows << 1;
    // Rows of five bytes: eight hex digits a step, then the last byte's two.
    QTest::newRow("GB2312 33x20") << "GB2312" << false << 33 << 20 << 17 << Scan::Rows << 1;
}

// FreeType reads the BDF back into the same raw font, record for record,
// and bdftopcf turns it into a PCF without a word.
void TestBdf::readBackByFreeTypeAndBdftopcf()
{
    QFETCH(QString, encoding);
    QFETCH(bool, native);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, ascent);
    QFETCH(Scan, scan);
    QFETCH(int, ink);
    const Encoding &enc = *findEncoding(encoding);
    const RecordLayout layout{width, height, scan, BitOrder::MsbFirst, ink == 1};
    const QByteArray raw = fixtureFont(enc, layout);
    writeBdf(path("font.bdf"), raw, enc, layout, ascent, native);

    BuildOptions options;
    options.fonts = {path("font.bdf")};
    options.encoding = &enc;
    options.native = native;
    options.layout = exportLayout(width, height);
    options.outputPath = path("back.bin");
    const BuildReport report = runBuild(options);
    QCOMPARE(report.clipped, 0);
    const QByteArray back = readFile(path("back.bin"));
    const QByteArray rows = repacked(raw, layout, options.layout);  // the fixture in the rows BDF stores
    QCOMPARE(back.size(), rows.size());
    for (qsizetype record = 0; record < rows.size() / layout.recordSize(); ++record) {
        const qsizetype size = options.layout.recordSize();
        if (back.mid(record * size, size) != rows.mid(record * size, size))
            QFAIL(qPrintable(QStringLiteral("record %1 differs:\n%2\nexpected\n%3").arg(record)
                                 .arg(unpackGlyph(back.mid(record * size, size), options.layout).toText(),
                                      unpackGlyph(rows.mid(record * size, size), options.layout).toText())));
    }

    QProcess bdftopcf;
    bdftopcf.start(QStringLiteral("bdftopcf"), {QStringLiteral("-o"), path("font.pcf"), path("font.bdf")});
    if (!bdftopcf.waitForStarted())
        QSKIP("bdftopcf (xfonts-utils) is not installed");
    QVERIFY(bdftopcf.waitForFinished(60000));
    const QByteArray said = bdftopcf.readAllStandardError() + bdftopcf.readAllStandardOutput();
    QVERIFY2(said.isEmpty(), said.constData());
    QCOMPARE(bdftopcf.exitCode(), 0);
    QVERIFY(QFileInfo(path("font.pcf")).size() > 0);
}

void TestBdf::codesAndRegistries_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("native");
    QTest::addColumn<QByteArray>("registry");
    QTest::addColumn<uint>("encodingOfZhong");  // the ENCODING of 中
    QTest::addColumn<uint>("defaultChar");      // the space's, else the ideographic space's
    QTest::newRow("GB2312") << "GB2312" << false << QByteArray("\"ISO10646\" \"1\"") << 0x4E2Du << 0x3000u;
    // X11's GB2312.1980 and JIS X 0208 fonts keep codes as two 7-bit bytes.
    QTest::newRow("GB2312 native") << "GB2312" << true << QByteArray("\"GB2312.1980\" \"0\"") << 0x5650u << 0x2121u;
    QTest::newRow("GBK native") << "GBK" << true << QByteArray("\"GBK\" \"0\"") << 0xD6D0u << 0xA1A1u;
    QTest::newRow("BIG5 native") << "BIG5" << true << QByteArray("\"BIG5\" \"0\"") << 0xA4A4u << 0xA140u;
    QTest::newRow("SJIS native") << "SJIS" << true << QByteArray("\"JISX0208.1983\" \"0\"") << 0x4366u << 0x2121u;
    QTest::newRow("UNICODE native") << "UNICODE" << true << QByteArray("\"ISO10646\" \"1\"") << 0x4E2Du << 0x20u;
}

// Each glyph goes under its character, or under the code X11 fonts of the
// encoding use; the properties name the registry, and a space stands in
// for missing characters.
void TestBdf::codesAndRegistries()
{
    QFETCH(QString, encoding);
    QFETCH(bool, native);
    QFETCH(QByteArray, registry);
    QFETCH(uint, encodingOfZhong);
    QFETCH(uint, defaultChar);
    const Encoding &enc = *findEncoding(encoding);
    const RecordLayout layout{16, 16};
    const WrittenFont written = writeBdf(path("font.bdf"), fixtureFont(enc, layout), enc, layout, 14, native);
    const QByteArray text = readFile(path("font.bdf"));
    QCOMPARE(lineValue(text, "CHARSET_REGISTRY") + ' ' + lineValue(text, "CHARSET_ENCODING"), registry);
    QCOMPARE(lineValue(text, "DEFAULT_CHAR"), QByteArray::number(defaultChar));
    QCOMPARE(lineValue(text, "FONT_ASCENT") + ' ' + lineValue(text, "FONT_DESCENT"), QByteArray("14 2"));
    QCOMPARE(lineValue(text, "PIXEL_SIZE"), QByteArray("16"));
    QCOMPARE(lineValue(text, "CHARS").toInt(), text.count("\nSTARTCHAR "));
    QVERIFY2(written.written.startsWith(QStringLiteral("BDF, %1 glyphs under ").arg(QString::fromLatin1(lineValue(text, "CHARS")))),
             qPrintable(written.written));

    // The F of 中 under its ENCODING, row by row.
    const qsizetype glyph = text.indexOf("\nENCODING " + QByteArray::number(encodingOfZhong) + '\n');
    QVERIFY2(glyph > 0, "no glyph under the ENCODING of 中");
    QCOMPARE(lineValue(text, "STARTCHAR", text.lastIndexOf("\nSTARTCHAR ", glyph)), QByteArray("uni4E2D"));
    QCOMPARE(lineValue(text, "BBX", glyph), QByteArray("16 16 0 -2"));
    const qsizetype bitmap = text.indexOf("BITMAP\n", glyph) + 7;
    QCOMPARE(text.mid(bitmap, 15), QByteArray("FFE0\nC000\nC000\n"));
}

// Records with dots but no character have no Unicode code to go under
// and are counted; with native codes they are written. A font with no
// character at all is refused.
void TestBdf::recordsWithoutACharacter()
{
    const Encoding &gb = *findEncoding(u"GB2312");
    const RecordLayout layout{8, 8};
    // Record 94 is A2A1, a code GB2312 leaves unassigned.
    const QByteArray raw = makeFont(layout, kGb2312Records, {{94, box(8, 8)}, {1410, box(8, 8)}});
    const WrittenFont unicode = writeBdf(path("unicode.bdf"), raw, gb, layout, 7, false);
    QCOMPARE(unicode.notes, QStringList{QStringLiteral("1 record(s) with dots have no Unicode character to go under in BDF; left out")});
    QVERIFY(!readFile(path("unicode.bdf")).contains("\nENCODING 8737\n"));
    const WrittenFont native = writeBdf(path("native.bdf"), raw, gb, layout, 7, true);
    QVERIFY2(native.notes.isEmpty(), qPrintable(native.notes.join(QLatin1Char('\n'))));
    const QByteArray nativeText = readFile(path("native.bdf"));
    QCOMPARE(lineValue(nativeText, "CHARS"), QByteArray::number(kGb2312Records));
    QVERIFY(nativeText.contains("STARTCHAR code2221\nENCODING 8737\n"));

    // Sixteen records by number stand for no character (ASCII starts at 0x20).
    const FontToWrite none{findOutputFormat(u"bdf"), layout, makeFont(layout, 16, {{3, box(8, 8)}})};
    QCOMPARE(toolErrorOf([&] { writeFont(path("none.bdf"), none); }), QStringLiteral("BDF: no record stands for a Unicode character"));
    QVERIFY(!QFile::exists(path("none.bdf")));
}

// The FONT name is an XLFD name of 14 fields, whatever the source's name
// holds.
void TestBdf::fontName()
{
    const Encoding &gb = *findEncoding(u"GB2312");
    const RecordLayout layout{24, 24};
    writeBdf(path("named.bdf"), fixtureFont(gb, layout), gb, layout, 21, true, QStringLiteral("AR PL-UMing \"CN\" 明体*"));
    QCOMPARE(lineValue(readFile(path("named.bdf")), "FONT"),
             QByteArray("-misc-AR PL UMing CN-Medium-R-Normal--24-240-72-72-C-240-GB2312.1980-0"));
}

QTEST_GUILESS_MAIN(TestBdf)
#include "tst_bdf.moc"
