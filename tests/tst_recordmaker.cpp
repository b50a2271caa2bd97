// The records a font is made of, from any source of glyphs: what goes in
// the cell, and how drawn, missing and clipped glyphs are counted (build
// and convert report these counts).

#include "sources/recordmaker.h"

#include <QTest>

namespace {

// A source with at most one glyph, for every character or code alike.
class OneGlyphSource : public FontSource
{
public:
    OneGlyphSource(std::optional<SourceGlyph> glyph, bool byCode, QByteArray asIs)
        : m_glyph(std::move(glyph)), m_byCode(byCode), m_asIs(std::move(asIs))
    {
    }
    std::optional<SourceGlyph> glyph(const WantedGlyph &) override
    {
        ++asked;
        return m_glyph;
    }
    bool findsByCode() const override { return m_byCode; }
    QByteArrayView recordAsIs(const WantedGlyph &, const RecordLayout &) override { return m_asIs; }
    void setGlyph(std::optional<SourceGlyph> glyph) { m_glyph = std::move(glyph); }

    int asked = 0;

private:
    std::optional<SourceGlyph> m_glyph;
    bool m_byCode;
    QByteArray m_asIs;
};

// Cells of 4 x 2 dots, rows, msb first: one byte a row.
const RecordLayout kCell{4, 2};

} // namespace

class TestRecordMaker : public QObject
{
    Q_OBJECT

private slots:
    void makesAndCounts_data();
    void makesAndCounts();
    void countsAddUp();
};

void TestRecordMaker::makesAndCounts_data()
{
    QTest::addColumn<QString>("glyph");       // the source's dots; empty: it has none
    QTest::addColumn<bool>("sourceClipped");  // the source lost dots placing it
    QTest::addColumn<bool>("character");      // the code stands for a character
    QTest::addColumn<bool>("byCode");         // the source finds glyphs by code
    QTest::addColumn<QByteArray>("asIs");     // the record as the source holds it
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("clipped");

    const QByteArray none;
    QTest::newRow("fits") << "#..#/.##." << false << true << false << none << QByteArray("\x90\x60") << 1 << 0 << 0;
    QTest::newRow("blank") << "..../...." << false << true << false << none << QByteArray(2, '\0') << 0 << 0 << 0;
    QTest::newRow("smaller, padded") << "##/#." << false << true << false << none << QByteArray("\xC0\x80") << 1 << 0 << 0;
    QTest::newRow("wider, nothing lost") << "#..../....." << false << true << false << none << QByteArray("\x80\x00", 2) << 1 << 0 << 0;
    QTest::newRow("wider, its only dot lost") << "....#/....." << false << true << false << none << QByteArray(2, '\0') << 0 << 0 << 1;
    QTest::newRow("taller, a row lost") << "#.../...#/#..." << false << true << false << none << QByteArray("\x80\x10") << 1 << 0 << 1;
    QTest::newRow("clipped by the source") << "#.../...." << true << true << false << none << QByteArray("\x80\x00", 2) << 1 << 0 << 1;
    QTest::newRow("the source has none") << "" << false << true << false << none << QByteArray(2, '\0') << 0 << 1 << 0;
    QTest::newRow("no character, found by character") << "#..." << false << false << false << none << QByteArray(2, '\0') << 0 << 0 << 0;
    QTest::newRow("no character, found by code") << "#..." << false << false << true << none << QByteArray("\x80\x00", 2) << 1 << 0 << 0;
    QTest::newRow("as it is, inked") << "" << false << true << true << QByteArray("\x0F\xF0") << QByteArray("\x0F\xF0") << 1 << 0 << 0;
    QTest::newRow("as it is, blank") << "" << false << true << true << QByteArray(2, '\0') << QByteArray(2, '\0') << 0 << 0 << 0;
    QTest::newRow("cut short: unpacked") << "#..." << false << true << true << QByteArray("\x0F") << QByteArray("\x80\x00", 2) << 1 << 0 << 0;
}

void TestRecordMaker::makesAndCounts()
{
    QFETCH(QString, glyph);
    QFETCH(bool, sourceClipped);
    QFETCH(bool, character);
    QFETCH(bool, byCode);
    QFETCH(QByteArray, asIs);
    QFETCH(QByteArray, record);
    QFETCH(int, drawn);
    QFETCH(int, missing);
    QFETCH(int, clipped);

    std::optional<SourceGlyph> given;
    if (!glyph.isEmpty())
        given = SourceGlyph{glyphFromText(glyph), sourceClipped};
    OneGlyphSource source(given, byCode, asIs);
    RecordMaker maker(source, kCell);
    const WantedGlyph wanted{0, 0xB0A1, character ? std::optional<char32_t>(U'啊') : std::nullopt};
    QCOMPARE(maker.record(wanted).toByteArray(), record);
    QCOMPARE(maker.counts().drawn, drawn);
    QCOMPARE(maker.counts().missing, missing);
    QCOMPARE(maker.counts().clipped, clipped);
    // A record taken as it is never costs the unpacked glyph.
    QCOMPARE(source.asked > 0, asIs.size() != kCell.recordSize() && (character || byCode));
}

// Counts go on over a whole font; a record drawn after another holds only
// its own dots.
void TestRecordMaker::countsAddUp()
{
    OneGlyphSource source(SourceGlyph{glyphFromText(u"#####/#...."), false}, false, {});
    RecordMaker maker(source, kCell);
    QCOMPARE(maker.record(WantedGlyph{0, 0x41, U'A'}).toByteArray(), QByteArray("\xF0\x80"));
    source.setGlyph(SourceGlyph{glyphFromText(u"..#./...#"), false});
    QCOMPARE(maker.record(WantedGlyph{1, 0x42, U'B'}).toByteArray(), QByteArray("\x20\x10"));
    source.setGlyph(std::nullopt);
    QCOMPARE(maker.record(WantedGlyph{2, 0x43, U'C'}).toByteArray(), QByteArray(2, '\0'));
    QCOMPARE(maker.counts().drawn, 2);
    QCOMPARE(maker.counts().clipped, 1);
    QCOMPARE(maker.counts().missing, 1);
}

QTEST_GUILESS_MAIN(TestRecordMaker)
#include "tst_recordmaker.moc"
