// PSF export: the glyphs as the console reads them, the Unicode table as
// kbd's psfgettable reads it, and the cells and sizes PSF cannot carry.
// Every font is written as convert writes it: through the one way out,
// record by record.

#include "fontfixtures.h"
#include "fontwriting.h"
#include "testfiles.h"
#include "toolerrorof.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// The 32-byte PSF2 header as eight little-endian words.
QList<quint32> headerWords(const QByteArray &psf)
{
    QList<quint32> words;
    for (int i = 0; i < 8 && psf.size() >= 32; ++i)
        words << qFromLittleEndian<quint32>(psf.constData() + i * 4);
    return words;
}

// `records` records of `layout`, each with dots of its own: record n
// holds n's bits on its first row and the cell's corner dot.
QByteArray numberedFont(const RecordLayout &layout, int records)
{
    QMap<int, GlyphBitmap> glyphs;
    for (int record = 0; record < records; ++record) {
        GlyphBitmap glyph(layout.width, layout.height);
        for (int bit = 0; bit < 8; ++bit)
            glyph.setDot(bit, 0, record & (0x80 >> bit));
        glyph.setDot(layout.width - 1, layout.height - 1, true);
        glyphs.insert(record, glyph);
    }
    return makeFont(layout, records, glyphs);
}

// `data`, records of `layout` by number, each byte `charset`'s character,
// written as PSF to `path`.
WrittenFont writePsf(const QString &path, const QByteArray &data, const RecordLayout &layout, const QByteArray &charset)
{
    FontToWrite font{findOutputFormat(u"psf"), layout, data};
    font.byteCharset = charset;
    return writeFont(path, font);
}

// The notes of a font whose layout PSF keeps: none but what the console
// will not load.
QStringList consoleNotes(const WrittenFont &written)
{
    return written.notes.filter(QStringLiteral("warning: "));
}

} // namespace

Q_DECLARE_METATYPE(Scan)
Q_DECLARE_METATYPE(BitOrder)

class TestPsf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void glyphsUnpackAsWritten_data();
    void glyphsUnpackAsWritten();
    void unicodeTableReadByPsfgettable_data();
    void unicodeTableReadByPsfgettable();
    void cellsTheConsoleDoesNotDraw();
    void fontsTheConsoleDoesNotLoad_data();
    void fontsTheConsoleDoesNotLoad();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestPsf::glyphsUnpackAsWritten_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Scan>("scan");
    QTest::addColumn<BitOrder>("order");
    QTest::addColumn<int>("ink");
    QTest::newRow("8x16 rows") << 8 << 16 << Scan::Rows << BitOrder::MsbFirst << 1;
    QTest::newRow("9x16 rows") << 9 << 16 << Scan::Rows << BitOrder::MsbFirst << 1;
    QTest::newRow("12x24 columns lsb") << 12 << 24 << Scan::Columns << BitOrder::LsbFirst << 1;
    QTest::newRow("16x32 column-bands ink 0") << 16 << 32 << Scan::ColumnBands << BitOrder::MsbFirst << 0;
}

// The header describes the cell, and each glyph unpacked from the file in
// rows, msb first, ink 1 is the record it came from, whatever its layout.
void TestPsf::glyphsUnpackAsWritten()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Scan, scan);
    QFETCH(BitOrder, order);
    QFETCH(int, ink);
    const RecordLayout layout{width, height, scan, order, ink == 1};
    const QByteArray raw = numberedFont(layout, 256);
    const WrittenFont font = writePsf(path("font.psf"), raw, layout, "CP437");
    // Records in another layout are converted, and say so; nothing else is said.
    QCOMPARE(font.notes.size(), layout == exportLayout(width, height) ? 0 : 1);
    QVERIFY(consoleNotes(font).isEmpty());
    const QByteArray psf = readFile(path("font.psf"));
    const int rowBytes = (width + 7) / 8;
    QCOMPARE(headerWords(psf),
             (QList<quint32>{0x864AB572, 0, 32, 1, 256, quint32(rowBytes * height), quint32(height), quint32(width)}));
    const RecordLayout rows = exportLayout(width, height);
    for (int record = 0; record < 256; ++record) {
        const GlyphBitmap written = unpackGlyph(psf.mid(32 + record * rows.recordSize(), rows.recordSize()), rows);
        const GlyphBitmap expected = unpackGlyph(raw.mid(record * layout.recordSize(), layout.recordSize()), layout);
        QVERIFY2(written == expected, qPrintable(QStringLiteral("record %1:\n%2").arg(record).arg(written.toText())));
    }
}

void TestPsf::unicodeTableReadByPsfgettable_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QStringList>("lines");  // psfgettable's lines for some records
    QTest::newRow("CP437") << QByteArray("CP437")
                           << QStringList{"0x001\t", "0x041\tU+0041", "0x082\tU+00e9", "0x0db\tU+2588",
                                          "0x0e1\tU+00df", "0x0ff\tU+00a0", "0x100\t"};
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << QStringList{"0x041\tU+0041", "0x0c1\tU+0430"};
    // Without a table only ASCII is known; nothing else is guessed.
    QTest::newRow("no charset") << QByteArray() << QStringList{"0x020\tU+0020", "0x07e\tU+007e", "0x07f\t",
                                                               "0x082\t", "0x0db\t"};
}

// Record n stands for byte n of the character set; controls and records
// past 0xFF have no entry.
void TestPsf::unicodeTableReadByPsfgettable()
{
    QFETCH(QByteArray, charset);
    QFETCH(QStringList, lines);
    const RecordLayout layout{8, 16};
    const WrittenFont written = writePsf(path("font.psf"), numberedFont(layout, 300), layout, charset);
    QProcess psfgettable;
    psfgettable.start(QStringLiteral("psfgettable"), {path("font.psf")});
    if (!psfgettable.waitForStarted())
        QSKIP("psfgettable (kbd) is not installed");
    QVERIFY(psfgettable.waitForFinished(60000));
    QCOMPARE(psfgettable.exitCode(), 0);
    const QStringList table = QString::fromUtf8(psfgettable.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(table.filter(QRegularExpression(QStringLiteral("^0x"))).size(), 300);
    for (const QString &line : lines)
        QVERIFY2(table.contains(line), qPrintable(line));
    const qsizetype mapped = table.filter(QRegularExpression(QStringLiteral("^0x.*U\\+"))).size();
    QVERIFY2(written.written.startsWith(QStringLiteral("PSF 2, 300 glyphs, %1 in its Unicode table").arg(mapped)),
             qPrintable(written.written));
}

// Cells the console does not draw are refused.
void TestPsf::cellsTheConsoleDoesNotDraw()
{
    const RecordLayout wide{24, 24};
    QCOMPARE(toolErrorOf([&] { writePsf(path("wide.psf"), numberedFont(wide, 4), wide, {}); }),
             QStringLiteral("PSF: the console draws cells 8, 9, 12 or 16 dots wide; this font is 24 wide"));
    QVERIFY(!QFile::exists(path("wide.psf")));
}

void TestPsf::fontsTheConsoleDoesNotLoad_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("glyphs");
    QTest::addColumn<bool>("tooMany");  // more glyphs than the console loads
    QTest::addColumn<bool>("tooBig");   // a bigger file than setfont reads
    QTest::newRow("512 of 8x16") << 8 << 16 << 512 << false << false;
    QTest::newRow("600 of 8x8") << 8 << 8 << 600 << true << false;
    // Each glyph takes its bytes and an end mark in the table, which also
    // holds CP437's characters (413 bytes of UTF-8): 3,820 glyphs of 16
    // bytes stay under 64 KiB, 3,840 do not.
    QTest::newRow("3820 of 8x16") << 8 << 16 << 3820 << true << false;
    QTest::newRow("3840 of 8x16") << 8 << 16 << 3840 << true << true;
    QTest::newRow("252 of 16x128") << 16 << 128 << 252 << false << false;
    QTest::newRow("255 of 16x128") << 16 << 128 << 255 << false << true;
    QTest::newRow("512 of 16x128") << 16 << 128 << 512 << false << true;
}

// A font the console would refuse, by its glyph count or its file's size,
// is written all the same (PSF 2 allows it), with a warning for each
// reason that gives the file's size; kbd's psfgettable reads the file
// exactly when its size is not warned of.
void TestPsf::fontsTheConsoleDoesNotLoad()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, glyphs);
    QFETCH(bool, tooMany);
    QFETCH(bool, tooBig);
    const RecordLayout cell{width, height};
    const WrittenFont written = writePsf(path("sized.psf"), numberedFont(cell, glyphs), cell, "CP437");
    const QByteArray psf = readFile(path("sized.psf"));
    QCOMPARE(headerWords(psf).value(4), quint32(glyphs));
    QStringList warnings;
    if (tooMany)
        warnings << QStringLiteral("warning: %1 glyphs; the Linux console loads at most 512").arg(glyphs);
    if (tooBig)
        warnings << QStringLiteral("warning: the font is %1 bytes; the Linux console's setfont reads at most 65536 "
                                   "(64 KiB)").arg(psf.size());
    QCOMPARE(written.notes, warnings);

    QProcess psfgettable;
    psfgettable.start(QStringLiteral("psfgettable"), {path("sized.psf")});
    if (!psfgettable.waitForStarted())
        QSKIP("psfgettable (kbd) is not installed");
    QVERIFY(psfgettable.waitForFinished(60000));
    QCOMPARE(psfgettable.exitCode() != 0, tooBig);
    QCOMPARE(psfgettable.readAllStandardError().contains("Font is too big"), tooBig);
}

QTEST_GUILESS_MAIN(TestPsf)
#include "tst_psf.moc"
