// The probe against a corpus of font files made here and now, shaped like
// the files people hold: every layout, cells from 8 x 12 to 48 x 48, the
// five encodings and single-byte fonts, with records past the table's
// end, files cut short, stray bytes at either end, a header and a trailer
// together, a zone of the table left out. The first guess must be exactly
// what each file was made as, and confident; random bytes, one repeated
// byte and a tiny file must give no confident guess.
//
// The files are drawn from GNU Unifont, AR PL UMing and X11 bitmap fonts,
// while the probe compares with its own reference font (WenQuanYi Zen
// Hei), so a match is never a font compared with itself.

#include "encodings.h"
#include "probe/bytesource.h"
#include "probe/probe.h"
#include "probe/recordsizes.h"
#include "probe/sections.h"
#include "sparseinput.h"
#include "probecorpus.h"
#include "model/recordlayout.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

ReferenceGlyphs &reference()
{
    static ReferenceGlyphs glyphs(*findReferenceFont());
    return glyphs;
}

QString describeGuess(const ProbeGuess &guess)
{
    QString zones;
    for (const ProbeSegment &segment : guess.segments)
        zones += QStringLiteral(" [%1 records from %2]").arg(segment.records).arg(codeOfOrdinal(guess.encoding, segment.firstOrdinal));
    return QStringLiteral("%1 %2 %3-%4 (%5 records)%6, header %7, trailer %8, %9, confidence %10, %11 of %12 recognised")
        .arg(layoutDescription(guess.layout))
        .arg(guess.encoding ? QString(guess.encoding->displayName()) : QStringLiteral("single-byte"))
        .arg(codeOfOrdinal(guess.encoding, guess.firstOrdinal), codeOfOrdinal(guess.encoding, guess.lastOrdinal()))
        .arg(guess.records)
        .arg(zones)
        .arg(guess.headerBytes)
        .arg(guess.trailerBytes)
        .arg(guess.byReference ? QStringLiteral("by reference") : QStringLiteral("by smoothness"))
        .arg(guess.confidence, 0, 'f', 2)
        .arg(guess.recognised)
        .arg(guess.compared);
}

struct Quirks
{
    qint32 count = 0;
    int header = 0;
    int trailer = 0;
    CodeRange leftOut = {};
};

// Under the sanitizers a probe runs several times slower. There, every
// fourth file of the corpus, spread over all its kinds, still takes the
// probe down each of its paths; the ordinary build probes them all.
#ifdef QUORVANE_SANITIZED_BUILD
constexpr int kCaseStride = 4;
#else
constexpr int kCaseStride = 1;
#endif

void addCase(const QString &name, const Source &source, const char *encoding, int firstCode, RecordLayout layout,
             Quirks quirks = {})
{
    static int added = 0;
    if (added++ % kCaseStride != 0)
        return;
    QTest::newRow(qPrintable(name)) << CorpusFont{source, QString::fromLatin1(encoding), firstCode, quirks.count,
                                                  layout, quirks.header, quirks.trailer, quirks.leftOut};
}

RecordLayout cell(int width, int height, Scan scan = Scan::Rows, BitOrder order = BitOrder::MsbFirst,
                  bool inkIsOne = true)
{
    return RecordLayout{width, height, scan, order, inkIsOne};
}

} // namespace

Q_DECLARE_METATYPE(CorpusFont)
Q_DECLARE_METATYPE(Pack)

class TestProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstGuessIsWhatTheFileIs_data();
    void firstGuessIsWhatTheFileIs();
    void neverConfidentlyWrong_data();
    void neverConfidentlyWrong();
    void symbolsLikeOtherCodesMakeNoZones_data();
    void symbolsLikeOtherCodesMakeNoZones();
    void packsAreReadSectionBySection_data();
    void packsAreReadSectionBySection();
    void aConsoleFontBeforeHanziIsASectionOfItsOwn();
    void askedAgainAtMoreSizesAsAFreshProbe_data();
    void askedAgainAtMoreSizesAsAFreshProbe();
    void noConfidentGuessOnWhatIsNoFont_data();
    void noConfidentGuessOnWhatIsNoFont();
    void theCellHoldsEveryInkedDot();
    void whatOnlyRepeatsLikeAFontIsNoFontAtAll_data();
    void whatOnlyRepeatsLikeAFontIsNoFontAtAll();
    void smoothnessAloneFindsTheCell();
    void aFileIsReadBySampling();
    void filesOfAnySizeAreProbed_data();
    void filesOfAnySizeAreProbed();
    void codesAreWrittenAsTheOrderHasThem_data();
    void codesAreWrittenAsTheOrderHasThem();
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
    const auto lsb = BitOrder::LsbFirst;
    const auto msb = BitOrder::MsbFirst;

    // Whole tables, as the builder writes them (what the probe always read).
    for (Scan scan : {Scan::Rows, Scan::Columns, Scan::ColumnBands, Scan::RowBands}) {
        for (BitOrder order : {msb, lsb}) {
            for (bool inkIsOne : {true, false}) {
                const RecordLayout layout = cell(16, 16, scan, order, inkIsOne);
                addCase(QStringLiteral("GB2312 %1").arg(layoutDescription(layout)), U, "GB2312", 0xA1A1, layout);
            }
        }
    }
    for (int side : {12, 14, 15, 24, 32, 40, 48})
        addCase(QStringLiteral("GB2312 %1x%1 rows").arg(side), M, "GB2312", 0xA1A1, cell(side, side));
    for (int side : {12, 24, 48})
        addCase(QStringLiteral("GB2312 %1x%1 column-bands lsb ink-0").arg(side), M, "GB2312", 0xA1A1,
                cell(side, side, Scan::ColumnBands, lsb, false));
    addCase("GBK 16x16", U, "GBK", 0x8140, cell(16, 16));
    addCase("BIG5 16x16", U, "BIG5", 0xA140, cell(16, 16));
    addCase("SJIS 16x16", U, "SJIS", 0x8140, cell(16, 16));
    addCase("UNICODE 16x16", U, "UNICODE", 0x0000, cell(16, 16));
    addCase("GBK 24x24 columns", M, "GBK", 0x8140, cell(24, 24, Scan::Columns));
    addCase("BIG5 24x24 row-bands lsb", M, "BIG5", 0xA140, cell(24, 24, Scan::RowBands, lsb));
    addCase("SJIS 24x24 ink-0", M, "SJIS", 0x8140, cell(24, 24, Scan::Rows, msb, false));
    addCase("GB2312 from B0A1", U, "GB2312", 0xB0A1, cell(16, 16));
    addCase("GB2312 from B0A1 24x24 columns", M, "GB2312", 0xB0A1, cell(24, 24, Scan::Columns));
    addCase("BIG5 from A440", U, "BIG5", 0xA440, cell(16, 16));
    addCase("SJIS from 889F", U, "SJIS", 0x889F, cell(16, 16));
    addCase("GB2312 from a bitmap font", kGuobiao16, "GB2312", 0xA1A1, cell(16, 16));
    addCase("BIG5 24x24 from a bitmap font", kTaipei24, "BIG5", 0xA140, cell(24, 24, Scan::Columns));

    // Records past the table's end: the user rows after F7FE, vendor glyphs.
    addCase("GB2312 over 94x94", U, "GB2312", 0xA1A1, cell(16, 16), {94 * 94});
    addCase("GB2312 with 300 records past F7FE, bitmap font", kGuobiao16, "GB2312", 0xA1A1, cell(16, 16), {8178 + 300});
    addCase("BIG5 with 500 records past F9FE", M, "BIG5", 0xA140, cell(24, 24), {13973 + 500});
    addCase("UNICODE with 1000 records past FFFF", U, "UNICODE", 0x0000, cell(16, 16), {65536 + 1000});
    // Cut short.
    addCase("GB2312 cut after D7", U, "GB2312", 0xA1A1, cell(16, 16), {(0xD8 - 0xA1) * 94});
    addCase("GB2312 hanzi cut after C0", M, "GB2312", 0xB0A1, cell(24, 24, Scan::Columns), {(0xC1 - 0xB0) * 94});
    addCase("UNICODE first planes to 9FFF", U, "UNICODE", 0x0000, cell(16, 16), {0xA000});
    addCase("GBK cut in the middle of a lead byte", M, "GBK", 0x8140, cell(12, 12), {10000});
    addCase("SJIS kanji cut after 9F", M, "SJIS", 0x889F, cell(20, 20), {(0xA0 - 0x88) * 188 - 94});
    // Stray bytes at the end, at the start, and both.
    addCase("GB2312 with 3 stray bytes", U, "GB2312", 0xA1A1, cell(16, 16), {0, 0, 3});
    addCase("BIG5 24x24 with 7 stray bytes", M, "BIG5", 0xA140, cell(24, 24), {0, 0, 7});
    addCase("GB2312 after a 16-byte header", U, "GB2312", 0xA1A1, cell(16, 16), {0, 16});
    addCase("GB2312 after a 64-byte header, columns lsb", M, "GB2312", 0xA1A1, cell(24, 24, Scan::Columns, lsb),
            {0, 64});
    addCase("GB2312 hanzi after a 64-byte header", U, "GB2312", 0xB0A1, cell(16, 16), {0, 64});
    addCase("GBK after a 100-byte header and before 5 stray bytes", U, "GBK", 0x8140, cell(16, 16), {0, 100, 5});
    addCase("BIG5 32x32 after a 6-byte header and before 2 stray bytes", M, "BIG5", 0xA140, cell(32, 32),
            {0, 6, 2});
    // A header of whole lines or columns and a trailer: neither the file's
    // size nor the strokes tell the phase; where the records' ink lies does.
    addCase("SJIS 24x24 columns after a 48-byte header and before 3 stray bytes", M, "SJIS", 0x8140,
            cell(24, 24, Scan::Columns), {0, 48, 3});
    addCase("GB2312 12x12 after a 10-byte header and before 6 stray bytes", M, "GB2312", 0xA1A1, cell(12, 12),
            {0, 10, 6});
    addCase("GB2312 hanzi 16x16 lsb after a 30-byte header and before 1 stray byte", kGuobiao16, "GB2312", 0xB0A1,
            cell(16, 16, Scan::Rows, lsb), {0, 30, 1});
    // A zone of the table left out.
    addCase("BIG5 without C6A1-C8FE", U, "BIG5", 0xA140, cell(16, 16), {0, 0, 0, {0xC6A1, 0xC8FE}});
    addCase("BIG5 24x24 columns without C6A1-C8FE", M, "BIG5", 0xA140, cell(24, 24, Scan::Columns),
            {0, 0, 0, {0xC6A1, 0xC8FE}});
    addCase("GB2312 without the empty rows AA-AF", U, "GB2312", 0xA1A1, cell(16, 16), {0, 0, 0, {0xAAA1, 0xAFFE}});
    // Cells padded to whole bytes, and the largest.
    addCase("GB2312 14x14 columns", M, "GB2312", 0xA1A1, cell(14, 14, Scan::Columns));
    addCase("GBK 15x15 with a stray byte", M, "GBK", 0x8140, cell(15, 15), {0, 0, 1});
    addCase("UNICODE 48x48 cut after 9FFF", M, "UNICODE", 0x0000, cell(48, 48), {0xA000});
    // Plain Unicode fonts that start past U+0000: the CJK block alone, a
    // run of it and what follows, kana and symbols onwards.
    addCase("UNICODE CJK block alone from U+4E00", U, "UNICODE", 0x4E00, cell(16, 16), {20902});
    addCase("UNICODE 30000 records from U+4E00", U, "UNICODE", 0x4E00, cell(16, 16), {30000});
    addCase("UNICODE 10000 records from U+3000", U, "UNICODE", 0x3000, cell(16, 16), {10000});
    addCase("UNICODE CJK block 24x24 columns lsb", M, "UNICODE", 0x4E00, cell(24, 24, Scan::Columns, lsb), {20902});
    addCase("UNICODE CJK block 16x16 ink-0", U, "UNICODE", 0x4E00, cell(16, 16, Scan::Rows, msb, false), {20902});
    addCase("SJIS 48x48 column-bands", M, "SJIS", 0x8140, cell(48, 48, Scan::ColumnBands));

    // Single-byte fonts of every usual length, 8 dots wide.
    addCase("256 glyphs 8x16", U, "", 0x00, cell(8, 16), {256});
    addCase("128 glyphs 8x16 lsb", U, "", 0x00, cell(8, 16, Scan::Rows, lsb), {128});
    addCase("127 glyphs 8x16", U, "", 0x00, cell(8, 16), {127});
    addCase("127 glyphs 8x12 with a stray byte", M, "", 0x00, cell(8, 12), {127, 0, 1});
    addCase("96 glyphs 8x16 columns", U, "", 0x20, cell(8, 16, Scan::Columns), {96});
    addCase("95 glyphs 8x16", U, "", 0x20, cell(8, 16), {95});
    addCase("95 glyphs 8x14 ink-0", M, "", 0x20, cell(8, 14, Scan::Rows, msb, false), {95});
    addCase("256 glyphs 16x16 from a TrueType font", M, "", 0x00, cell(16, 16), {256});
}

// Whether a guess reads the file exactly as it was made.
bool readsAsMade(const ProbeGuess &guess, const CorpusFont &font)
{
    const auto [skipFrom, skipTo] = leftOutOrdinals(font);
    const bool zonesRight = skipTo > skipFrom
        ? guess.segments.size() == 2 && guess.segments[0].firstOrdinal == firstOrdinalOf(font)
            && guess.segments[0].records == skipFrom - firstOrdinalOf(font) && guess.segments[1].firstOrdinal == skipTo
        : guess.segments.empty();
    return guess.layout == font.layout && guess.encoding == encodingOf(font)
        && guess.firstOrdinal == firstOrdinalOf(font) && guess.records == recordsOf(font)
        && guess.headerBytes == font.headerBytes && guess.trailerBytes == font.trailerBytes && zonesRight;
}

void TestProbe::firstGuessIsWhatTheFileIs()
{
    QFETCH(CorpusFont, font);
    const ProbeResult result = probeFont(makeFont(font), &reference());
    QVERIFY(!result.guesses.empty());
    const ProbeGuess &best = result.guesses.front();
    const QString said = describeGuess(best);
    QVERIFY2(readsAsMade(best, font), qPrintable(said));
    QVERIFY2(result.confident, qPrintable(said));
    // No reading is listed twice.
    for (size_t i = 0; i < result.guesses.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            const QString first = describeGuess(result.guesses[j]).section(QStringLiteral(", confidence"), 0, 0);
            QVERIFY2(describeGuess(result.guesses[i]).section(QStringLiteral(", confidence"), 0, 0) != first,
                     qPrintable(first));
        }
    }
}

// Shapes the probe may not read right, but must never read wrong with
// confidence: symbols drawn by another font than the hanzi (a match among
// symbols is weak evidence, and zones it alone supports are invented), and
// zones left out of fonts the references recognise poorly (glyphs cut to
// fewer rows than they were drawn with, small cells).
void TestProbe::neverConfidentlyWrong_data()
{
    QTest::addColumn<CorpusFont>("font");
    // Whether the first guess must be right, confident or not: a zone left
    // out is found from the records on both sides of where recognition
    // drops, compared with the characters each count of rows left out
    // would put there.
    QTest::addColumn<bool>("right");
    const auto other = [](CorpusFont font, const Source &symbols) {
        font.symbolsFrom = symbols;
        return font;
    };
    const auto cut = [](CorpusFont font, int designHeight) {
        font.designHeight = designHeight;
        return font;
    };
    const auto lsb = BitOrder::LsbFirst;
    QTest::newRow("GB2312 16x16, symbols from UMing") << other({kUnifont, "GB2312", 0xA1A1, 0, cell(16, 16)}, kUming) << true;
    QTest::newRow("GB2312 16x16 bitmap font, symbols from UMing")
        << other({kGuobiao16, "GB2312", 0xA1A1, 0, cell(16, 16)}, kUming) << true;
    QTest::newRow("GB2312 24x24 columns, symbols from Unifont")
        << other({kUming, "GB2312", 0xA1A1, 0, cell(24, 24, Scan::Columns)}, kUnifont) << true;
    QTest::newRow("BIG5 16x16, symbols from UMing") << other({kUnifont, "BIG5", 0xA140, 0, cell(16, 16)}, kUming) << true;
    QTest::newRow("GB2312 16x16 UMing, symbols from Unifont") << other({kUming, "GB2312", 0xA1A1, 0, cell(16, 16)}, kUnifont) << true;
    QTest::newRow("GB2312 12x12 UMing, symbols from Unifont cut") << other({kUming, "GB2312", 0xA1A1, 0, cell(12, 12)}, kUnifont) << true;
    QTest::newRow("GB2312 24x24 UMing, symbols from Unifont") << other({kUming, "GB2312", 0xA1A1, 0, cell(24, 24)}, kUnifont) << true;
    QTest::newRow("BIG5 24x24 bitmap font, symbols from Unifont")
        << other({kTaipei24, "BIG5", 0xA140, 0, cell(24, 24)}, kUnifont) << true;
    QTest::newRow("SJIS 24x24 columns, symbols from Unifont")
        << other({kUming, "SJIS", 0x8140, 0, cell(24, 24, Scan::Columns)}, kUnifont) << true;
    QTest::newRow("GBK 16x16, symbols from UMing") << other({kUnifont, "GBK", 0x8140, 0, cell(16, 16)}, kUming) << true;
    QTest::newRow("GBK 24x24 row-bands, symbols from Unifont")
        << other({kUming, "GBK", 0x8140, 0, cell(24, 24, Scan::RowBands)}, kUnifont) << true;
    QTest::newRow("SJIS 16x16 lsb, symbols from UMing")
        << other({kUnifont, "SJIS", 0x8140, 0, cell(16, 16, Scan::Rows, lsb)}, kUming) << true;
    QTest::newRow("GB2312 cut to 16x15, without C0A1-C7FE")
        << cut({kUnifont, "GB2312", 0xA1A1, 0, cell(16, 15), 0, 0, {0xC0A1, 0xC7FE}}, 16) << true;
    QTest::newRow("GB2312 bitmap font cut to 16x14, without B8A1-BFFE")
        << cut({kGuobiao16, "GB2312", 0xA1A1, 0, cell(16, 14), 0, 0, {0xB8A1, 0xBFFE}}, 16) << false;
    QTest::newRow("GB2312 12x12 without D0A1-D7FE") << CorpusFont{kUming, "GB2312", 0xA1A1, 0, cell(12, 12), 0, 0, {0xD0A1, 0xD7FE}} << true;
    QTest::newRow("BIG5 cut to 16x15, without B040-B9FE")
        << cut({kUnifont, "BIG5", 0xA140, 0, cell(16, 15), 0, 0, {0xB040, 0xB9FE}}, 16) << true;
    // Too weak to place the gap (the level-2 kanji after it are recognised
    // hardly ever at 12 x 12): doubted instead.
    QTest::newRow("SJIS 12x12 columns without 9840-9FFC")
        << CorpusFont{kUming, "SJIS", 0x8140, 0, cell(12, 12, Scan::Columns), 0, 0, {0x9840, 0x9FFC}} << false;
    QTest::newRow("GBK cut to 16x15 lsb ink-0, without B040-B7FE")
        << cut({kUnifont, "GBK", 0x8140, 0, cell(16, 15, Scan::Rows, lsb, false), 0, 0, {0xB040, 0xB7FE}}, 16) << true;
    QTest::newRow("GB2312 cut to 24x22 row-bands, without C0A1-C3FE")
        << cut({kUming, "GB2312", 0xA1A1, 0, cell(24, 22, Scan::RowBands), 0, 0, {0xC0A1, 0xC3FE}}, 24) << true;
    QTest::newRow("GB2312 hanzi cut to 16x15, symbols from UMing, without C8A1-CFFE")
        << cut(other({kUnifont, "GB2312", 0xA1A1, 0, cell(16, 15), 0, 0, {0xC8A1, 0xCFFE}}, kUming), 16) << true;
}

void TestProbe::neverConfidentlyWrong()
{
    QFETCH(CorpusFont, font);
    QFETCH(bool, right);
    const ProbeResult result = probeFont(makeFont(font), &reference());
    QVERIFY(!result.guesses.empty());
    const ProbeGuess &best = result.guesses.front();
    QVERIFY2(readsAsMade(best, font) || (!right && !result.confident), qPrintable(describeGuess(best)));
}

// A font whose first symbol rows hold glyphs the code table has further
// on (its vendor drew the kana rows there too, or Latin letters): matches
// there propose an offset that puts those records at later codes. Read as
// an earlier zone, it would map codes the rest of the file maps again.
void TestProbe::symbolsLikeOtherCodesMakeNoZones_data()
{
    QTest::addColumn<CorpusFont>("font");
    QTest::addColumn<int>("copiedFrom");  // row whose records the first rows repeat
    QTest::addColumn<int>("rows");
    QTest::newRow("GB2312 kana rows drawn again in A1-A3")
        << CorpusFont{kUnifont, "GB2312", 0xA1A1, 0, cell(16, 16)} << 0xA4 << 3;
    QTest::newRow("GB2312 24x24, full-width Latin drawn again in A1-A2")
        << CorpusFont{kUming, "GB2312", 0xA1A1, 0, cell(24, 24, Scan::Columns)} << 0xA3 << 2;
    QTest::newRow("BIG5 level-1 hanzi drawn again in A1-A2")
        << CorpusFont{kUnifont, "BIG5", 0xA140, 0, cell(16, 16)} << 0xA4 << 2;
}

void TestProbe::symbolsLikeOtherCodesMakeNoZones()
{
    QFETCH(CorpusFont, font);
    QFETCH(int, copiedFrom);
    QFETCH(int, rows);
    QByteArray data = makeFont(font);
    const Encoding *encoding = encodingOf(font);
    const qsizetype size = font.layout.recordSize();
    const qsizetype row = encoding->recordsPerLead() * size;
    const qsizetype from = (copiedFrom - (font.firstCode >> 8)) * row;
    data.replace(0, rows * row, data.mid(from, rows * row));
    const ProbeResult result = probeFont(data, &reference());
    QVERIFY(!result.guesses.empty());
    for (const ProbeGuess &guess : result.guesses) {
        for (size_t i = 1; i < guess.segments.size(); ++i)
            QVERIFY2(guess.segments[i].firstOrdinal > guess.segments[i - 1].firstOrdinal + guess.segments[i - 1].records - 1,
                     qPrintable(describeGuess(guess)));
    }
    const ProbeGuess &best = result.guesses.front();
    QVERIFY2(readsAsMade(best, font) || !result.confident, qPrintable(describeGuess(best)));
}

// Font packs (an SD card's ASCII and hanzi fonts in one file) and the dumps
// of font chips (fonts at fixed addresses, erased flash between them): each
// section is reported with its place, cell, order, first code and count.
void TestProbe::packsAreReadSectionBySection_data()
{
    QTest::addColumn<Pack>("pack");
    const auto ascii = [](const Source &source, int width, int height, int first, int count) {
        return CorpusFont{source, QString(), first, count, cell(width, height)};
    };
    QTest::newRow("ASCII 8x16, GB2312 16x16")
        << Pack{{ascii(kUnifont, 8, 16, 0, 256)}, {{kUnifont, "GB2312", 0xA1A1, 0, cell(16, 16)}}};
    QTest::newRow("95 ASCII 8x16 from the space, GB2312 hanzi 16x16 from a bitmap font")
        << Pack{{ascii(kUnifont, 8, 16, 0x20, 95)}, {{kGuobiao16, "GB2312", 0xB0A1, 0, cell(16, 16)}}};
    QTest::newRow("ASCII 8x16 and 12x24, GB2312 24x24 columns")
        << Pack{{ascii(kUnifont, 8, 16, 0, 128)}, {ascii(kUming, 12, 24, 0x20, 95)},
                {{kUming, "GB2312", 0xA1A1, 0, cell(24, 24, Scan::Columns)}}};
    QTest::newRow("ASCII 12x24, BIG5 24x24 from a bitmap font")
        << Pack{{ascii(kUming, 12, 24, 0, 256)}, {{kTaipei24, "BIG5", 0xA140, 0, cell(24, 24)}}};
    QTest::newRow("chip: ASCII 8x16 at 0, 12x24 at 0x1000, GB2312 hanzi at 0x4000")
        << Pack{{ascii(kUnifont, 8, 16, 0x20, 96), 0}, {ascii(kUming, 12, 24, 0x20, 96), 0x1000},
                {{kUming, "GB2312", 0xB0A1, 3000, cell(16, 16)}, 0x4000}};
    QTest::newRow("chip: ASCII 8x16 at 0, UNICODE CJK 16x16 at 0x10000")
        << Pack{{ascii(kUnifont, 8, 16, 0, 128), 0}, {{kUnifont, "UNICODE", 0x4E00, 20902, cell(16, 16)}, 0x10000}};
}

void TestProbe::packsAreReadSectionBySection()
{
    QFETCH(Pack, pack);
    const ProbeResult result = probeFont(makePack(pack), &reference());
    QString said;
    for (const ProbeGuess &section : result.sections)
        said += describeGuess(section) + QLatin1Char('\n');
    QVERIFY2(result.sections.size() == pack.size(), qPrintable(said));
    const std::vector<qint64> offsets = partOffsets(pack);
    for (size_t i = 0; i < pack.size(); ++i) {
        CorpusFont font = pack[i].font;
        font.headerBytes = int(offsets[i]);
        ProbeGuess section = result.sections[i];
        // The bytes after the section are its trailer, whatever they are.
        section.trailerBytes = 0;
        // A cell narrower than its bytes, whose padding is never inked, is
        // read at the padded width, which holds every dot as well.
        if (section.layout.width == (font.layout.width + 7) / 8 * 8 && !font.encoding.size())
            section.layout.width = font.layout.width;
        QVERIFY2(readsAsMade(section, font), qPrintable(said));
        QVERIFY2(section.confidence >= kConfidentAt, qPrintable(said));
    }
}

// A font made by others, its header and its table of characters kept: a
// PSF console font (512 glyphs in an order of its own, then its Unicode
// table) put before GB2312. The hanzi are their own section, read as made.
void TestProbe::aConsoleFontBeforeHanziIsASectionOfItsOwn()
{
    QProcess unzip;
    unzip.start(QStringLiteral("zcat"), {QStringLiteral("/usr/share/consolefonts/Unifont-APL8x16.psf.gz")});
    QVERIFY(unzip.waitForFinished());
    const QByteArray console = unzip.readAllStandardOutput();
    QVERIFY2(console.startsWith("\x36\x04"), "a PSF 1 font from psf-unifont (unifont depends on it)");
    CorpusFont hanzi{kUnifont, QStringLiteral("GB2312"), 0xA1A1, 0, cell(16, 16)};
    const ProbeResult result = probeFont(console + makeFont(hanzi), &reference());
    QString said;
    for (const ProbeGuess &section : result.sections)
        said += describeGuess(section) + QLatin1Char('\n');
    QVERIFY2(result.sections.size() == 2, qPrintable(said));
    hanzi.headerBytes = int(console.size());
    QVERIFY2(readsAsMade(result.sections[1], hanzi) && result.sections[1].confidence >= kConfidentAt, qPrintable(said));
    QCOMPARE(result.sections[0].layout, cell(8, 16));
    QCOMPARE(result.sections[0].headerBytes, 4);
}

void TestProbe::askedAgainAtMoreSizesAsAFreshProbe_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("firstSizes");  // of the content's, most likely first
    QTest::addColumn<bool>("reversed");   // asked first in the other order

    const QByteArray font = makeFont({kUnifont, QStringLiteral("GB2312"), 0xA1A1, 0, cell(16, 16, Scan::RowBands)});
    QFile shell(QStringLiteral("/bin/bash"));
    QVERIFY(shell.open(QIODevice::ReadOnly));
    const QByteArray program = shell.readAll();
    // The sizes asked first are the content's first ones, or those in the
    // other order (aligned again from nothing).
    QTest::newRow("a row-band font, at its first size") << font << 1 << false;
    QTest::newRow("a row-band font, at both its sizes the other way") << font << 2 << true;
    QTest::newRow("a program, at its first size") << program << 1 << false;
    QTest::newRow("a program, at its first two sizes") << program << 2 << false;
    QTest::newRow("a program, at its first four sizes") << program << 4 << false;
    QTest::newRow("a program, at its first two sizes the other way") << program << 2 << true;
}

// A probe asked again at every size, after some of them, gives the answer
// a fresh probe gives: the same readings, scores, recognition and belief
// (the sizes it aligned already are taken up where its work stood).
void TestProbe::askedAgainAtMoreSizesAsAFreshProbe()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, firstSizes);
    QFETCH(bool, reversed);
    const std::unique_ptr<ProbeInput> input = memoryInput(bytes);
    std::vector<qsizetype> first;
    for (const SizeCandidate &size : recordSizeCandidates(RecordReader(*input)))
        first.push_back(size.recordSize);
    QVERIFY(first.size() >= size_t(firstSizes));
    first.resize(size_t(firstSizes));
    if (reversed)
        std::reverse(first.begin(), first.end());
    OneFontProbe probe(*input, &reference());
    probe.probe(first);
    const ProbeResult again = probe.probe();
    OneFontProbe freshProbe(*input, &reference());
    const ProbeResult fresh = freshProbe.probe();
    const auto said = [](const ProbeResult &result) {
        QStringList lines;
        for (const ProbeGuess &guess : result.guesses)
            lines << describeGuess(guess) + QStringLiteral(", score %1").arg(guess.score, 0, 'g', 17);
        return lines;
    };
    QVERIFY(!fresh.guesses.empty());
    QCOMPARE(said(again), said(fresh));
    QCOMPARE(again.confident, fresh.confident);
    // and its work where a fresh probe's ended, not past it by what the
    // first answer's readings cost
    QCOMPARE(probe.progress().work, freshProbe.progress().work);
    QCOMPARE(probe.progress().sizesAligned, freshProbe.progress().sizesAligned);
    QCOMPARE(probe.progress().promising, freshProbe.progress().promising);
}

void TestProbe::noConfidentGuessOnWhatIsNoFont_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("random bytes, the size of a GB2312 16x16 font") << randomBytes(8178 * 32, 1);
    QTest::newRow("random bytes, the size of a 256-glyph 8x16 font") << randomBytes(256 * 16, 2);
    QTest::newRow("random bytes, 2 MiB") << randomBytes(65536 * 32, 3);
    QTest::newRow("one repeated byte") << QByteArray(8178 * 32, '\x55');
    QTest::newRow("all paper") << QByteArray(8178 * 32, '\0');
    QTest::newRow("a tiny file") << makeFont(CorpusFont{kUnifont, QString(), 0x41, 3, cell(8, 16)});
    QTest::newRow("empty") << QByteArray();
}

void TestProbe::noConfidentGuessOnWhatIsNoFont()
{
    QFETCH(QByteArray, data);
    for (ReferenceGlyphs *glyphs : {&reference(), static_cast<ReferenceGlyphs *>(nullptr)}) {
        const ProbeResult result = probeFont(data, glyphs);
        QCOMPARE(result.fileSize, data.size());
        QVERIFY2(!result.confident, qPrintable(result.guesses.empty() ? QString() : describeGuess(result.guesses.front())));
        QVERIFY(result.sections.empty());
    }
}

// A 16-dot font cut to 15 rows: its records are 30 bytes, as a 15 x 15
// font's are, and few of its glyphs use the last column. Read 15 wide,
// those glyphs would lose a column; the cell holds every inked dot seen.
void TestProbe::theCellHoldsEveryInkedDot()
{
    const QByteArray whole = makeFont(CorpusFont{kUnifont, QStringLiteral("GB2312"), 0xA1A1, 0, cell(16, 16)});
    QByteArray cut;
    for (qsizetype at = 0; at + 32 <= whole.size(); at += 32)
        cut += whole.mid(at, 30);
    const ProbeResult result = probeFont(cut, &reference());
    QVERIFY(!result.guesses.empty());
    const ProbeGuess &best = result.guesses.front();
    QCOMPARE(best.layout.width, 16);
    QCOMPARE(best.layout.height, 15);
    QCOMPARE(best.layout.scan, Scan::Rows);
    QCOMPARE(best.encoding, encodingOf(CorpusFont{kUnifont, QStringLiteral("GB2312"), 0xA1A1, 0, cell(16, 16)}));
}

// Text repeats at its line lengths as a font does at its record size, but
// has no blank byte; one glyph record repeated looks like glyphs, but its
// records are all the same. Neither gets a reading at all, at once, where
// they once kept the probe comparing for seconds.
void TestProbe::whatOnlyRepeatsLikeAFontIsNoFontAtAll_data()
{
    QTest::addColumn<QByteArray>("data");
    // A .hex file: Unifont's own format, one glyph a line.
    const QByteArray glyphs = makeFont(CorpusFont{kUnifont, QStringLiteral("UNICODE"), 0x4E00, 4000, cell(16, 16)});
    QByteArray hex;
    for (qsizetype at = 0; at + 32 <= glyphs.size(); at += 32)
        hex += QByteArray::number(0x4E00 + at / 32, 16).toUpper() + ':' + glyphs.mid(at, 32).toHex().toUpper() + '\n';
    QTest::newRow("hexadecimal glyph lines") << hex;
    QByteArray numbers;
    for (int n = 1; numbers.size() < 2 * 1024 * 1024; ++n)
        numbers += QByteArray::number(n) + '\n';
    QTest::newRow("numbers, one a line") << numbers;
    QTest::newRow("a sentence repeated")
        << QByteArray("A raw font file has no header and says nothing about itself.\n").repeated(30000);
    QTest::newRow("Chinese text repeated, UTF-8") << QStringLiteral("字库文件没有文件头。\n").toUtf8().repeated(50000);
    QTest::newRow("one 16 x 16 glyph record repeated") << glyphs.mid(0, 32).repeated(65536);
    QTest::newRow("one 24 x 24 glyph record repeated, ink 0")
        << makeFont(CorpusFont{kUming, QStringLiteral("GB2312"), 0xB0A1, 1, cell(24, 24, Scan::Rows, BitOrder::MsbFirst, false)})
               .repeated(20000);
}

void TestProbe::whatOnlyRepeatsLikeAFontIsNoFontAtAll()
{
    QFETCH(QByteArray, data);
    for (ReferenceGlyphs *glyphs : {&reference(), static_cast<ReferenceGlyphs *>(nullptr)}) {
        const ProbeResult result = probeFont(data, glyphs);
        if (!result.guesses.empty())
            QFAIL(qPrintable(describeGuess(result.guesses.front())));
    }
}

// With no reference font the cell, record size and ink still come out
// right, and the scan up to turning the glyph over its diagonal, which
// the look of the dots cannot see; the guess is not claimed to be sure.
void TestProbe::smoothnessAloneFindsTheCell()
{
    const CorpusFont font{kUming, QStringLiteral("GB2312"), 0xA1A1, 0, cell(24, 24, Scan::ColumnBands)};
    const ProbeResult result = probeFont(makeFont(font), nullptr);
    QVERIFY(!result.guesses.empty());
    const ProbeGuess &best = result.guesses.front();
    QVERIFY2(!best.byReference, qPrintable(describeGuess(best)));
    QCOMPARE(best.layout.width, 24);
    QCOMPARE(best.layout.height, 24);
    QVERIFY2(best.layout.scan == Scan::ColumnBands || best.layout.scan == Scan::RowBands,
             qPrintable(describeGuess(best)));
    QVERIFY(best.layout.inkIsOne);
    QCOMPARE(best.headerBytes, 0);
    QVERIFY(best.confidence <= 0.6);
    QVERIFY(!result.confident);
}

// An input that counts what is read of it: a 4 GiB file of which the
// probe reads a bounded part, and finds the font at its start.
void TestProbe::aFileIsReadBySampling()
{
    class CountingInput : public ProbeInput
    {
    public:
        explicit CountingInput(QByteArray font) : m_font(std::move(font)) {}
        qint64 size() const override { return qint64(4) << 30; }
        QByteArray read(qint64 offset, qint64 length) const override
        {
            m_read += length;
            QByteArray bytes(qMin(length, size() - offset), '\0');
            for (qint64 i = offset; i < qMin<qint64>(offset + bytes.size(), m_font.size()); ++i)
                bytes[i - offset] = m_font[i];
            return bytes;
        }
        mutable qint64 m_read = 0;

    private:
        QByteArray m_font;
    };
    const CountingInput input(makeFont(CorpusFont{kUnifont, QStringLiteral("GB2312"), 0xA1A1, 0, cell(16, 16)}));
    const ProbeResult result = probeFont(input, &reference());
    QCOMPARE(result.fileSize, qint64(4) << 30);
    QVERIFY2(input.m_read < qint64(64) << 20, qPrintable(QString::number(input.m_read)));
}


// Record counts and offsets past 2^31 (a file of more than 64 GiB of
// 32-byte records): every byte is still accounted for, in bounded work.
void TestProbe::filesOfAnySizeAreProbed_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("4 GiB") << (qint64(4) << 30);
    QTest::newRow("2^31 records of 32 bytes and 5 bytes") << (qint64(1) << 36) + 5;
    QTest::newRow("140 GiB") << (qint64(140) << 30);
    QTest::newRow("2^32 records of 32 bytes") << (qint64(1) << 37);
    QTest::newRow("1 TiB and 1 byte") << (qint64(1) << 40) + 1;
}

void TestProbe::filesOfAnySizeAreProbed()
{
    QFETCH(qint64, size);
    const QByteArray font = makeFont(CorpusFont{kUnifont, QStringLiteral("GB2312"), 0xA1A1, 0, cell(16, 16)});
    const SparseInput input(font, size);
    for (ReferenceGlyphs *glyphs : {&reference(), static_cast<ReferenceGlyphs *>(nullptr)}) {
        const ProbeResult result = probeFont(input, glyphs);
        QCOMPARE(result.fileSize, size);
        QVERIFY(!result.guesses.empty());
        for (const ProbeGuess &guess : result.guesses) {
            const QString said = describeGuess(guess);
            QVERIFY2(guess.records >= 0 && guess.firstOrdinal >= 0, qPrintable(said));
            QCOMPARE(guess.headerBytes + guess.records * guess.recordSize() + guess.trailerBytes, size);
            QVERIFY2(guess.trailerBytes < guess.recordSize(), qPrintable(said));
            QVERIFY2(!codeOfOrdinal(guess.encoding, guess.lastOrdinal()).contains(QLatin1Char('?')), qPrintable(said));
        }
        // The font is a sliver of the file, which samples may miss: no
        // guess need be sure, but a sure one must be the font.
        const ProbeGuess &best = result.guesses.front();
        QVERIFY2(!result.confident
                     || (best.layout == cell(16, 16) && best.encoding == findEncoding(u"GB2312")
                         && best.firstOrdinal == 0 && best.headerBytes == 0 && best.records == size / 32),
                 qPrintable(describeGuess(best)));
    }
}

void TestProbe::codesAreWrittenAsTheOrderHasThem_data()
{
    QTest::addColumn<QString>("encoding");  // empty: a single-byte font
    QTest::addColumn<qint64>("ordinal");
    QTest::addColumn<QString>("code");
    const qint64 gb2312PastFFFE = qint64(0xFF - 0xA1 + 1) * 94;
    QTest::newRow("GB2312's first") << "GB2312" << qint64(0) << "A1A1";
    QTest::newRow("GB2312's user rows past F7FE") << "GB2312" << qint64(8178) << "F8A1";
    QTest::newRow("GB2312's last code") << "GB2312" << gb2312PastFFFE - 1 << "FFFE";
    QTest::newRow("past GB2312's last code") << "GB2312" << gb2312PastFFFE << "FFFE+1";
    QTest::newRow("far past GB2312's codes") << "GB2312" << (qint64(1) << 32) << QStringLiteral("FFFE+%1").arg((qint64(1) << 32) - gb2312PastFFFE + 1);
    QTest::newRow("UNICODE") << "UNICODE" << qint64(0x4E00) << "U+4E00";
    QTest::newRow("UNICODE past FFFF") << "UNICODE" << qint64(0x10000) << "U+10000";
    QTest::newRow("the last code point") << "UNICODE" << qint64(0x10FFFF) << "U+10FFFF";
    QTest::newRow("past the last code point") << "UNICODE" << qint64(0x25ED1A) << "U+10FFFF+1371419";
    QTest::newRow("single-byte") << "" << qint64(0x41) << "U+0041";
    QTest::newRow("no record") << "GB2312" << qint64(-1) << "?";
}

void TestProbe::codesAreWrittenAsTheOrderHasThem()
{
    QFETCH(QString, encoding);
    QFETCH(qint64, ordinal);
    QFETCH(QString, code);
    QCOMPARE(codeOfOrdinal(encoding.isEmpty() ? nullptr : findEncoding(encoding), ordinal), code);
}

QTEST_MAIN(TestProbe)
#include "tst_probe.moc"
