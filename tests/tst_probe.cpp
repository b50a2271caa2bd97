// The probe against a corpus of font files made here and now: every
// layout at one size, every size at two layouts, the five encodings,
// hanzi-only files, files behind a header, single-byte fonts, and random
// bytes. Each file's first guess must be exactly what it was made as; the
// random bytes must give no confident guess.
//
// The files are drawn from GNU Unifont (16 dots high), AR PL UMing (any
// size) and X11 bitmap fonts, while the probe compares with its own
// reference font (WenQuanYi Zen Hei), so a match is never a font compared
// with itself.

#include "encodings.h"
#include "probe.h"
#include "probecorpus.h"
#include "probereference.h"
#include "model/recordlayout.h"

#include <QFile>
#include <QTest>

namespace {

ReferenceGlyphs &reference()
{
    static ReferenceGlyphs glyphs(*findReferenceFont());
    return glyphs;
}

QString describeGuess(const ProbeGuess &guess)
{
    const RecordRun &run = guess.placement.run;
    return QStringLiteral("%1 %2 from %3 (%4 records), header %5, %6, confidence %7, %8 of %9 recognised")
        .arg(layoutDescription(guess.layout))
        .arg(run.encoding ? QString(run.encoding->displayName()) : QStringLiteral("records"))
        .arg(run.firstCode, 4, 16, QLatin1Char('0'))
        .arg(run.count)
        .arg(guess.placement.headerBytes)
        .arg(guess.byReference ? QStringLiteral("by reference") : QStringLiteral("by smoothness"))
        .arg(guess.confidence, 0, 'f', 2)
        .arg(guess.recognised)
        .arg(guess.compared);
}

void addCase(const char *name, const Source &source, const char *encoding, int firstCode, qint32 count,
             int width, int height, Scan scan, BitOrder order, bool inkIsOne, int headerBytes = 0)
{
    QTest::newRow(name) << CorpusFont{source, QString::fromLatin1(encoding), firstCode, count,
                                      RecordLayout{width, height, scan, order, inkIsOne}, headerBytes};
}

} // namespace

Q_DECLARE_METATYPE(CorpusFont)

class TestProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstGuessIsWhatTheFileIs_data();
    void firstGuessIsWhatTheFileIs();
    void randomBytesGiveNoConfidentGuess_data();
    void randomBytesGiveNoConfidentGuess();
    void smoothnessAloneFindsTheCell();
};

void TestProbe::initTestCase()
{
    for (const Source &font : {kUming, kGuobiao16, kTaipei24})
        QVERIFY2(QFile::exists(font), qPrintable(font + QStringLiteral(" is missing: run scripts/setup.sh")));
    QVERIFY2(findReferenceFont().has_value(), "no reference font (scripts/setup.sh installs fonts-wqy-zenhei)");
    QVERIFY(QFile::exists(QStringLiteral(QUORVANE_UNIFONT_HEX)));
}

void TestProbe::firstGuessIsWhatTheFileIs_data()
{
    QTest::addColumn<CorpusFont>("font");
    const Source &U = kUnifont;
    const Source &M = kUming;
    const auto msb = BitOrder::MsbFirst;
    const auto lsb = BitOrder::LsbFirst;

    // Every layout at one size.
    for (Scan scan : {Scan::Rows, Scan::Columns, Scan::ColumnBands, Scan::RowBands}) {
        for (BitOrder order : {msb, lsb}) {
            for (bool inkIsOne : {true, false}) {
                const RecordLayout layout{16, 16, scan, order, inkIsOne};
                QTest::addRow("GB2312 %s", qPrintable(layoutDescription(layout)))
                    << CorpusFont{U, QStringLiteral("GB2312"), 0xA1A1, 8178, layout, 0};
            }
        }
    }
    // Every size at the viewer's layout, and at an OLED controller's.
    for (int side : {12, 14, 15, 16, 24, 32, 40, 48}) {
        QTest::addRow("GB2312 %dx%d rows", side, side)
            << CorpusFont{M, QStringLiteral("GB2312"), 0xA1A1, 8178, RecordLayout{side, side, Scan::Rows, msb, true}, 0};
    }
    for (int side : {12, 24, 48}) {
        QTest::addRow("GB2312 %dx%d column-bands lsb ink-0", side, side)
            << CorpusFont{M, QStringLiteral("GB2312"), 0xA1A1, 8178,
                          RecordLayout{side, side, Scan::ColumnBands, lsb, false}, 0};
    }
    // The five encodings.
    addCase("GBK 16x16", U, "GBK", 0x8140, 0, 16, 16, Scan::Rows, msb, true);
    addCase("BIG5 16x16", U, "BIG5", 0xA140, 0, 16, 16, Scan::Rows, msb, true);
    addCase("SJIS 16x16", U, "SJIS", 0x8140, 0, 16, 16, Scan::Rows, msb, true);
    addCase("UNICODE 16x16", U, "UNICODE", 0x0000, 0, 16, 16, Scan::Rows, msb, true);
    addCase("GBK 24x24 columns", M, "GBK", 0x8140, 0, 24, 24, Scan::Columns, msb, true);
    addCase("BIG5 24x24 row-bands", M, "BIG5", 0xA140, 0, 24, 24, Scan::RowBands, lsb, true);
    addCase("SJIS 24x24", M, "SJIS", 0x8140, 0, 24, 24, Scan::Rows, msb, true);
    addCase("GB2312 over 94x94", U, "GB2312", 0xA1A1, 94 * 94, 16, 16, Scan::Rows, msb, true);
    // Hanzi and kanji only.
    addCase("GB2312 from B0A1 16x16", U, "GB2312", 0xB0A1, 0, 16, 16, Scan::Rows, msb, true);
    addCase("GB2312 from B0A1 24x24 columns", M, "GB2312", 0xB0A1, 0, 24, 24, Scan::Columns, msb, true);
    addCase("BIG5 from A440", U, "BIG5", 0xA440, 0, 16, 16, Scan::Rows, msb, true);
    addCase("SJIS from 889F", U, "SJIS", 0x889F, 0, 16, 16, Scan::Rows, msb, true);
    // Behind a header.
    addCase("GB2312 after 16 bytes", U, "GB2312", 0xA1A1, 8178, 16, 16, Scan::Rows, msb, true, 16);
    addCase("GB2312 after 64 bytes, columns", M, "GB2312", 0xA1A1, 8178, 24, 24, Scan::Columns, lsb, true, 64);
    addCase("GB2312 from B0A1 after 64 bytes", U, "GB2312", 0xB0A1, 0, 16, 16, Scan::Rows, msb, true, 64);
    // Drawn from bitmap fonts, as many real files were.
    addCase("GB2312 16x16 from a bitmap font", kGuobiao16, "GB2312", 0xA1A1, 8178, 16, 16, Scan::Rows, msb, true);
    addCase("GB2312 from B0A1 16x16 from a bitmap font", kGuobiao16, "GB2312", 0xB0A1, 0, 16, 16, Scan::Columns, msb, true);
    addCase("BIG5 24x24 from a bitmap font", kTaipei24, "BIG5", 0xA140, 0, 24, 24, Scan::Columns, msb, true);
    // Single-byte fonts.
    addCase("256 glyphs 8x16", U, "", 0x00, 256, 8, 16, Scan::Rows, msb, true);
    addCase("128 glyphs 8x16 lsb", U, "", 0x00, 128, 8, 16, Scan::Rows, lsb, true);
    addCase("printable ASCII 8x16 columns", U, "", 0x20, 95, 8, 16, Scan::Columns, msb, true);
}

void TestProbe::firstGuessIsWhatTheFileIs()
{
    QFETCH(CorpusFont, font);
    const QByteArray data = makeFont(font);
    const ProbeResult result = probeFont(data, &reference());
    QVERIFY(!result.guesses.empty());
    const ProbeGuess &best = result.guesses.front();
    const QString said = describeGuess(best);
    QVERIFY2(result.confident, qPrintable(said));
    QVERIFY2(best.layout == font.layout, qPrintable(said));
    QVERIFY2(best.placement.run.encoding == encodingOf(font), qPrintable(said));
    QVERIFY2(best.placement.run.firstCode == font.firstCode, qPrintable(said));
    QVERIFY2(best.placement.run.count == countOf(font), qPrintable(said));
    QVERIFY2(best.placement.headerBytes == font.headerBytes, qPrintable(said));
    QCOMPARE(best.placement.recordSize, font.layout.recordSize());
}

void TestProbe::randomBytesGiveNoConfidentGuess_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("size of a GB2312 16x16 font") << qsizetype(8178 * 32);
    QTest::newRow("size of a UNICODE 16x16 font") << qsizetype(65536 * 32);
    QTest::newRow("size of a 256-glyph 8x16 font") << qsizetype(256 * 16);
}

void TestProbe::randomBytesGiveNoConfidentGuess()
{
    QFETCH(qsizetype, size);
    const QByteArray data = randomBytes(size, quint32(size));
    const ProbeResult withReference = probeFont(data, &reference());
    QVERIFY(!withReference.guesses.empty());
    QVERIFY2(!withReference.confident, qPrintable(describeGuess(withReference.guesses.front())));
    const ProbeResult bySmoothness = probeFont(data, nullptr);
    QVERIFY2(!bySmoothness.confident, qPrintable(describeGuess(bySmoothness.guesses.front())));
}

// With no reference font the cell, record size and ink still come out
// right, and the scan up to turning the glyph over its diagonal, which
// smoothness cannot see; the guess is not claimed to be sure.
void TestProbe::smoothnessAloneFindsTheCell()
{
    const CorpusFont font{kUming, QStringLiteral("GB2312"), 0xA1A1, 8178,
                          RecordLayout{24, 24, Scan::ColumnBands, BitOrder::MsbFirst, true}, 0};
    const ProbeResult result = probeFont(makeFont(font), nullptr);
    QVERIFY(!result.guesses.empty());
    const ProbeGuess &best = result.guesses.front();
    QVERIFY2(!best.byReference, qPrintable(describeGuess(best)));
    QCOMPARE(best.layout.width, 24);
    QCOMPARE(best.layout.height, 24);
    QVERIFY2(best.layout.scan == Scan::ColumnBands || best.layout.scan == Scan::RowBands,
             qPrintable(describeGuess(best)));
    QVERIFY(best.layout.inkIsOne);
    QVERIFY(best.confidence <= 0.6);
    QVERIFY(!result.confident);
}

QTEST_MAIN(TestProbe)
#include "tst_probe.moc"
