// quorvane-font sheet: every inked dot of the records asked for is drawn,
// nothing else is black, invalid codes are grey, and the program writes
// the picture that drawSheet() makes.

#include "encodings.h"
#include "fontfixtures.h"
#include "fonttool.h"
#include "commands/sheet.h"
#include "formats/sheetpicture.h"
#include "testfiles.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Expects one byte per pixel, as in Format_Grayscale8. QImage pads its lines to a multiple of 4
// bytes, so only the first width() bytes of each are counted.
qint64 countPixels(const QImage &image, uchar value)
{
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        count += std::count(line, line + image.width(), value);
    }
    return count;
}

qint64 inkedDots(const RawFont &font, qint32 first, qint32 count)
{
    qint64 dots = 0;
    // The range is cut at the end of the font: for first 8170 and count 100 only the 8 records up
    // to 8177 are counted.
    for (qint32 record = first; record < qMin(first + count, font.recordCount()); ++record) {
        const GlyphBitmap glyph = font.glyph(record);
        for (int y = 0; y < glyph.height(); ++y) {
            for (int x = 0; x < glyph.width(); ++x)
                dots += glyph.dot(x, y);
        }
    }
    return dots;
}

// A GB2312 font of 11 x 13 cells: an F in every tenth record, a dot in
// the corner of every seventh.
RawFont gbFont()
{
    QMap<int, GlyphBitmap> glyphs;
    GlyphBitmap corner(11, 13);
    corner.setDot(10, 12, true);
    for (int record = 0; record < 87 * 94; record += 7)
        glyphs.insert(record, corner);
    // The order of the loops matters, because insert() replaces an earlier glyph. Records
    // divisible by both 7 and 10, such as 0, 70 and 140, end up with the F.
    for (int record = 0; record < 87 * 94; record += 10)
        glyphs.insert(record, letterF());
    const RecordLayout layout{11, 13};
    return RawFont(makeFont(layout, 87 * 94, glyphs), layout);
}

} // namespace

class TestFontSheet : public QObject
{
    Q_OBJECT

private slots:
    void drawsEveryDotAndNothingElse_data();
    void drawsEveryDotAndNothingElse();
    void greysCodesThatAreNotValid();
    void tooLargeIsNotDrawn_data();
    void tooLargeIsNotDrawn();
    void programWritesTheSheet();
    void refuses_data();
    void refuses();
};

// The rows cover both code orders, a whole font, one lead byte and a range cut short by the end of
// the font.
void TestFontSheet::drawsEveryDotAndNothingElse_data()
{
    QTest::addColumn<bool>("codeOrder");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("scale");
    QTest::newRow("all, GB2312") << true << 0 << 87 * 94 << 1;
    QTest::newRow("lead B0, scale 3") << true << 1410 << 94 << 3;
    // 35 is not a multiple of 16, so this range does not begin at a multiple of the row length.
    QTest::newRow("a range by record number") << false << 35 << 100 << 2;
    // Only 8 of the 100 records exist. Record 8170 holds an F and 8176 a corner dot, so there is
    // still ink to count.
    QTest::newRow("a range past the end") << false << 8170 << 100 << 2;
}

void TestFontSheet::drawsEveryDotAndNothingElse()
{
    QFETCH(bool, codeOrder);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, scale);
    const RawFont font = gbFont();
    const CodeOrder order = codeOrder ? CodeOrder::ofEncoding(*findEncoding(u"GB2312")) : CodeOrder::byRecordNumber();
    const QImage sheet = drawSheet(font, order, first, count, scale);
    QVERIFY(!sheet.isNull());
    // sheetSize() has to predict the size of the picture exactly, since it is also what decides
    // whether a sheet can be drawn.
    const SheetSize size = sheetSize(font.layout(), font.recordCount(), order, first, count, scale);
    QCOMPARE(QSize(int(size.width), int(size.height)), sheet.size());
    QCOMPARE(sheet.format(), QImage::Format_Grayscale8);
    // A dot becomes a square of scale x scale pixels, 9 at scale 3. Labels have a grey value of
    // their own and do not add to the ink, so a missing or extra dot changes this total.
    QCOMPARE(countPixels(sheet, kSheetInk), inkedDots(font, first, count) * scale * scale);
    QVERIFY(countPixels(sheet, kSheetLabel) > 0);
    // 16 glyphs a row beside the labels.
    QVERIFY(sheet.width() > 16 * 11 * scale);
    // Allows one pixel beside each cell and less than 60 * scale for the labels. At scale 2 the
    // width must lie between 352 and 488.
    QVERIFY(sheet.width() < 16 * (11 * scale + 1) + 60 * scale);
}

// GB2312 has 94 trail bytes, A1-FE: of the 96 places in the rows of a lead
// byte, A0 and FF are not codes.
void TestFontSheet::greysCodesThatAreNotValid()
{
    const RawFont font = gbFont();
    const QImage lead = drawSheet(font, CodeOrder::ofEncoding(*findEncoding(u"GB2312")), 1410, 94, 2);
    // Two places of 22 x 26 pixels make 1144. The count is exact, so grey must fill the cell and
    // nothing outside it.
    QCOMPARE(countPixels(lead, kSheetNoCode), qint64(2) * (11 * 2) * (13 * 2));
    const QImage all = drawSheet(font, CodeOrder::ofEncoding(*findEncoding(u"GB2312")), 0, 87 * 94, 1);
    // Each of the 87 leads has the same two places: 2 * 87 * 143 = 24882 pixels at scale 1.
    QCOMPARE(countPixels(all, kSheetNoCode), qint64(2) * 87 * 11 * 13);
    // By record number there are no invalid codes, and 32 records fill two rows of 16 completely.
    const QImage byNumber = drawSheet(font, CodeOrder::byRecordNumber(), 0, 32, 1);
    QCOMPARE(countPixels(byNumber, kSheetNoCode), 0);
}

// The expected heights are written out as sums so that they can be followed. For the first row,
// 2^24 records in rows of 16 give 2^20 rows, each 256 * 16 + 1 = 4097 pixels high.
void TestFontSheet::tooLargeIsNotDrawn_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("scale");
    QTest::addColumn<qint64>("sheetHeight");
    QTest::addColumn<bool>("fits");
    // 2^20 rows of cells 4097 pixels high: past 2^32, which wrapped in int.
    QTest::newRow("height past 32 bits") << 1 << 256 << (1 << 24) << 16 << qint64(45) + (qint64(1) << 20) * 4097 << false;
    // Few pixels, but higher than the PNG library writes.
    QTest::newRow("a million rows high") << 1 << 1 << 8000000 << 1 << qint64(12) + 500000 * 2 << false;
    // 7999000 records need 499938 rows, the last one half full, so the division has to round up.
    // The height is 999888 and must fit, while the 1000012 of the row before must not, so the
    // limit lies between them.
    QTest::newRow("under both limits") << 1 << 1 << 7999000 << 1 << qint64(12) + 499938 * 2 << true;
}

// The sheet's size is worked out in 64 bits before anything is drawn; one
// that does not fit is not drawn at all.
void TestFontSheet::tooLargeIsNotDrawn()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, records);
    QFETCH(int, scale);
    QFETCH(qint64, sheetHeight);
    QFETCH(bool, fits);
    const RecordLayout layout{width, height};
    const SheetSize size = sheetSize(layout, records, CodeOrder::byRecordNumber(), 0, records, scale);
    QCOMPARE(size.height, sheetHeight);
    QCOMPARE(size.fits(), fits);
    // Only a record of one byte is tried, 8000000 bytes in all. The 1 x 256 cell takes 256 bytes,
    // and 2^24 such records would need 4 GiB just for the font.
    if (!fits && layout.recordSize() == 1)
        QVERIFY(drawSheet(RawFont(QByteArray(records, '\0'), layout), CodeOrder::byRecordNumber(), 0, records, scale).isNull());
}

void TestFontSheet::programWritesTheSheet()
{
    QTemporaryDir dir;
    const RawFont font = gbFont();
    QVERIFY(writeFile(dir.filePath(QStringLiteral("gb.bin")), font.bytes()));
    // The lead byte B0 stands for the 94 records from 1410, the same range that is passed to
    // drawSheet() for the expected picture.
    const ToolRun run = runFontTool({"sheet", "-f", dir.filePath(QStringLiteral("gb.bin")), "-e", "GB2312",
                                     "--width", "11", "--height", "13", "--lead", "B0", "--scale", "3",
                                     "-o", dir.filePath(QStringLiteral("b0.png"))});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QImage written(dir.filePath(QStringLiteral("b0.png")));
    QVERIFY(!written.isNull());
    const QImage expected = drawSheet(font, CodeOrder::ofEncoding(*findEncoding(u"GB2312")), 1410, 94, 3);
    // The PNG may load in another pixel format, and QImage's comparison takes the format into
    // account, so the picture is converted first.
    QCOMPARE(written.convertToFormat(QImage::Format_Grayscale8), expected);
    // The count is of the records drawn, blank ones included, not of the glyphs with ink.
    QVERIFY2(run.out.contains("94 glyphs"), run.out.constData());
}

void TestFontSheet::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Leaves out the output, because the rows differ in it and the last one tests its absence.
    const QStringList font{"-f", "@/f.bin", "--width", "11", "--height", "13"};
    QTest::newRow("from past the end") << font + QStringList{"--from", "9000", "-o", "@/s.png"}
                                       << 1 << "record 9000 is past the end";
    QTest::newRow("scale 0") << font + QStringList{"--scale", "0", "-o", "@/s.png"} << 2 << "--scale must be";
    QTest::newRow("output is the input") << font + QStringList{"-o", "@/f.bin"} << 1 << "same file as the input";
    QTest::newRow("no output") << font << 2 << "no --output";
}

void TestFontSheet::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // A new directory for each row, so an s.png cannot be left over from another one.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("f.bin")), gbFont().bytes()));
    const ToolRun run = runFontTool(QStringList{"sheet"} + inDirectory(arguments, dir.path()));
    QCOMPARE(run.exitCode, exitCode);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QLatin1String("quorvane-font: ")) && err.contains(message), qPrintable(err));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("s.png"))));
    // gbFont() gives the same bytes on every call, so it serves as the reference for the untouched
    // input.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("f.bin"))), gbFont().bytes());
}

// QImage works without a QGuiApplication, so the sheets can be drawn and compared without a
// display.
QTEST_GUILESS_MAIN(TestFontSheet)
#include "tst_fontsheet.moc"
