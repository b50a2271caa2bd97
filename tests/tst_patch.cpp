// quorvane-font patch: records replaced from each kind of source, every
// other byte of the file kept (the whole file compared), the manifest
// that follows the bytes, and the errors that leave everything as it was.

#include "fontfixtures.h"
#include "fonttool.h"
#include "sources/glyphrenderer.h"
#include "sources/hexfont.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kWide = "0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20";
const QString kZenHei = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
const QByteArray kHeader = "QVFONT\x01";  // 7 bytes before the first record

// The T the test draws with Qt's painter, and the same dots set by hand.
const QRect kBar(2, 1, 12, 2);
const QRect kStem(7, 3, 2, 12);

GlyphBitmap tee()
{
    GlyphBitmap glyph(16, 16);
    for (const QRect &rect : {kBar, kStem}) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                glyph.setDot(x, y, true);
        }
    }
    return glyph;
}

// A PNG of the T drawn with QPainter on white, in `format` (a 1-bit
// picture is black on white through its colour table).
bool drawTee(const QString &path, QImage::Format format, QSize size = QSize(16, 16))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(kBar, Qt::black);
    painter.fillRect(kStem, Qt::black);
    painter.end();
    return image.convertToFormat(format).save(path, "PNG");
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The font as the test expects it: `font` with each record of `glyphs`
// packed in `layout`, cut to what the file holds of it.
QByteArray patched(QByteArray font, qint64 header, const RecordLayout &layout, const QMap<int, GlyphBitmap> &glyphs)
{
    for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it) {
        const qint64 offset = header + qint64(it.key()) * layout.recordSize();
        const QByteArray bytes = packGlyph(it.value().resized(layout.width, layout.height), layout);
        font.replace(offset, qMin<qint64>(bytes.size(), font.size() - offset), bytes.left(font.size() - offset));
    }
    return font;
}

QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

// Which glyph lands where: record number, a glyph of glyphsOf()'s.
using Placed = QMap<int, QString>;

class TestPatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keepsEveryOtherByte_data();
    void keepsEveryOtherByte();
    void clipSaysWhatWasLost();
    void manifestFollowsTheBytes();
    void refuses_data();
    void refuses();
    void help();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QMap<QString, GlyphBitmap> glyphsOf() const;
    QTemporaryDir m_dir;
};

void TestPatch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(drawTee(path("tee.png"), QImage::Format_RGB32));
    QVERIFY(drawTee(path("tee-1bit.png"), QImage::Format_Mono));
    QVERIFY(drawTee(path("narrow.png"), QImage::Format_RGB32, QSize(8, 16)));
    QImage grey(16, 16, QImage::Format_RGB32);
    grey.fill(Qt::white);
    grey.setPixel(3, 5, qRgb(0x80, 0x80, 0x80));
    QVERIFY(grey.save(path("grey.png"), "PNG"));
    QVERIFY(writeFile(path("notapng.png"), "GIF89a, not a PNG"));
    // A PNG of the cell's size cut short after its header: libpng fails on
    // its pixels (and would say so on stderr itself).
    QVERIFY(writeFile(path("cut.png"), readFile(path("tee.png")).left(40)));
    QVERIFY(writeFile(path("rest.hex"), "554A:" + kWide + "\n"));
    // Another raw font in its own layout: 16 x 16 columns, lsb, ink 0,
    // with an F at 啊 (B0A1) and at 阿 (B0A2).
    const RecordLayout columns{16, 16, Scan::Columns, BitOrder::LsbFirst, false};
    QVERIFY(writeFile(path("other.bin"), makeFont(columns, kGb2312Records, {{1410, letterF()}, {1411, letterF()}})));
    // And one of 24 x 24 cells, whose F sits past a 16 x 16 cell.
    GlyphBitmap far(24, 24);
    far.setDot(20, 20, true);
    far.setDot(1, 1, true);
    QVERIFY(writeFile(path("large.bin"), makeFont(RecordLayout{24, 24}, kGb2312Records, {{1410, far}})));
}

QMap<QString, GlyphBitmap> TestPatch::glyphsOf() const
{
    QMap<QString, GlyphBitmap> glyphs{
        {"tee", tee()},
        {"F", letterF()},
        {"hex 啊", parseHexLine("554A:" + kWide)->glyph},
    };
    if (QFile::exists(kZenHei)) {
        const std::unique_ptr<GlyphRenderer> zenHei = GlyphRenderer::open(kZenHei, 16, 16);
        glyphs.insert("zenhei 啊", zenHei->render(U'啊'));
        glyphs.insert("zenhei 阿", zenHei->render(U'阿'));
    }
    return glyphs;
}

void TestPatch::keepsEveryOtherByte_data()
{
    QTest::addColumn<QStringList>("options");  // besides the font; @ is the test's directory
    QTest::addColumn<int>("header");           // bytes of kHeader before the records
    QTest::addColumn<int>("tail");             // bytes of a last record cut short
    QTest::addColumn<Placed>("placed");

    const QStringList gb{"-e", "GB2312"};
    QTest::newRow("a PNG drawn with Qt, by code")
        << gb + QStringList{"--code", "B0A1", "--png", "@/tee.png"} << 0 << 0 << Placed{{1410, "tee"}};
    QTest::newRow("a 1-bit PNG, by record number, past a header")
        << QStringList{"--record", "1410", "--header", "7", "--png", "@/tee-1bit.png"} << 7 << 0
        << Placed{{1410, "tee"}};
    QTest::newRow("a PNG into a last record cut short")
        << QStringList{"--record", QString::number(kGb2312Records), "--png", "@/tee.png"} << 0 << 5
        << Placed{{kGb2312Records, "tee"}};
    QTest::newRow("a .hex line into the record of its own character")
        << gb + QStringList{"--hex", "554A:" + kWide, "--header", "7"} << 7 << 5 << Placed{{1410, "hex 啊"}};
    QTest::newRow("a .hex file, by code")
        << gb + QStringList{"--code", "b0a1", "--from", "@/rest.hex", "--header", "7"} << 7 << 5 << Placed{{1410, "hex 啊"}};
    QTest::newRow("a raw font of another layout, two codes")
        << gb + QStringList{"--code", "B0A2,B0A1", "--from", "@/other.bin:16x16,columns,lsb,ink-0"} << 0 << 0
        << Placed{{1410, "F"}, {1411, "F"}};
    QTest::newRow("the same record twice is patched once")
        << gb + QStringList{"--code", "B0A1", "--record", "1410", "--from", "@/other.bin:16x16,columns,lsb,ink-0,GB2312"}
        << 0 << 0 << Placed{{1410, "F"}};
    if (QFile::exists(kZenHei))
        QTest::newRow("a TrueType font, FreeType drawing")
            << gb + QStringList{"--code", "B0A1,B0A2", "--from", kZenHei} << 0 << 3
            << Placed{{1410, "zenhei 啊"}, {1411, "zenhei 阿"}};
}

// The whole file compared: the header, every record not named and the
// bytes of a last record cut short are the old ones; a named record holds
// its new glyph. With --output the font itself stays as it was.
void TestPatch::keepsEveryOtherByte()
{
    QFETCH(QStringList, options);
    QFETCH(int, header);
    QFETCH(int, tail);
    QFETCH(Placed, placed);

    const QByteArray old = kHeader.left(header) + patternedRecords(kGb2312Records, 32)
                           + patternedRecords(kGb2312Records + 1, 32).right(32).left(tail);
    const QMap<QString, GlyphBitmap> glyphs = glyphsOf();
    QMap<int, GlyphBitmap> expectedGlyphs;
    for (auto it = placed.cbegin(); it != placed.cend(); ++it)
        expectedGlyphs.insert(it.key(), glyphs.value(it.value()));
    const QByteArray expected = patched(old, header, RecordLayout{}, expectedGlyphs);

    QVERIFY(writeFile(path("font.bin"), old));
    const ToolRun inPlace = runFontTool(QStringList{"patch", path("font.bin")} + inDirectory(options, m_dir.path()));
    QVERIFY2(inPlace.exitCode == 0, inPlace.err.constData());
    QVERIFY(inPlace.err.isEmpty());
    QCOMPARE(readFile(path("font.bin")), expected);
    QVERIFY2(inPlace.out.startsWith(path("font.bin").toUtf8() + ": " + QByteArray::number(placed.size()) + " record(s)"),
             inPlace.out.constData());

    QVERIFY(writeFile(path("font.bin"), old));
    QFile::remove(path("new.bin"));
    const ToolRun toNew = runFontTool(QStringList{"patch", path("font.bin"), "-o", path("new.bin")}
                                      + inDirectory(options, m_dir.path()));
    QVERIFY2(toNew.exitCode == 0, toNew.err.constData());
    QCOMPARE(readFile(path("new.bin")), expected);
    QCOMPARE(readFile(path("font.bin")), old);
}

// A glyph larger than the cell: refused, then with --clip cut, and the
// dots it lost said on stderr.
void TestPatch::clipSaysWhatWasLost()
{
    QVERIFY(writeFile(path("clip.bin"), QByteArray(kGb2312Records * 18, '\0')));  // 12 x 12
    const QStringList arguments{"patch", path("clip.bin"), "-e", "GB2312", "--width", "12", "--height", "12",
                                "--hex", "554A:" + kWide};
    const GlyphBitmap glyph = parseHexLine("554A:" + kWide)->glyph;
    int lost = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            lost += (x >= 12 || y >= 12) && glyph.dot(x, y) ? 1 : 0;
    }
    QVERIFY(lost > 0);

    const ToolRun refused = runFontTool(arguments);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(QString::fromUtf8(refused.err),
             QStringLiteral("quorvane-font: the glyph for B0A1 啊 from the --hex line has %1 inked dot(s) outside the "
                            "12x12 cell; --clip cuts them off\n").arg(lost));
    QCOMPARE(readFile(path("clip.bin")), QByteArray(kGb2312Records * 18, '\0'));

    const ToolRun clipped = runFontTool(arguments + QStringList{"--clip"});
    QCOMPARE(clipped.exitCode, 0);
    QCOMPARE(QString::fromUtf8(clipped.err),
             QStringLiteral("quorvane-font: B0A1 啊: %1 inked dot(s) clipped at the edge of the 12x12 cell\n").arg(lost));
    const RecordLayout small{12, 12};
    QCOMPARE(readFile(path("clip.bin")), patched(QByteArray(kGb2312Records * 18, '\0'), 0, small, {{1410, glyph}}));

    // A raw source's dots past the cell count the same way.
    QVERIFY(writeFile(path("font16.bin"), QByteArray(kGb2312Records * 32, '\0')));
    const ToolRun raw = runFontTool({"patch", path("font16.bin"), "-e", "GB2312", "--code", "B0A1", "--from",
                                     path("large.bin") + ":24x24", "--clip", "-o", path("clip16.bin")});
    QCOMPARE(raw.exitCode, 0);
    QCOMPARE(QString::fromUtf8(raw.err),
             QStringLiteral("quorvane-font: B0A1 啊: 1 inked dot(s) clipped at the edge of the 16x16 cell\n"));
}

// A font with a manifest: patched in place, the manifest is written again
// with the new bytes' size and SHA-256 and the records patched; patched to
// another file, that file gets its own, and the font's stays as it was.
void TestPatch::manifestFollowsTheBytes()
{
    const QString font = path("built.bin");
    const ToolRun build = runFontTool({"build", "-e", "GB2312", "-u", path("rest.hex"), "--manifest", "-o", font});
    QVERIFY2(build.exitCode == 0, build.err.constData());
    const QByteArray oldManifest = readFile(font + ".json");

    const ToolRun inPlace = runFontTool({"patch", font, "-e", "GB2312", "--code", "B0A2", "--png", path("tee.png")});
    QVERIFY2(inPlace.exitCode == 0, inPlace.err.constData());
    QVERIFY2(inPlace.out.trimmed().endsWith(", its manifest " + font.toUtf8() + ".json written again"), inPlace.out.constData());
    const QByteArray bytes = readFile(font);
    QJsonObject manifest = QJsonDocument::fromJson(readFile(font + ".json")).object();
    QCOMPARE(manifest["output"].toObject()["sha256"].toString().toLatin1(), sha256(bytes));
    QCOMPARE(manifest["output"].toObject()["size"].toInteger(), bytes.size());
    QCOMPARE(manifest["patched"].toArray(),
             QJsonArray({QJsonObject{{"record", 1411}, {"code", "B0A2"}, {"from", "tee.png"}}}));
    // What the build wrote of its source stays.
    QCOMPARE(manifest["source"], QJsonDocument::fromJson(oldManifest).object()["source"]);

    const QByteArray patchedManifest = readFile(font + ".json");
    const ToolRun toNew = runFontTool({"patch", font, "-e", "GB2312", "--hex", "554A:" + kWide, "-o", path("copy.bin")});
    QVERIFY2(toNew.exitCode == 0, toNew.err.constData());
    QCOMPARE(readFile(font), bytes);
    QCOMPARE(readFile(font + ".json"), patchedManifest);
    manifest = QJsonDocument::fromJson(readFile(path("copy.bin.json"))).object();
    QCOMPARE(manifest["output"].toObject()["file"].toString(), QStringLiteral("copy.bin"));
    QCOMPARE(manifest["output"].toObject()["sha256"].toString().toLatin1(), sha256(readFile(path("copy.bin"))));
    QCOMPARE(manifest["patched"].toArray().size(), 2);

    // A manifest that is no JSON object is neither lost nor left behind:
    // the font is not patched.
    QVERIFY(writeFile(path("copy.bin.json"), "not a manifest\n"));
    const QByteArray copy = readFile(path("copy.bin"));
    const ToolRun broken = runFontTool({"patch", path("copy.bin"), "--record", "0", "--png", path("tee.png")});
    QCOMPARE(broken.exitCode, 1);
    QCOMPARE(QString::fromUtf8(broken.err),
             QStringLiteral("quorvane-font: %1.json is no manifest (not a JSON object); move it away to patch the font\n")
                 .arg(path("copy.bin")));
    QCOMPARE(readFile(path("copy.bin")), copy);
    QCOMPARE(readFile(path("copy.bin.json")), QByteArray("not a manifest\n"));
}

void TestPatch::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");  // after "patch @/victim.bin"
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");        // the whole line after "quorvane-font: "

    const QStringList gb{"-e", "GB2312"};
    const QString dir = m_dir.path();
    QTest::newRow("a code not in the encoding") << gb + QStringList{"--code", "A0A1", "--png", "@/tee.png"} << 1
                                                << "A0A1 is not a GB2312 code";
    QTest::newRow("a code that is no hex") << gb + QStringList{"--code", "B0G1", "--png", "@/tee.png"} << 2
                                           << "patch: \"B0G1\" is not a code of up to four hex digits";
    QTest::newRow("a PNG of the wrong size") << gb + QStringList{"--code", "B0A1", "--png", "@/narrow.png"} << 1
                                             << dir + "/narrow.png is 8 x 16 pixels; the cell is 16 x 16";
    QTest::newRow("a PNG with a grey pixel") << gb + QStringList{"--code", "B0A1", "--png", "@/grey.png"} << 1
                                             << dir + "/grey.png: the pixel at x 3, y 5 is #808080, neither black (inked) nor white (blank)";
    QTest::newRow("a PNG cut short") << gb + QStringList{"--code", "B0A1", "--png", "@/cut.png"} << 1
                                     << "cannot read " + dir + "/cut.png: Unable to read image data";
    QTest::newRow("no PNG at all") << gb + QStringList{"--code", "B0A1", "--png", "@/notapng.png"} << 1
                                   << dir + "/notapng.png is no PNG picture";
    QTest::newRow("a record past the end") << QStringList{"--record", "8179", "--png", "@/tee.png"} << 1
                                           << "record 8179 is past the end of " + dir + "/victim.bin (8179 records of 32 bytes)";
    QTest::newRow("a header past the end") << QStringList{"--record", "0", "--header", "300000", "--png", "@/tee.png"} << 1
                                           << dir + "/victim.bin holds 261700 bytes, fewer than the 300000 to skip";
    QTest::newRow("a source that lacks the glyph") << gb + QStringList{"--code", "B0A2", "--from", "@/rest.hex"} << 1
                                                   << "rest.hex has no glyph for B0A2 阿";
    QTest::newRow("a raw source's blank record") << gb + QStringList{"--code", "B0A3", "--from", "@/other.bin:16x16,columns,lsb,ink-0"} << 1
                                                 << "other.bin has no glyph for B0A3 埃";
    QTest::newRow("a glyph past the cell") << gb + QStringList{"--code", "B0A1", "--from", "@/large.bin:24x24"} << 1
                                           << "the glyph for B0A1 啊 from large.bin has 1 inked dot(s) outside the 16x16 cell; "
                                              "--clip cuts them off";
    QTest::newRow("a character with no code") << gb + QStringList{"--hex", "0041:" + QByteArray(32, '0')} << 1
                                               << "A (U+0041) has no code in GB2312";
    QTest::newRow("no source") << gb + QStringList{"--code", "B0A1"} << 2 << "patch: give one of --from, --hex and --png";
    QTest::newRow("two sources") << gb + QStringList{"--code", "B0A1", "--png", "@/tee.png", "--from", "@/rest.hex"} << 2
                                 << "patch: give one of --from, --hex and --png";
    QTest::newRow("no record named") << gb + QStringList{"--png", "@/tee.png"} << 2
                                     << "patch: name the records to replace with --code or --record";
    QTest::newRow("one PNG for two records") << gb + QStringList{"--code", "B0A1,B0A2", "--png", "@/tee.png"} << 2
                                             << "patch: --png and --hex give one glyph: name one record";
    QTest::newRow("a code without an encoding") << QStringList{"--code", "B0A1", "--png", "@/tee.png"} << 2
                                                << "patch: --code needs an --encoding";
    QTest::newRow("a broken .hex line") << gb + QStringList{"--code", "B0A1", "--hex", "554A:0102"} << 2
                                        << "patch: --hex \"554A:0102\" is no glyph line of the form XXXX:<32 or 64 hex digits>";
    QTest::newRow("a raw source without its cell") << gb + QStringList{"--code", "B0A1", "--from", "@/other.bin:big"} << 2
                                                   << "\"" + dir + "/other.bin:big\": a raw font's layout after the colon "
                                                      "starts with its cell, 1x1 to 256x256, such as " + dir + "/other.bin:16x16";
    QTest::newRow("the output over the PNG") << gb + QStringList{"--code", "B0A1", "--png", "@/tee.png", "-o", "@/tee.png"} << 1
                                             << "cannot write " + dir + "/tee.png: it is the same file as the input " + dir + "/tee.png";
    QTest::newRow("the output is a directory") << gb + QStringList{"--code", "B0A1", "--png", "@/tee.png", "-o", "@"} << 1
                                               << "cannot write " + dir + ": it exists and is not a regular file; it is left as it is";
    QTest::newRow("a second font") << gb + QStringList{"@/other.bin", "--code", "B0A1", "--png", "@/tee.png"} << 2
                                   << "patch: give one font file to patch";
}

// One line, the exit code of a wrong command line (2) or of failed work
// (1), and nothing written: the font as it was, no file beside it.
void TestPatch::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // GB2312's records and 4 bytes more: a last record cut short.
    const QByteArray old = patternedRecords(kGb2312Records + 1, 32).left(kGb2312Records * 32 + 4);
    QVERIFY(writeFile(path("victim.bin"), old));
    const QStringList before = entries(m_dir.path());
    const ToolRun run = runFontTool(QStringList{"patch", path("victim.bin")} + inDirectory(arguments, m_dir.path()));
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("quorvane-font: %1\n").arg(message));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(readFile(path("victim.bin")), old);
    QCOMPARE(entries(m_dir.path()), before);
}

void TestPatch::help()
{
    const ToolRun overview = runFontTool({"--help"});
    QVERIFY(overview.out.contains("\n  patch "));
    const ToolRun help = runFontTool({"patch", "--help"});
    QCOMPARE(help.exitCode, 0);
    for (const char *option : {"--code", "--record", "--from", "--hex", "--png", "--clip", "--output", "--header", "FONT"})
        QVERIFY2(help.out.contains(option), option);
}

QTEST_GUILESS_MAIN(TestPatch)
#include "tst_patch.moc"
