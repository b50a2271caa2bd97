/*
 * Checks the picture drawn for a glyph, where it sits in the view, and the route from an open font
 * file to that picture. Most drawing tests hand a made-up record straight to drawGlyph and compare
 * pixels, while the display tests write a temporary file, open it through FontFile and let
 * displayGlyph pick the record. Two kinds of "nothing" are kept apart: without an open font
 * displayGlyph returns no value, but an address outside the file still gives a picture, with all
 * its dots blank.
 */
#include "fontfile.h"
#include "glyphdisplay.h"
#include "picturecheck.h"
#include "testfiles.h"
#include "usererror.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// Even bytes are 0x3C (00111100) and odd ones 0xA5 (10100101). Both mix ink and blank dots and
// neighbours differ, so reading the byte next to the right one changes the picture.
QByteArray checkerRecord(int bytes)
{
    QByteArray record(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        record[i] = char(i % 2 ? 0xA5 : 0x3C);
    return record;
}

// A 16 x 16 glyph at zoom 5, the viewer's first display.
DisplayRequest defaultRequest()
{
    // The address keeps its defaults here; a test that depends on which record is read must set
    // it.
    DisplayRequest request;
    request.width = request.height = 16;
    request.zoom = 5;
    return request;
}

} // namespace

class TestGlyphDisplay : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: the table for cellsArePixelExact must be called
    // cellsArePixelExact_data. Rename both together.
    void cellsArePixelExact_data();
    void cellsArePixelExact();
    void defaultGlyphPicture();
    void zoomOneLeavesWhite();
    void widthTwelveSkipsLowBits();
    void placement_data();
    void placement();
    void sizeBelowOneGivesEmptyPicture_data();
    void sizeBelowOneGivesEmptyPicture();
    void oversizePictureIsRefused_data();
    void oversizePictureIsRefused();
    void displayReadsTheRequestedRecord_data();
    void displayReadsTheRequestedRecord();
    void displayWithoutFontDoesNothing();
    void displayShowsRewrittenFile();
};

void TestGlyphDisplay::cellsArePixelExact_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("recordBytes");  // -1: the whole record
    QTest::newRow("16x16 zoom 2: one pixel a dot") << 16 << 16 << 2 << -1;
    QTest::newRow("16x16 zoom 3") << 16 << 16 << 3 << -1;
    QTest::newRow("16x16 zoom 5") << 16 << 16 << 5 << -1;
    // Two bytes a row with four spare bits. The second byte is 0xA5, so two of the spare bits are
    // set and would show up if they were drawn.
    QTest::newRow("12x12 zoom 5") << 12 << 12 << 5 << -1;
    QTest::newRow("24x24 zoom 7") << 24 << 24 << 7 << -1;
    QTest::newRow("5x3 zoom 10") << 5 << 3 << 10 << -1;
    // Cells are copied in chunks of four pixels that spill into the next
    // cell; the last cell of a row must not spill past it.
    QTest::newRow("1x1 zoom 9: one cell, the last of its row") << 1 << 1 << 9 << -1;
    QTest::newRow("3x2 zoom 4: cells exactly one chunk") << 3 << 2 << 4 << -1;
    QTest::newRow("20x3 zoom 6: cells one and a half chunks") << 20 << 3 << 6 << -1;
    // The full record is 2 x 4 = 8 bytes. Five bytes fill rows 0 and 1 and give row 2 its first
    // eight dots only.
    QTest::newRow("16x4 zoom 5, record ends inside row 2") << 16 << 4 << 5 << 5;
    QTest::newRow("24x2 zoom 4, record ends inside row 0") << 24 << 2 << 4 << 2;
    QTest::newRow("8x3 zoom 4, empty record") << 8 << 3 << 4 << 0;
}

void TestGlyphDisplay::cellsArePixelExact()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, zoom);
    QFETCH(int, recordBytes);
    // Rows are padded to whole bytes: width 12 takes (12 + 7) / 8 = 2 bytes, so 12 rows take 24. A
    // recordBytes of 0 is a real case, the empty record, which is why "no cut" is -1.
    QByteArray record = checkerRecord((width + 7) / 8 * height);
    if (recordBytes >= 0)
        record.truncate(recordBytes);
    const QImage picture = drawGlyph(record, width, height, zoom);
    // The text is empty when the whole picture matches; otherwise it becomes the failure message,
    // so a failing row tells which pixel was wrong.
    const QString wrong = firstWrongPixel(picture, width, height, zoom, recordDots(record, width));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestGlyphDisplay::defaultGlyphPicture()
{
    // First row 0xFF 0x00: eight black cells, then eight blue outlines.
    QByteArray record(32, '\0');
    // Bytes 0 and 1 make up row 0, with the highest bit leftmost, so this inks dots 0 to 7 and
    // leaves 8 to 15 blank.
    record[0] = char(0xFF);
    const QImage picture = drawGlyph(record, 16, 16, 5);
    QCOMPARE(picture.size(), QSize(80, 80));

    // Dot (0, 0): a 4 x 4 black square, white beyond it.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            QCOMPARE(pixelAt(picture, x, y), black);
    }
    // A cell paints zoom - 1 = 4 pixels each way; the fifth column and row stay white as the gap
    // to the next dot.
    QCOMPARE(pixelAt(picture, 4, 0), white);
    QCOMPARE(pixelAt(picture, 0, 4), white);

    // Dot (8, 0) starts at x = 40: a 4 x 4 blue ring around a white 2 x 2.
    QCOMPARE(pixelAt(picture, 40, 0), blue);
    QCOMPARE(pixelAt(picture, 43, 3), blue);
    QCOMPARE(pixelAt(picture, 41, 1), white);
    QCOMPARE(pixelAt(picture, 42, 2), white);
    QCOMPARE(pixelAt(picture, 44, 0), white);
    // Dot (15, 15) starts at 75 and ends at 78, so the last pixel belongs to its gap.
    QCOMPARE(pixelAt(picture, 79, 79), white);
}

void TestGlyphDisplay::zoomOneLeavesWhite()
{
    // Every dot is ink, yet a cell paints zoom - 1 = 0 pixels. The picture keeps its 16 x 16 size
    // and stays white.
    const QImage picture = drawGlyph(QByteArray(32, '\xFF'), 16, 16, 1);
    QCOMPARE(picture.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            QCOMPARE(pixelAt(picture, x, y), white);
    }
}

void TestGlyphDisplay::widthTwelveSkipsLowBits()
{
    // Rows of two bytes: 0x00 0x5F gives dots 8..11 blank, ink, blank, ink;
    // the low nibble's four set bits must not show or shift the next row.
    QByteArray record;
    // The explicit length 2 is needed because the bytes include a zero; without it QByteArray
    // would stop there, and "\x00\x5F" would become empty.
    for (int row = 0; row < 12; ++row)
        record.append(row % 2 ? QByteArray("\x80\x00", 2) : QByteArray("\x00\x5F", 2));
    const QImage picture = drawGlyph(record, 12, 12, 2);
    QCOMPARE(picture.size(), QSize(24, 24));
    // Even rows: 0x5F begins with 0101, which inks dots 9 and 11. Odd rows: 0x80 inks dot 0 alone.
    const QString wrong = firstWrongPixel(picture, 12, 12, 2, [](int column, int row) {
        if (row % 2)
            return column == 0;
        return column == 9 || column == 11;
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestGlyphDisplay::placement_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("topLeft");
    // Each coordinate is (view - picture) / 2, here (300 - 80) / 2 = 110. A picture larger than
    // the view gets a negative corner.
    QTest::newRow("80 x 80") << QSize(80, 80) << QPoint(110, 110);
    QTest::newRow("320 x 320 is clipped") << QSize(320, 320) << QPoint(-10, -10);
    // 219 / 2 gives 109 and -1 / 2 gives 0. Rounding down, as a right shift does, would turn the
    // second into -1.
    QTest::newRow("odd sizes truncate") << QSize(81, 301) << QPoint(109, 0);
    QTest::newRow("past the view by one") << QSize(303, 1) << QPoint(-1, 149);
    QTest::newRow("empty") << QSize(0, 0) << QPoint(150, 150);
}

void TestGlyphDisplay::placement()
{
    QFETCH(QSize, picture);
    QFETCH(QPoint, topLeft);
    QCOMPARE(placeInView(picture, QSize(300, 300)), topLeft);
}

void TestGlyphDisplay::sizeBelowOneGivesEmptyPicture_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("zoom");
    QTest::newRow("width 0") << 0 << 16 << 5;
    QTest::newRow("height 0") << 16 << 0 << 5;
    QTest::newRow("zoom 0") << 16 << 16 << 0;
    QTest::newRow("negative width") << -16 << 16 << 5;
    QTest::newRow("negative zoom") << 16 << 16 << -5;
    // Two negatives multiply to a positive, -8 x -8 = 64, so testing only the products would let
    // this row through. Each number has to be checked by itself.
    QTest::newRow("all negative") << -8 << -8 << -8;
}

void TestGlyphDisplay::sizeBelowOneGivesEmptyPicture()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, zoom);
    // The expected size is 0 x 0, which differs from a default-constructed QSize of -1 x -1.
    QCOMPARE(pictureSize(width, height, zoom), QSize(0, 0));
    QCOMPARE(drawGlyph(QByteArray(32, '\xFF'), width, height, zoom).size(), QSize(0, 0));
}

void TestGlyphDisplay::oversizePictureIsRefused_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("zoom");
    QTest::newRow("64x64 at zoom 1000") << 64 << 64 << 1000;
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and would pass for an empty picture
    // instead of being refused.
    QTest::newRow("zoom x width past 32 bits") << 65536 << 1 << 65536;
    QTest::newRow("largest numbers") << INT_MAX << INT_MAX << INT_MAX;
    // Only 16385 pixels in all, so the length of the side is what gets it refused. The next row is
    // the opposite case, with 268435456 pixels.
    QTest::newRow("too wide") << 16385 << 1 << 1;
    QTest::newRow("too many pixels") << 16384 << 16384 << 1;
}

void TestGlyphDisplay::oversizePictureIsRefused()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, zoom);
    try {
        // The record is empty, so the refusal has to come from the three numbers alone.
        drawGlyph(QByteArray(), width, height, zoom);
        QFAIL("an oversize picture was made");
    } catch (const UserError &error) {
        // The message is compared because the type UserError alone would not show which error was
        // raised.
        QCOMPARE(error.message(), UserError::outOfResources().message());
    }
}

void TestGlyphDisplay::displayReadsTheRequestedRecord_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("glyphNumber");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("trail");
    QTest::addColumn<int>("expectedRecord");  // -1: no record, all blank

    // The mode travels through the table as an int and is cast back when the request is built.
    const int code = int(AddressMode::Code);
    const int index = int(AddressMode::Index);
    QTest::newRow("code A1A1") << code << 0 << "GB2312" << 0xA1 << 0xA1 << 0;
    QTest::newRow("code A1A3") << code << 0 << "GB2312" << 0xA1 << 0xA3 << 2;
    // Glyph number 9 lies past the four records, so using it in code mode would give a blank
    // picture instead of record 3.
    QTest::newRow("code UNICODE 0003") << code << 9 << "UNICODE" << 0 << 3 << 3;
    QTest::newRow("index 1 ignores the code") << index << 1 << "GB2312" << 0xA1 << 0xA3 << 1;
    // Records are numbered 0 to 3, so number 4 starts at byte 128, exactly the end of the file.
    QTest::newRow("index past the end") << index << 4 << "GB2312" << 0xA1 << 0xA1 << -1;
    QTest::newRow("code below the first") << code << 0 << "GB2312" << 0xA1 << 0xA0 << -1;
}

void TestGlyphDisplay::displayReadsTheRequestedRecord()
{
    QFETCH(int, mode);
    QFETCH(int, glyphNumber);
    QFETCH(QString, encoding);
    QFETCH(int, lead);
    QFETCH(int, trail);
    QFETCH(int, expectedRecord);

    // Four 16 x 16 records, each with its own pattern.
    QTemporaryDir dir;
    const QByteArray content = patternedRecords(4, 32);
    const QString path = dir.filePath("font.bin");
    QVERIFY(writeFile(path, content));

    FontFile font;
    QVERIFY(font.open(path));
    // A display first, so that a position left over from it would show.
    DisplayRequest request = defaultRequest();
    request.address.mode = AddressMode::Index;
    request.address.glyphNumber = 3;
    QVERIFY(displayGlyph(font, request).has_value());

    // Replaces the whole address, so nothing of the index 3 request carries over. The values
    // follow the member order: mode, number, encoding, lead, trail.
    request.address = {AddressMode(mode), glyphNumber, encoding, lead, trail};
    const std::optional<QImage> picture = displayGlyph(font, request);
    QVERIFY(picture.has_value());
    // The expected bytes are cut directly from the written content, 32 to a record, so the check
    // does not lean on the offset code it tests.
    const QByteArray record = expectedRecord < 0 ? QByteArray(32, '\0')
                                                 : content.mid(expectedRecord * 32, 32);
    const QString wrong = firstWrongPixel(*picture, 16, 16, 5, recordDots(record, 16));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestGlyphDisplay::displayWithoutFontDoesNothing()
{
    FontFile font;
    QVERIFY(!displayGlyph(font, defaultRequest()).has_value());
    // A failed open must leave the font as unusable as one that was never opened.
    QVERIFY(!font.open(QStringLiteral("/nonexistent/font.bin")));
    QVERIFY(!displayGlyph(font, defaultRequest()).has_value());
}

void TestGlyphDisplay::displayShowsRewrittenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("font.bin");
    // The QFile is closed when the lambda ends, so the new bytes are in the file before the next
    // display reads it.
    const auto writeRecord = [&](char fill) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(32, fill));
    };
    writeRecord('\xFF');
    FontFile font;
    QVERIFY(font.open(path));
    DisplayRequest request = defaultRequest();
    request.address = {AddressMode::Code, 0, QStringLiteral("GB2312"), 0xA1, 0xA1};
    const QImage before = *displayGlyph(font, request);
    QCOMPARE(pixelAt(before, 0, 0), black);

    writeRecord('\x00');
    // The font is not opened again, so the new content shows only if the display reads the file
    // afresh. Pixel (0, 0) turns from solid black to the blue outline of a blank dot.
    const QImage after = *displayGlyph(font, request);
    QCOMPARE(pixelAt(after, 0, 0), blue);
}

// Runs without an application object, which QImage and file access do not need. The moc include
// below is required because the Q_OBJECT class is defined in this .cpp.
QTEST_APPLESS_MAIN(TestGlyphDisplay)
#include "tst_glyphdisplay.moc"
