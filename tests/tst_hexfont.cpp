// Reading GNU Unifont's unifont.hex: one line, a whole file, and a file
// that arrives through a pipe.

#include "sources/hexfont.h"
#include "model/recordlayout.h"
#include "testfiles.h"
#include "toolerrorof.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Glyph digits whose 32 bytes all differ, so that a byte moved anywhere
// shows, and the 16 x 16 record (two bytes a row) they must become.
const QByteArray kWide = "0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20";
const QByteArray kWideRecord = kWide;
// An 8-dot glyph is one byte per row, at the left of the 16-dot row.
const QByteArray kNarrow = "8182838485868788898A8B8C8D8E8F90";
const QByteArray kNarrowRecord = "8100820083008400850086008700880089008A008B008C008D008E008F009000";

QByteArray recordHex(const GlyphBitmap &glyph)
{
    return packGlyph(glyph.resized(16, 16), RecordLayout{}).toHex().toUpper();
}

} // namespace

class TestHexFont : public QObject
{
    Q_OBJECT

private slots:
    void parseLine_data();
    void parseLine();
    void readSkipsMalformedLinesAndKeepsFirstGlyph();
    void readsPipeToItsEnd_data();
    void readsPipeToItsEnd();
    void stopsAtALineTooLong_data();
    void stopsAtALineTooLong();
};

void TestHexFont::parseLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("record");

    QTest::newRow("16 wide") << "554A:" + kWide << true << 0x554Au << 16 << kWideRecord;
    QTest::newRow("8 wide, at the left") << "0041:" + kNarrow << true << 0x41u << 8 << kNarrowRecord;
    QTest::newRow("lower-case digits") << "554a:" + kWide.toLower() << true << 0x554Au << 16 << kWideRecord;
    QTest::newRow("CRLF") << "0041:" + kNarrow + "\r\n" << true << 0x41u << 8 << kNarrowRecord;
    QTest::newRow("trailing blanks") << "0041:" + kNarrow + " \t\n" << true << 0x41u << 8 << kNarrowRecord;
    QTest::newRow("five-digit code point") << "1F600:" + kWide << true << 0x1F600u << 16 << kWideRecord;
    QTest::newRow("last code point") << "10FFFF:" + kNarrow << true << 0x10FFFFu << 8 << kNarrowRecord;

    const QByteArray none;
    QTest::newRow("beyond Unicode") << "110000:" + kNarrow << false << 0u << 0 << none;
    QTest::newRow("three-digit code") << "041:" + kNarrow << false << 0u << 0 << none;
    QTest::newRow("seven-digit code") << "0000041:" + kNarrow << false << 0u << 0 << none;
    QTest::newRow("non-hex code") << "00G1:" + kNarrow << false << 0u << 0 << none;
    QTest::newRow("leading blank") << " 0041:" + kNarrow << false << 0u << 0 << none;
    QTest::newRow("no colon") << "0041" + kNarrow << false << 0u << 0 << none;
    QTest::newRow("second colon") << "0041:" + kNarrow.left(16) + ":" + kNarrow.mid(16)
                                  << false << 0u << 0 << none;
    QTest::newRow("empty line") << QByteArray() << false << 0u << 0 << none;
    QTest::newRow("no digits") << QByteArray("0041:") << false << 0u << 0 << none;
    QTest::newRow("31 digits") << "0041:" + kNarrow.left(31) << false << 0u << 0 << none;
    QTest::newRow("33 digits") << "0041:" + kNarrow + "0" << false << 0u << 0 << none;
    QTest::newRow("48 digits (a 12-wide glyph)") << "0041:" + kWide.left(48) << false << 0u << 0 << none;
    QTest::newRow("65 digits") << "554A:" + kWide + "0" << false << 0u << 0 << none;
    QTest::newRow("non-hex digit at the end") << "554A:" + kWide.left(63) + "G" << false << 0u << 0 << none;
    QTest::newRow("blank inside digits") << "554A:" + kWide.left(32) + " " + kWide.mid(33)
                                         << false << 0u << 0 << none;
    QTest::newRow("comment") << QByteArray("# 0041:" + kNarrow) << false << 0u << 0 << none;
}

void TestHexFont::parseLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(uint, codePoint);
    QFETCH(int, width);
    QFETCH(QByteArray, record);

    const std::optional<HexLine> parsed = parseHexLine(line);
    QCOMPARE(parsed.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(uint(parsed->codePoint), codePoint);
    QCOMPARE(parsed->glyph.width(), width);
    QCOMPARE(parsed->glyph.height(), 16);
    QCOMPARE(recordHex(parsed->glyph), record);
}

void TestHexFont::readSkipsMalformedLinesAndKeepsFirstGlyph()
{
    QByteArray text = "0041:" + kNarrow + "\n"
                      "\n"
                      "0042:zz\n"
                      "0041:" + kWide + "\n"            // a second 0041: ignored
                      "# comment\r\n"
                      "   \n"
                      "554A:" + kWide;                  // no final newline
    QBuffer buffer(&text);
    QVERIFY(buffer.open(QIODevice::ReadOnly));

    const HexFont font = readHexFont(buffer, QStringLiteral("text"));
    QCOMPARE(font.glyphs.size(), 2);
    QCOMPARE(font.skippedLines, 2);  // "0042:zz" and the comment
    QCOMPARE(recordHex(font.glyphs.value(0x41)), kNarrowRecord);
    QCOMPARE(recordHex(font.glyphs.value(0x554A)), kWideRecord);
}

void TestHexFont::readsPipeToItsEnd_data()
{
    QTest::addColumn<bool>("throughFifo");
    QTest::addColumn<bool>("byPath");  // readHexFile(): opened without waiting for the writer
    QTest::newRow("a process's output") << false << false;
    QTest::newRow("a named pipe opened as a file") << true << false;
    QTest::newRow("a named pipe named by its path") << true << true;
}

// The writer sends one glyph, pauses, then sends the rest with a line cut
// in two: a reader that stops when nothing is waiting, or at the first
// pause, finds too few glyphs or none.
void TestHexFont::readsPipeToItsEnd()
{
    QFETCH(bool, throughFifo);
    QFETCH(bool, byPath);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    const QString script = QStringLiteral(
        "sleep 0.2; printf '0041:%1\\n'; sleep 0.2; printf '554A:%2'; sleep 0.2; printf '%3\\n0042:%1\\n'")
        .arg(QString::fromLatin1(kNarrow), QString::fromLatin1(kWide.left(20)),
             QString::fromLatin1(kWide.mid(20)));

    QProcess writer;
    HexFont font;
    if (throughFifo) {
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The shell opens the pipe: QProcess would open it here, and wait
        // for a reader that never comes.
        writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.2; exec >\"$0\"; ") + script, fifo});
        if (byPath) {
            font = readHexFile(fifo);
            QVERIFY(writer.waitForFinished());
            QCOMPARE(font.glyphs.size(), 3);
            return;
        }
        QFile pipe(fifo);
        QVERIFY(pipe.open(QIODevice::ReadOnly));
        font = readHexFont(pipe, fifo);
    } else {
        writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        QVERIFY(writer.waitForStarted());
        font = readHexFont(writer, QStringLiteral("sh"));
    }
    QVERIFY(writer.state() == QProcess::NotRunning || writer.waitForFinished());
    QCOMPARE(font.skippedLines, 0);
    QCOMPARE(font.glyphs.size(), 3);
    QCOMPARE(recordHex(font.glyphs.value(0x554A)), kWideRecord);
    QCOMPARE(recordHex(font.glyphs.value(0x42)), kNarrowRecord);
}

void TestHexFont::stopsAtALineTooLong_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");  // the line named; 0: none is too long
    QTest::addColumn<int>("glyphs");  // read when no line is too long
    const QByteArray glyph = "0041:" + kNarrow + "\n";
    QTest::newRow("a mebibyte without a newline") << QByteArray(1 << 20, '0') << 1 << 0;
    QTest::newRow("an endless third line") << glyph + "\n" + QByteArray(129, '0') + "\n" + glyph << 3 << 0;
    QTest::newRow("trailing blanks up to the longest line")
        << "554A:" + kWide + QByteArray(kLongestHexLine - 69, ' ') + "\n" + glyph << 0 << 2;
    QTest::newRow("one byte past the longest line")
        << glyph + "554A:" + kWide + QByteArray(kLongestHexLine - 68, ' ') + "\n" << 2 << 0;
}

// A line longer than any glyph line stops the reading and is named, so a
// file that is no .hex (one line of a gigabyte) costs neither memory nor
// time; glyph lines padded with blanks up to that length still read.
void TestHexFont::stopsAtALineTooLong()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(int, glyphs);
    QBuffer buffer(&text);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    HexFont font;
    const QString error = toolErrorOf([&] { font = readHexFont(buffer, QStringLiteral("in.hex")); });
    if (line == 0) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(font.glyphs.size(), glyphs);
    } else {
        QCOMPARE(error, QStringLiteral("cannot read in.hex: line %1 is longer than a glyph line can be (over %2 bytes)")
                            .arg(line).arg(kLongestHexLine));
    }
}

QTEST_GUILESS_MAIN(TestHexFont)
#include "tst_hexfont.moc"
