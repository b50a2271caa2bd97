// quorvane-font probe on PSF console fonts: reported by their header, not
// guessed at; the commands it gives run and take the glyphs out whole;
// the Unicode table read as kbd's psfgettable reads it; a broken header
// refused in one line; and a font after the PSF font found at its byte,
// with commands that open it from the whole file.

#include "fonttool.h"
#include "psffixtures.h"
#include "testfiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QMap<int, QList<quint16>> kPsf1Entries{
    {0, {0x0020}}, {7, {0x0041, 0x0391}}, {65, {0x00C0}}, {300, {0xFFFE, 0x0041, 0x0301}}, {511, {0x2588}}};
const QMap<int, QByteArray> kPsf2Entries{
    {1, "B"}, {9, "\xE4\xB8\x80" "A"}, {40, "\xFE" "A\xCC\x81"}, {41, "\xC3\x81\xFE" "A\xCC\x81"}, {99, "\xF0\x9F\x98\x80"}};

// The JSON report of probe on `file`.
QJsonObject probeJson(const QString &file)
{
    const ToolRun run = runFontTool({QStringLiteral("probe"), QStringLiteral("--no-reference"), QStringLiteral("--json"), file});
    if (run.exitCode != 0)
        qWarning("%s", run.err.constData());
    return QJsonDocument::fromJson(run.out).object();
}

// What kbd's psfgettable reads of the table: a line a glyph, "0x007\tU+0041 U+0391".
QStringList psfgettableLines(const QString &file)
{
    QProcess psfgettable;
    psfgettable.start(QStringLiteral("psfgettable"), {file});
    if (!psfgettable.waitForStarted() || !psfgettable.waitForFinished(60000))
        return {};
    return QString::fromUtf8(psfgettable.readAllStandardOutput()).split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^0x")));
}

// Rows of `width` dots with the bits past the cell cleared, as a converted
// font holds them: those bits are no dots of the glyph.
QByteArray inkedDots(QByteArray rows, int width)
{
    const int rowBytes = (width + 7) / 8;
    const char last = char(0xFF << (rowBytes * 8 - width));
    for (qsizetype at = rowBytes - 1; at < rows.size(); at += rowBytes)
        rows[at] = char(rows[at] & last);
    return rows;
}

QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPsfProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headerIsReported_data();
    void headerIsReported();
    void brokenHeaderIsRefused_data();
    void brokenHeaderIsRefused();
    void twoBytesAloneAreNoPsf();
    void bytesAfterTheFont_data();
    void bytesAfterTheFont();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QByteArray m_gb2312;   // a GB2312 16x16 font of Unifont's glyphs
    QByteArray m_written;  // its first records as the toolkit writes PSF
};

void TestPsfProbe::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_gb2312 = readAll(QStringLiteral(QUORVANE_SAMPLES_DIR "/unifont-gb2312-16x16.bin"));
    QCOMPARE(m_gb2312.size(), 8178 * 32);
    // The toolkit's own PSF writer: PSF 2 with a table, GB2312's first rows.
    const ToolRun written = runFontTool({QStringLiteral("convert"), QStringLiteral("-i"),
                                         QStringLiteral(QUORVANE_SAMPLES_DIR "/unifont-gb2312-16x16.bin"), QStringLiteral("--width"),
                                         QStringLiteral("16"), QStringLiteral("--height"), QStringLiteral("16"), QStringLiteral("--encoding"),
                                         QStringLiteral("GB2312"), QStringLiteral("--count"), QStringLiteral("700"), QStringLiteral("--format"),
                                         QStringLiteral("psf"), QStringLiteral("-o"), path(QStringLiteral("written.psf"))});
    QVERIFY2(written.exitCode == 0, written.err.constData());
    m_written = readAll(path(QStringLiteral("written.psf")));
}

void TestPsfProbe::headerIsReported_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("glyphs");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("headerSize");
    QTest::addColumn<int>("mapped");  // -1: no table; -2: as many as psfgettable reads
    QTest::addColumn<int>("shown");   // the viewer's record: the table's letter A; -1: none, record 0

    QTest::newRow("PSF 1, 256 glyphs, no table") << psf1(0x00, 8) << 1 << 256 << 8 << 8 << 4 << -1 << -1;
    QTest::newRow("PSF 1, 512 glyphs, table") << psf1(0x03, 16, psf1Table(512, kPsf1Entries)) << 1 << 512 << 8 << 16 << 4 << 5 << 7;
    QTest::newRow("PSF 1, 256 glyphs, table with sequences") << psf1(0x04, 14, psf1Table(256, {{3, {0x0042}}, {200, {0x0041}}}))
                                                             << 1 << 256 << 8 << 14 << 4 << 2 << 200;
    QTest::newRow("PSF 1, 512 glyphs, no table") << psf1(0x01, 9) << 1 << 512 << 8 << 9 << 4 << -1 << -1;
    QTest::newRow("PSF 2, table") << Psf2{100, 8, 16, psf2Table(100, kPsf2Entries)}.bytes() << 2 << 100 << 8 << 16 << 32 << 5 << 9;
    // Two bytes a row, and a header longer than its eight words.
    QTest::newRow("PSF 2, 12 wide, long header, no table")
        << Psf2{70, 12, 22, {}, 40}.bytes() << 2 << 70 << 12 << 22 << 40 << -1 << -1;
    QTest::newRow("PSF 2 as the toolkit writes it") << m_written << 2 << 700 << 16 << 16 << 32 << -2 << -1;
    // Unpacked by the test when psf-unifont is installed.
    QTest::newRow("Debian's Unifont console font") << QByteArray() << 1 << 512 << 8 << 16 << 4 << 512 << 0x41;
}

// The header's facts, the commands that take the glyphs out and show
// them, the table as psfgettable reads it; no guess.
void TestPsfProbe::headerIsReported()
{
    QFETCH(QByteArray, file);
    QFETCH(int, version);
    QFETCH(int, glyphs);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, headerSize);
    QFETCH(int, mapped);
    QFETCH(int, shown);
    if (file.isEmpty()) {
        // Debian's console font, unpacked when its package is installed.
        QProcess zcat;
        zcat.start(QStringLiteral("zcat"), {QStringLiteral("/usr/share/consolefonts/Unifont-APL8x16.psf.gz")});
        if (!zcat.waitForFinished(60000) || zcat.exitCode() != 0)
            QSKIP("psf-unifont is not installed");
        file = zcat.readAllStandardOutput();
    }
    const QString font = path(QStringLiteral("font.psf"));
    QVERIFY(writeFile(font, file));

    const ToolRun text = runFontTool({QStringLiteral("probe"), QStringLiteral("--no-reference"), font});
    QVERIFY2(text.exitCode == 0, text.err.constData());
    QVERIFY2(text.out.startsWith(QStringLiteral("%1: PSF %2 console font, %3 glyphs of %4x%5, rows msb ink-1, %6 bytes a glyph from byte %7, ")
                                     .arg(font).arg(version).arg(glyphs).arg(width).arg(height).arg((width + 7) / 8 * height).arg(headerSize)
                                     .toUtf8()),
             text.out.constData());
    QVERIFY2(text.out.contains("as its header says") && !text.out.contains("conf.") && !text.out.contains("GB2312"), text.out.constData());

    const QJsonObject json = probeJson(font);
    QCOMPARE(json.value("format").toString(), QStringLiteral("PSF"));
    QCOMPARE(json.value("end").toInteger(), qint64(file.size()));
    QCOMPARE(json.value("unicodeTable").toBool(), mapped != -1);
    if (mapped != -1) {
        // kbd's reader of the table agrees: a line a glyph, the mapped ones with characters.
        const QStringList lines = psfgettableLines(font);
        QCOMPARE(lines.size(), glyphs);
        const qsizetype read = lines.filter(QRegularExpression(QStringLiteral("^0x\\w+\\tU\\+"))).size();
        QVERIFY(read > 0);
        QCOMPARE(json.value("mappedGlyphs").toInt(), mapped == -2 ? int(read) : mapped);
        QCOMPARE(read, json.value("mappedGlyphs").toInteger());
    }
    if (shown >= 0) {
        const QStringList lines = psfgettableLines(font);
        QVERIFY2(lines.at(shown).contains(QRegularExpression(QStringLiteral("^0x\\w+\\t(U\\+\\w+ )*U\\+0041( |$)"))), qPrintable(lines.at(shown)));
    }

    // The convert command takes out every glyph as it is, in the font's order.
    const QJsonObject open = json.value("open").toObject();
    const ToolRun convert = runInShell(m_dir.path(), open.value("convert").toString());
    QVERIFY2(convert.exitCode == 0, convert.err.constData());
    const qint64 glyphBytes = qint64(glyphs) * ((width + 7) / 8) * height;
    QCOMPARE(readAll(path(QStringLiteral("font-glyphs.bin"))).toHex(), inkedDots(file.mid(headerSize, glyphBytes), width).toHex());
    QVERIFY2(open.value("viewer").toString().endsWith(QStringLiteral("--record %1 %2").arg(qMax(shown, 0)).arg(path(QStringLiteral("font-glyphs.bin")))),
             qPrintable(open.value("viewer").toString()));
    QVERIFY(QFile::remove(path(QStringLiteral("font-glyphs.bin"))));
}

void TestPsfProbe::brokenHeaderIsRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    QTest::newRow("PSF 1 header cut short") << QByteArray("\x36\x04\x02", 3) << "PSF 1 font: the file ends inside its 4-byte header";
    QTest::newRow("PSF 2 header cut short") << Psf2{4}.bytes().left(20) << "PSF 2 font: the file ends inside its 32-byte header";
    QTest::newRow("PSF 1 glyphs cut short") << psf1(0x01, 16).left(4 + 300 * 16)
                                            << "PSF 1 font: it declares 512 glyphs of 16 bytes (8192 bytes), but 4800 bytes follow its header";
    QTest::newRow("PSF 2 more glyphs than bytes") << Psf2{100, 8, 16, {}, 32, -1, 0, 160}.bytes()
                                                  << "PSF 2 font: it declares 100 glyphs of 16 bytes (1600 bytes), but 160 bytes follow its header";
    // A count whose bytes overflow a 64-bit product if multiplied carelessly.
    QTest::newRow("PSF 2 count of 2^32 - 1") << Psf2{0xFFFFFFFF, 256, 256, {}, 32, -1, 0, 64}.bytes()
                                             << "PSF 2 font: it declares 4294967295 glyphs of 8192 bytes";
    QTest::newRow("PSF 2 no glyph") << Psf2{0}.bytes() << "PSF 2 font: it declares no glyph";
    QTest::newRow("PSF 2 glyph size lies") << Psf2{4, 8, 16, {}, 32, 17}.bytes()
                                           << "PSF 2 font: it declares 17 bytes a glyph, but a 8x16 cell takes 16";
    QTest::newRow("PSF 2 header past the file") << Psf2{1, 8, 8, {}, 32}.bytes().replace(8, 4, QByteArray("\x00\x10\x00\x00", 4))
                                                << "PSF 2 font: its header says it is 4096 bytes long; it takes 32 at least, and the file holds 40";
    QTest::newRow("PSF 2 header shorter than its words") << Psf2{1, 8, 8, {}, 16}.bytes()
                                                         << "PSF 2 font: its header says it is 16 bytes long";
    QTest::newRow("PSF 2 version 1") << Psf2{4, 8, 16, {}, 32, -1, 1}.bytes() << "PSF 2 font: its version is 1; only 0 is known";
    QTest::newRow("PSF 2 no width") << Psf2{4, 0, 16}.bytes() << "PSF 2 font: its cell is 0x16 dots";
    QTest::newRow("PSF 1 no height") << psf1(0x00, 0) << "PSF 1 font: its cell is 8x0 dots";
    QTest::newRow("PSF 2 cell too wide") << Psf2{1, 300, 2}.bytes()
                                         << "PSF 2 font: its cell of 300x2 dots is larger than the toolkit reads (256x256 at most)";
    QTest::newRow("PSF 1 table never ends") << psf1(0x02, 16, psf1Table(256, {}).chopped(2))
                                            << "PSF 1 font: its Unicode table runs past the end of the file: the entry of glyph 255 of 256 has no end";
    QTest::newRow("PSF 1 table ends inside a value") << psf1(0x02, 16, psf1Table(256, {}).chopped(1))
                                                     << "PSF 1 font: its Unicode table runs past the end of the file: the entry of glyph 255 of 256";
    QTest::newRow("PSF 2 table never ends") << Psf2{100, 8, 16, psf2Table(40, kPsf2Entries)}.bytes()
                                            << "PSF 2 font: its Unicode table runs past the end of the file: the entry of glyph 40 of 100 has no end";
    QTest::newRow("PSF 2 table missing") << Psf2{100, 8, 16, QByteArray(1, char(0xFF))}.bytes()
                                         << "PSF 2 font: its Unicode table runs past the end of the file: the entry of glyph 1 of 100 has no end";
}

// One line that says what is wrong, nothing on the output and no guess,
// as text and as JSON.
void TestPsfProbe::brokenHeaderIsRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    const QString font = path(QStringLiteral("broken.psf"));
    QVERIFY(writeFile(font, file));
    for (const QStringList &arguments : {QStringList{"probe", font}, QStringList{"probe", "--json", font}}) {
        const ToolRun run = runFontTool(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("quorvane-font: %1 is a broken %2").arg(font, reason).toUtf8()), run.err.constData());
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.out.isEmpty(), run.out.constData());
    }
}

// PSF 1's magic is two bytes, which a raw font's first row may hold: with
// a mode kbd does not load, the file is guessed at like any.
void TestPsfProbe::twoBytesAloneAreNoPsf()
{
    QByteArray file = m_gb2312;
    file[0] = 0x36;
    file[1] = 0x04;
    file[2] = char(0x06);
    QVERIFY(writeFile(path(QStringLiteral("raw.bin")), file));
    const QJsonObject json = probeJson(path(QStringLiteral("raw.bin")));
    QVERIFY(!json.contains("format"));
    QVERIFY(!json.value("guesses").toArray().isEmpty());
    QCOMPARE(json.value("guesses").toArray().first().toObject().value("recordSize").toInt(), 32);
}

void TestPsfProbe::bytesAfterTheFont_data()
{
    QTest::addColumn<QByteArray>("psf");
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<QString>("verdict");

    const QByteArray psf1Font = psf1(0x03, 16, psf1Table(512, kPsf1Entries));
    const QByteArray psf2Font = Psf2{100, 8, 16, psf2Table(100, kPsf2Entries), 36}.bytes();
    QTest::newRow("GB2312 after PSF 1") << psf1Font << m_gb2312 << "fonts";
    QTest::newRow("GB2312 after PSF 2") << psf2Font << m_gb2312 << "fonts";
    QByteArray noise(4096, '\0');
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QTest::newRow("noise after PSF 2") << psf2Font << noise << "no confident guess";
    QTest::newRow("padding after PSF 1") << psf1Font << QByteArray(63, '\0') << "too few bytes";
}

// The bytes after the font's table are found where they start and read
// as a font of their own; the commands given for them read the whole file
// at the right byte, or cut the bytes off as they are.
void TestPsfProbe::bytesAfterTheFont()
{
    QFETCH(QByteArray, psf);
    QFETCH(QByteArray, rest);
    QFETCH(QString, verdict);
    const QString file = path(QStringLiteral("both.bin"));
    QVERIFY(writeFile(file, psf + rest));
    const ToolRun run = runFontTool({QStringLiteral("probe"), QStringLiteral("--json"), file});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(json.value("end").toInteger(), qint64(psf.size()));
    const QJsonObject after = json.value("after").toObject();
    QCOMPARE(after.value("offset").toInteger(), qint64(psf.size()));
    QCOMPARE(after.value("length").toInteger(), qint64(rest.size()));
    QCOMPARE(after.value("verdict").toString(), verdict);

    if (verdict == QLatin1String("fonts")) {
        const QJsonArray sections = after.value("sections").toArray();
        QCOMPARE(sections.size(), 1);
        const QJsonObject section = sections.first().toObject();
        QCOMPARE(section.value("offset").toInteger(), qint64(psf.size()));
        QCOMPARE(section.value("encoding").toString(), QStringLiteral("GB2312"));
        QCOMPARE(section.value("records").toInt(), 8178);
        // Its conversion reads the whole file from the font's start: the
        // record of B0A1 (1410 in GB2312's order) is the font's own.
        const ToolRun convert = runInShell(m_dir.path(), section.value("advice").toObject().value("convert").toString());
        QVERIFY2(convert.exitCode == 0, convert.err.constData());
        const QByteArray converted = readAll(path(QStringLiteral("both-viewer-16x16.bin")));
        QCOMPARE(converted.mid(1410 * 32, 32).toHex(), rest.mid(1410 * 32, 32).toHex());
        QCOMPARE(converted.size(), rest.size());
    } else if (verdict == QLatin1String("no confident guess")) {
        // The command that cuts them off leaves exactly them.
        const QJsonArray cut = after.value("cut").toArray();
        QCOMPARE(cut.size(), 2);
        const ToolRun tail = runInShell(m_dir.path(), cut.first().toString());
        QVERIFY2(tail.exitCode == 0, tail.err.constData());
        QCOMPARE(readAll(path(QStringLiteral("both-rest.bin"))).toHex(), rest.toHex());
        QCOMPARE(cut.last().toString(), QStringLiteral("quorvane-font probe %1").arg(path(QStringLiteral("both-rest.bin"))));
    } else {
        QVERIFY(!after.contains("sections"));
        const ToolRun text = runFontTool({QStringLiteral("probe"), file});
        QVERIFY2(text.out.contains("63 byte(s) follow the font's end: too few to hold a font's records."), text.out.constData());
    }
}

QTEST_GUILESS_MAIN(TestPsfProbe)
#include "tst_psfprobe.moc"
