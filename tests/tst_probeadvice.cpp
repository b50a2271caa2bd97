// The probe's advice, followed as a user would: its convert command run in
// a shell, its viewer command line parsed by the shell and handed to the
// viewer's window, which must come up with no error and draw, dot for dot,
// the glyph of the code the advice names. Every encoding, every layout,
// single-byte fonts, files that start past the table's first code (in
// UNICODE at U+4E00, which the advice writes as U+4E00), a header, a zone
// left out, files whose names start with a dash, and each font of a file
// of several. The commands that probe prints to open a FONTX2 font run as
// printed, whatever the file's name.

#include "commandline.h"
#include "commands/fontxprobe.h"
#include "encodings.h"
#include "fonttool.h"
#include "fontxreader.h"
#include "glyphposition.h"
#include "picturecheck.h"
#include "probe/probe.h"
#include "probecorpus.h"
#include "probe/psfprobe.h"
#include "psffixtures.h"
#include "sources/fontxfont.h"
#include "sources/psfheader.h"
#include "spinedit.h"
#include "testfiles.h"
#include "tform1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

ReferenceGlyphs &reference()
{
    static ReferenceGlyphs glyphs(*findReferenceFont());
    return glyphs;
}

// Closes the message boxes the window opens and keeps their text: the
// advice must open none.
class ErrorBoxes : public QObject
{
public:
    QStringList seen;

    ErrorBoxes()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen.append(box->text());
                box->button(QMessageBox::Ok)->click();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// The viewer's arguments as the shell hands them over: the program's name
// replaced by a printf of each word and a NUL.
QList<QByteArray> viewerArguments(const QString &directory, const QString &viewerCommand)
{
    const QString program = QStringLiteral("quorvane ");
    if (!viewerCommand.startsWith(program))
        return {};
    const ToolRun shell = runInShell(directory, QStringLiteral("printf '%s\\0' ") + viewerCommand.mid(program.size()));
    QList<QByteArray> arguments{"quorvane"};
    for (const QByteArray &word : shell.out.split('\0'))
        if (!word.isEmpty())
            arguments.append(word);
    return arguments;
}

// The code the advice shows: --code's, or in 定位 mode the one its rule
// gives as the example ("e.g. 3222 for D2BB").
QString namedCode(const QList<QByteArray> &arguments, const ProbeAdvice &advice)
{
    const qsizetype at = arguments.indexOf("--code");
    if (at >= 0 && at + 1 < arguments.size())
        return QString::fromLatin1(arguments[at + 1]);
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral(" for ((U\\+)?[0-9A-F]+)$")).match(advice.locateRule);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The glyph of that code as the corpus draws it, in the viewer's layout.
QByteArray expectedRecord(const CorpusFont &font, const QString &code)
{
    QString digits = code;
    digits.remove(QStringLiteral("U+"));
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    if (!ok)
        return {};
    const RecordLayout viewer{font.layout.width, font.layout.height};
    return makeFont(CorpusFont{font.source, font.encoding, value, 1, viewer});
}

RecordLayout cell(int side, Scan scan = Scan::Rows, BitOrder order = BitOrder::MsbFirst, bool inkIsOne = true)
{
    return RecordLayout{side, side, scan, order, inkIsOne};
}

} // namespace

Q_DECLARE_METATYPE(CorpusFont)
Q_DECLARE_METATYPE(Pack)

class TestProbeAdvice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theViewerOpensAtTheNamedGlyph_data();
    void theViewerOpensAtTheNamedGlyph();
    void eachSectionOpensAtItsNamedGlyph_data();
    void eachSectionOpensAtItsNamedGlyph();
    void fontxOpeningCommandsRun_data();
    void fontxOpeningCommandsRun();
    void psfOpeningCommandsRun_data();
    void psfOpeningCommandsRun();
};

void TestProbeAdvice::initTestCase()
{
    QVERIFY2(findReferenceFont().has_value(), "no reference font (scripts/setup.sh installs fonts-wqy-zenhei)");
    QVERIFY(QFile::exists(kUming));
}

void TestProbeAdvice::theViewerOpensAtTheNamedGlyph_data()
{
    QTest::addColumn<CorpusFont>("font");
    QTest::addColumn<QString>("fileName");
    const Source &U = kUnifont;
    const char *const all[] = {"GB2312", "GBK", "BIG5", "SJIS", "UNICODE"};
    const int firsts[] = {0xA1A1, 0x8140, 0xA140, 0x8140, 0x0000};

    // Each encoding as the viewer reads it: code mode at once.
    for (int i = 0; i < 5; ++i)
        QTest::newRow(all[i]) << CorpusFont{U, QString::fromLatin1(all[i]), firsts[i], 0, cell(16)} << "font.bin";
    // Every other layout, the encodings taking turns: converted first.
    int turn = 2;
    for (Scan scan : {Scan::Rows, Scan::Columns, Scan::ColumnBands, Scan::RowBands}) {
        for (BitOrder order : {BitOrder::MsbFirst, BitOrder::LsbFirst}) {
            for (bool inkIsOne : {true, false}) {
                const RecordLayout layout = cell(16, scan, order, inkIsOne);
                if (layout == cell(16))
                    continue;
                const int i = turn++ % 5;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(all[i], layoutDescription(layout))))
                    << CorpusFont{U, QString::fromLatin1(all[i]), firsts[i], 0, layout} << "font.bin";
            }
        }
    }
    // Files that start past the table's first code: 定位 mode, or the
    // conversion's --first-code (U+4E00 in UNICODE).
    QTest::newRow("GB2312 hanzi from B0A1") << CorpusFont{U, "GB2312", 0xB0A1, 0, cell(16)} << "font.bin";
    QTest::newRow("SJIS kanji from 889F, columns")
        << CorpusFont{U, "SJIS", 0x889F, 0, cell(16, Scan::Columns)} << "font.bin";
    QTest::newRow("UNICODE CJK block from U+4E00") << CorpusFont{U, "UNICODE", 0x4E00, 20902, cell(16)} << "font.bin";
    QTest::newRow("UNICODE CJK block from U+4E00, ink 0")
        << CorpusFont{U, "UNICODE", 0x4E00, 20902, cell(16, Scan::Rows, BitOrder::MsbFirst, false)} << "font.bin";
    QTest::newRow("UNICODE from U+3000, 24x24 columns")
        << CorpusFont{kUming, "UNICODE", 0x3000, 10000, cell(24, Scan::Columns)} << "font.bin";
    // A header, a zone left out, single-byte fonts.
    QTest::newRow("BIG5 after a 64-byte header")
        << CorpusFont{U, "BIG5", 0xA140, 0, cell(16), 64} << "font.bin";
    QTest::newRow("BIG5 without C6A1-C8FE")
        << CorpusFont{U, "BIG5", 0xA140, 0, cell(16), 0, 0, {0xC6A1, 0xC8FE}} << "font.bin";
    QTest::newRow("95 glyphs from the space, 8x16") << CorpusFont{U, "", 0x20, 95, {8, 16}} << "font.bin";
    QTest::newRow("256 glyphs 8x16 columns lsb")
        << CorpusFont{U, "", 0x00, 256, {8, 16, Scan::Columns, BitOrder::LsbFirst}} << "font.bin";
    // A name the programs would take for an option.
    QTest::newRow("a name with a dash, as it is") << CorpusFont{U, "GB2312", 0xA1A1, 0, cell(16)} << "-font.bin";
    QTest::newRow("a name with a dash, converted")
        << CorpusFont{U, "GB2312", 0xA1A1, 0, cell(16, Scan::Columns)} << "--font.bin";
}

void viewerShows(const QTemporaryDir &dir, const QString &viewerCommand, const QString &said, const QByteArray &expected,
                 int width, int height);

// Follows the advice for a file written as `fileName` in `dir`: the
// viewer must show the glyph of the code the advice names, as `font` has
// it.
void followAdvice(const QTemporaryDir &dir, const ProbeAdvice &advice, const CorpusFont &font)
{
    const QString said = advice.convertCommand + QLatin1Char('\n') + advice.viewerCommand;
    if (!advice.convertCommand.isEmpty()) {
        const ToolRun convert = runInShell(dir.path(), advice.convertCommand);
        QVERIFY2(convert.exitCode == 0, qPrintable(said + QLatin1Char('\n') + convert.err));
    }
    const QString code = namedCode(viewerArguments(dir.path(), advice.viewerCommand), advice);
    const QByteArray expected = expectedRecord(font, code);
    QVERIFY2(!expected.isEmpty(), qPrintable(said));
    viewerShows(dir, advice.viewerCommand, said + QStringLiteral("\nnot the glyph of %1: ").arg(code), expected,
                font.layout.width, font.layout.height);
}

// The viewer given `viewerCommand`, as the shell hands it over, in `dir`,
// opens with no complaint and shows `expected`, a record of width x
// height dots in its layout; `said` begins what a failure says.
void viewerShows(const QTemporaryDir &dir, const QString &viewerCommand, const QString &said, const QByteArray &expected,
                 int width, int height)
{
    const CommandLine commandLine = parseCommandLine(viewerArguments(dir.path(), viewerCommand));
    QVERIFY2(commandLine.answer == CommandLine::Answer::OpenWindow && commandLine.error.isEmpty(),
             qPrintable(said + QLatin1Char('\n') + commandLine.error));
    QVERIFY2(commandLine.controls.displays(), qPrintable(said));
    // Relative names, as typed in the folder the advice was given in.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    ErrorBoxes boxes;
    TForm1 form(dir.filePath(QStringLiteral("DSET.ini")));
    form.show();
    form.startWhenShown(commandLine.fontPath, commandLine.controls);
    QTRY_VERIFY2(form.fontFile().isOpen() || !boxes.seen.isEmpty(), qPrintable(said));
    QTRY_VERIFY2(!form.Image1->pixmap().isNull() || !boxes.seen.isEmpty(), qPrintable(said));
    QDir::setCurrent(before);
    QVERIFY2(boxes.seen.isEmpty(), qPrintable(said + QLatin1Char('\n') + boxes.seen.join(QLatin1Char('\n'))));
    const QString wrong = firstWrongPixel(form.Image1->pixmap().toImage(), width, height, form.SpinEdit3->value(),
                                          recordDots(expected, width));
    QVERIFY2(wrong.isEmpty(), qPrintable(said + wrong));
}

void TestProbeAdvice::theViewerOpensAtTheNamedGlyph()
{
    QFETCH(CorpusFont, font);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(fileName), makeFont(font)));

    const ProbeResult result = probeFont(makeFont(font), &reference());
    QVERIFY(result.confident);
    followAdvice(dir, adviseFor(result.guesses.front(), fileName), font);
}

// A file of several fonts: each section's advice opens that font at the
// glyph it names.
void TestProbeAdvice::eachSectionOpensAtItsNamedGlyph_data()
{
    QTest::addColumn<Pack>("pack");
    const Source &U = kUnifont;
    QTest::newRow("ASCII 8x16, GB2312 16x16")
        << Pack{{CorpusFont{U, "", 0, 256, {8, 16}}}, {CorpusFont{U, "GB2312", 0xA1A1, 0, cell(16)}}};
    QTest::newRow("95 ASCII 8x16 from the space, GB2312 hanzi from B0A1")
        << Pack{{CorpusFont{U, "", 0x20, 95, {8, 16}}}, {CorpusFont{U, "GB2312", 0xB0A1, 0, cell(16)}}};
    QTest::newRow("chip: ASCII 8x16 at 0, GB2312 24x24 columns at 0x8000")
        << Pack{{CorpusFont{U, "", 0x20, 96, {8, 16}}, 0},
                {CorpusFont{kUming, "GB2312", 0xA1A1, 0, cell(24, Scan::Columns)}, 0x8000}};
}

void TestProbeAdvice::eachSectionOpensAtItsNamedGlyph()
{
    QFETCH(Pack, pack);
    const QString fileName = QStringLiteral("pack.bin");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(fileName), makePack(pack)));
    const ProbeResult result = probeFont(makePack(pack), &reference());
    QCOMPARE(result.sections.size(), pack.size());
    for (size_t i = 0; i < pack.size(); ++i) {
        followAdvice(dir, adviseFor(result.sections[i], fileName), pack[i].font);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestProbeAdvice::fontxOpeningCommandsRun_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("font");
    // Two glyphs under 889F-88A0 (亜 唖), or 256 by byte.
    const QByteArray doubleByte = makeTestFontx(16, 16, {{0x889F, 0x88A0}}, QByteArray(64, '\x18'));
    const QByteArray singleByte = makeTestFontx(8, 16, {}, QByteArray(256 * 16, '\x18'));
    QTest::newRow("a plain name") << "kanji.fnt" << doubleByte;
    QTest::newRow("a dash and a space") << "-x y.fnt" << doubleByte;
    QTest::newRow("a quote, single-byte") << "it's.fnt" << singleByte;
}

// Each command line of the report, run by the shell in the font's folder,
// reads the font and writes what it says it writes.
void TestProbeAdvice::fontxOpeningCommandsRun()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, font);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(fileName), font));
    const std::optional<FontxHeader> header = readFontxHeader(dir.filePath(fileName));
    QVERIFY(header);

    const QString report = fontxProbeText(*header, fileName);
    QStringList commands;
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("  quorvane-font ")))
            commands << line.trimmed();
    }
    QCOMPARE(commands.size(), 3);
    for (const QString &command : std::as_const(commands)) {
        const ToolRun run = runInShell(dir.path(), command);
        QVERIFY2(run.exitCode == 0, qPrintable(command + QLatin1Char('\n') + run.err));
    }
    const QString base = QFileInfo(fileName).completeBaseName();
    QVERIFY2(QFileInfo(dir.filePath(base + QStringLiteral(".png"))).size() > 0, qPrintable(report));
    QVERIFY2(QFileInfo(dir.filePath(base + QStringLiteral(".bin"))).size() > 0, qPrintable(report));
}

void TestProbeAdvice::psfOpeningCommandsRun_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("shown");  // the glyph the table gives the letter A
    const QByteArray psf1Font = psf1(0x02, 16, psf1Table(256, {{9, {0x0041}}, {65, {0x00C0}}}));
    QTest::newRow("PSF 1, a plain name") << "con.psf" << psf1Font << 8 << 16 << 9;
    QTest::newRow("PSF 1, a dash and a space") << "-x y.psf" << psf1Font << 8 << 16 << 9;
    // Rows of two bytes, the glyphs after a header longer than its words.
    QTest::newRow("PSF 2, 12 wide, a quote") << "it's.psf" << Psf2{40, 12, 24, psf2Table(40, {{33, "A"}}), 48}.bytes() << 12 << 24 << 33;
}

// The report's command lines, run by the shell in the font's folder, take
// the glyphs out, and the viewer shows the glyph the table gives A.
void TestProbeAdvice::psfOpeningCommandsRun()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, font);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(fileName), font));
    const std::optional<PsfHeader> header = readPsfHeader(dir.filePath(fileName));
    QVERIFY(header);
    const PsfProbe probe = probePsf(*header, *memoryInput(font), nullptr);

    const QString report = psfProbeText(probe, fileName);
    QStringList commands;
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("  quorvane")))
            commands << line.trimmed();
    }
    QCOMPARE(commands.size(), 2);
    const ToolRun convert = runInShell(dir.path(), commands.front());
    QVERIFY2(convert.exitCode == 0, qPrintable(report + convert.err));
    const qint64 glyphSize = (width + 7) / 8 * height;
    viewerShows(dir, commands.back(), report, font.mid(header->headerSize + shown * glyphSize, glyphSize), width, height);
}

QTEST_MAIN(TestProbeAdvice)
#include "tst_probeadvice.moc"
