// quorvane-font probe as a process: the text and the JSON say the same,
// random bytes get "no confident guess" with exit 0, the file is never
// written, the advice pasted into a shell gives a file the viewer opens as
// it is, a named pipe is refused at once, a sparse 4 GiB file is probed in
// bounded memory, and wrong command lines fail with a line saying why.

#include "fonttool.h"
#include "probecorpus.h"
#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

// Runs the font tool as a separate process and judges it by what a user sees: exit code, stdout,
// stderr and the files left behind. Qt Test calls initTestCase first, which fills one temporary
// directory with input files that later slots share, then the slots in the order declared, a _data
// slot ahead of its test. The JSON checks mostly go through probeJson, while runs under a memory
// limit parse the output themselves. A slot that needs more files either makes its own directory
// or removes them from the shared one again.
class TestProbeCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textAndJsonGiveTheSameGuess();
    void randomBytesGiveNoConfidentGuess();
    void aPackIsReportedSectionBySection();
    void followingTheAdviceGivesTheViewersLayout_data();
    void followingTheAdviceGivesTheViewersLayout();
    void readsOnlyWhatItNeeds();
    void filesPastTwoToTheThirtyOneRecords_data();
    void filesPastTwoToTheThirtyOneRecords();
    void refuses_data();
    void refuses();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QJsonObject probeJson(const QString &file);
    // Shared by the slots and deleted with its contents when the test object goes. The file count
    // in textAndJsonGiveTheSameGuess relies on nothing but the files from initTestCase lying here.
    QTemporaryDir m_dir;
    // The exact bytes of hanzi.bin, kept to prove that a probe left the file alone and to serve as
    // the start of the sparse files.
    QByteArray m_hanzi;
};

void TestProbeCommand::initTestCase()
{
    // A failed check here makes Qt Test skip the remaining slots, so none of them runs on missing
    // input files.
    QVERIFY(m_dir.isValid());
    // Hanzi only, from B0A1: the viewer shows it only in 定位 mode.
    m_hanzi = makeFont(CorpusFont{kUnifont, QStringLiteral("GB2312"), 0xB0A1, 0, RecordLayout{}, 0});
    // Lead bytes B0 to F7 are 72 rows of 94 codes, 6768 records. A 16x16 record takes 16 rows of 2
    // bytes, 32 in all. The record count of 0 given above therefore means up to the encoding's
    // end.
    QCOMPARE(m_hanzi.size(), 6768 * 32);
    QVERIFY(writeFile(path("hanzi.bin"), m_hanzi));
    // Exactly the size of a full GB2312 font at 16x16 (8178 records of 32 bytes), so the size
    // alone would fit and only the content can speak against it.
    QVERIFY(writeFile(path("random.bin"), randomBytes(8178 * 32, 5)));
    QVERIFY(writeFile(path("not-a-font.ttf"), "plain text\n"));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("directory")));
}

// Only warns on failure, because the QVERIFY macros return without a value and cannot stand in a
// function that returns one. Output that is not JSON gives an empty object, so the caller's own
// comparisons fail, with the warning in the log to say why.
QJsonObject TestProbeCommand::probeJson(const QString &file)
{
    const ToolRun run = runFontTool({QStringLiteral("probe"), QStringLiteral("--json"), file});
    if (run.exitCode != 0)
        qWarning("%s", run.err.constData());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", qPrintable(error.errorString()));
    return document.object();
}

void TestProbeCommand::textAndJsonGiveTheSameGuess()
{
    const ToolRun text = runFontTool({QStringLiteral("probe"), path("hanzi.bin")});
    QCOMPARE(text.exitCode, 0);
    const QString out = QString::fromUtf8(text.out);
    const QStringList lines = out.split(QLatin1Char('\n'));
    // Guards lines[2] below, which would be out of range on shorter output.
    QVERIFY2(lines.size() > 3, qPrintable(out));
    // The first guess, first row of the table under its heading.
    const QString best = lines[2].simplified();
    // The blank after the 1 keeps a rank such as 10 from passing.
    QVERIFY2(best.startsWith(QLatin1String("1 ")), qPrintable(out));
    // In order: cell, record size, encoding, code range, records, header bytes, trailer bytes,
    // scan, bit order and ink. simplified() has reduced the column padding to single blanks, so
    // the table's widths may change without breaking this. The JSON checks below expect the same
    // values.
    for (const char *part : {"16x16 32 GB2312 B0A1-F7FE 6768 0 0 rows msb ink-1"})
        QVERIFY2(best.contains(QLatin1String(part)), qPrintable(out));
    // Hanzi from B0A1: the viewer finds 一 (D2BB, GB2312's record 4632) as
    // the file's record 3222.
    QVERIFY2(out.contains(QStringLiteral("定位")), qPrintable(out));
    // Rows A1 to AF come before B0A1, 15 x 94 = 1410 records this file lacks. D2BB is record (D2 -
    // A1) x 94 + (BB - A1) = 49 x 94 + 26 = 4632 of the whole encoding, and 4632 - 1410 = 3222.
    QVERIFY2(out.contains(QStringLiteral("record number less 1410, e.g. 3222 for D2BB")), qPrintable(out));
    // The blank at the end makes sure the number stops there, so 32220 would not match.
    QVERIFY2(out.contains(QStringLiteral("quorvane --width 16 --height 16 --encoding GB2312 --record 3222 ")), qPrintable(out));

    const QJsonObject json = probeJson(path("hanzi.bin"));
    QCOMPARE(json.value(QStringLiteral("verdict")).toString(), QStringLiteral("confident"));
    const QJsonObject first = json.value(QStringLiteral("guesses")).toArray().first().toObject();
    QCOMPARE(first.value(QStringLiteral("width")).toInt(), 16);
    QCOMPARE(first.value(QStringLiteral("height")).toInt(), 16);
    QCOMPARE(first.value(QStringLiteral("recordSize")).toInt(), 32);
    QCOMPARE(first.value(QStringLiteral("encoding")).toString(), QStringLiteral("GB2312"));
    QCOMPARE(first.value(QStringLiteral("firstCode")).toString(), QStringLiteral("B0A1"));
    QCOMPARE(first.value(QStringLiteral("lastCode")).toString(), QStringLiteral("F7FE"));
    QCOMPARE(first.value(QStringLiteral("records")).toInt(), 6768);
    QCOMPARE(first.value(QStringLiteral("headerBytes")).toInt(), 0);
    QCOMPARE(first.value(QStringLiteral("trailerBytes")).toInt(), 0);
    QCOMPARE(first.value(QStringLiteral("scan")).toString(), QStringLiteral("rows"));
    QCOMPARE(first.value(QStringLiteral("bitOrder")).toString(), QStringLiteral("msb"));
    QCOMPARE(first.value(QStringLiteral("ink")).toInt(), 1);
    const QJsonObject advice = json.value(QStringLiteral("advice")).toObject();
    // The records are already stored as rows, msb first, ink 1, with no header. Only the starting
    // code differs, and a record number makes up for that without a converted copy.
    QVERIFY(!advice.contains(QStringLiteral("convert")));
    QVERIFY(advice.value(QStringLiteral("viewer")).toString().contains(QLatin1String("--record 3222")));

    // Only read: the file is as it was and nothing was added beside it.
    QCOMPARE(readFile(path("hanzi.bin")), m_hanzi);
    // hanzi.bin, random.bin and not-a-font.ttf. The subdirectory is not counted, since QDir::Files
    // lists files only. Another file added to initTestCase changes this number.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 3);
}

void TestProbeCommand::randomBytesGiveNoConfidentGuess()
{
    const ToolRun text = runFontTool({QStringLiteral("probe"), path("random.bin")});
    // Finding no font is a valid answer, not an error, so the exit code stays 0.
    QCOMPARE(text.exitCode, 0);
    QVERIFY2(text.out.contains("No confident guess"), text.out.constData());
    // Without a confident guess the text must not suggest a command, neither a conversion nor a
    // viewer call. The JSON below leaves out the whole advice key to match.
    QVERIFY2(!text.out.contains("convert") && !text.out.contains("quorvane --"), text.out.constData());
    const QJsonObject json = probeJson(path("random.bin"));
    QCOMPARE(json.value(QStringLiteral("verdict")).toString(), QStringLiteral("no confident guess"));
    QVERIFY(!json.contains(QStringLiteral("advice")));
}

// 256 ASCII glyphs of 8 x 16 and GB2312 at 16 x 16 in one file: each in
// the text with its bytes and how to open it, and in JSON as a list.
void TestProbeCommand::aPackIsReportedSectionBySection()
{
    // A directory of its own keeps the pack out of the shared one, whose files are counted.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("pack.bin"));
    const RecordLayout narrow{8, 16};
    const RecordLayout square{16, 16};
    // The first part takes 256 x 16 = 4096 bytes, the second 8178 x 32 = 261696. The second
    // therefore starts at byte 4096 and the last byte is 4096 + 261696 - 1 = 265791, as the text
    // below must say.
    QVERIFY(writeFile(file, makePack(Pack{{CorpusFont{kUnifont, QString(), 0, 256, narrow}},
                                          {CorpusFont{kUnifont, QStringLiteral("GB2312"), 0xA1A1, 0, square}}})));
    const ToolRun text = runFontTool({QStringLiteral("probe"), file});
    QCOMPARE(text.exitCode, 0);
    const QString out = QString::fromUtf8(text.out);
    for (const QString &line : {QStringLiteral("The file holds 2 fonts back to back"),
                                QStringLiteral("Bytes 0-4095: 8x16 rows msb ink-1, single-byte U+0000-U+00FF, 256 records"),
                                QStringLiteral("quorvane --width 8 --height 16 --record "),
                                QStringLiteral("Bytes 4096-265791: 16x16 rows msb ink-1, GB2312 A1A1-F7FE, 8178 records"),
                                QStringLiteral("quorvane --width 16 --height 16 --encoding GB2312 --record ")})
        QVERIFY2(out.contains(line), qPrintable(out));

    const QJsonObject json = probeJson(file);
    QCOMPARE(json.value(QStringLiteral("verdict")).toString(), QStringLiteral("sections"));
    const QJsonArray sections = json.value(QStringLiteral("sections")).toArray();
    QCOMPARE(sections.size(), 2);
    const QJsonObject ascii = sections[0].toObject();
    const QJsonObject hanzi = sections[1].toObject();
    QCOMPARE(ascii.value(QStringLiteral("offset")).toInt(), 0);
    QCOMPARE(ascii.value(QStringLiteral("length")).toInt(), 4096);
    QCOMPARE(ascii.value(QStringLiteral("width")).toInt(), 8);
    // isNull() is false for a missing key, so the key has to be there with an explicit null for a
    // single-byte section.
    QVERIFY(ascii.value(QStringLiteral("encoding")).isNull());
    QCOMPARE(ascii.value(QStringLiteral("records")).toInt(), 256);
    QCOMPARE(hanzi.value(QStringLiteral("offset")).toInt(), 4096);
    QCOMPARE(hanzi.value(QStringLiteral("length")).toInt(), 8178 * 32);
    QCOMPARE(hanzi.value(QStringLiteral("encoding")).toString(), QStringLiteral("GB2312"));
    QCOMPARE(hanzi.value(QStringLiteral("firstCode")).toString(), QStringLiteral("A1A1"));
    QVERIFY(hanzi.value(QStringLiteral("advice")).toObject().value(QStringLiteral("viewer")).toString().startsWith(
        QLatin1String("quorvane --width 16 --height 16 --encoding GB2312 --record ")));
}

// QTest::addColumn and QFETCH pass the font through the meta-type system, so this must stand at
// global scope before their first use.
Q_DECLARE_METATYPE(CorpusFont)

void TestProbeCommand::followingTheAdviceGivesTheViewersLayout_data()
{
    QTest::addColumn<CorpusFont>("font");
    QTest::addColumn<QString>("shownCode");  // 一 in the encoding
    QTest::newRow("hanzi from B0A1")
        << CorpusFont{kUnifont, QStringLiteral("GB2312"), 0xB0A1, 0, RecordLayout{16, 16, Scan::Columns}, 0}
        << QStringLiteral("D2BB");
    // The 64 header bytes equal two 32-byte records, so the file size still divides evenly and
    // gives no hint that a header is there.
    QTest::newRow("column-bands lsb ink-0 behind a 64-byte header")
        << CorpusFont{kUnifont, QStringLiteral("BIG5"), 0xA140, 0,
                      RecordLayout{16, 16, Scan::ColumnBands, BitOrder::LsbFirst, false}, 64}
        << QStringLiteral("A440");
    // 8678 records of 32 bytes and 3 stray bytes make 277699 bytes, which is no multiple of the
    // record size.
    QTest::newRow("columns with 500 records past the end and stray bytes")
        << CorpusFont{kUnifont, QStringLiteral("GB2312"), 0xA1A1, 8178 + 500,
                      RecordLayout{16, 16, Scan::Columns, BitOrder::MsbFirst, true}, 0, 3}
        << QStringLiteral("D2BB");
}

// The commands the probe suggests, run as a user would paste them, make a
// file the viewer opens as it is, in code mode, with the same cell and
// encoding; the viewer's command line names that file.
void TestProbeCommand::followingTheAdviceGivesTheViewersLayout()
{
    QFETCH(CorpusFont, font);
    QFETCH(QString, shownCode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("unknown.bin"));
    QVERIFY(writeFile(file, makeFont(font)));
    const QJsonObject advised = probeJson(file).value(QStringLiteral("advice")).toObject();
    const QString command = advised.value(QStringLiteral("convert")).toString();
    QVERIFY2(command.startsWith(QLatin1String("quorvane-font convert")), qPrintable(command));
    // The name the advice must choose: the input's base name with the viewer's cell added, beside
    // the input. The whole viewer line is compared, so a change to this naming has to be made here
    // too.
    const QString converted = dir.filePath(QStringLiteral("unknown-viewer-16x16.bin"));
    QCOMPARE(advised.value(QStringLiteral("viewer")).toString(),
             QStringLiteral("quorvane --width 16 --height 16 --encoding %1 --code %2 %3")
                 .arg(font.encoding, shownCode, converted));

    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The advised command calls quorvane-font by its bare name. Putting the built tool's directory
    // first makes the shell find that one even where another is installed.
    environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(QUORVANE_FONT_TOOL)).path()
                                                   + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    shell.setProcessEnvironment(environment);
    // The command goes over as a single argument, so the shell itself splits and unquotes it, just
    // as it would pasted text.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    // Returns false on a timeout, here two minutes, or when the shell did not start. The exit code
    // below means something only once the process has ended.
    QVERIFY(shell.waitForFinished(120000));
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());

    QVERIFY2(QFileInfo::exists(converted), qPrintable(command));
    // Probing the result closes the circle: a converted file must need no second conversion, and
    // its characters must be reachable by code instead of by record number.
    const QJsonObject json = probeJson(converted);
    const QJsonObject best = json.value(QStringLiteral("guesses")).toArray().first().toObject();
    QCOMPARE(best.value(QStringLiteral("encoding")).toString(), font.encoding);
    QCOMPARE(best.value(QStringLiteral("firstRecord")).toInt(), 0);
    QCOMPARE(best.value(QStringLiteral("headerBytes")).toInt(), 0);
    QCOMPARE(best.value(QStringLiteral("trailerBytes")).toInt(), 0);
    QCOMPARE(best.value(QStringLiteral("scan")).toString(), QStringLiteral("rows"));
    const QJsonObject advice = json.value(QStringLiteral("advice")).toObject();
    QVERIFY2(!advice.contains(QStringLiteral("convert")), QJsonDocument(json).toJson().constData());
    QVERIFY2(advice.value(QStringLiteral("viewer")).toString().contains(QLatin1String(" --code ")),
             QJsonDocument(json).toJson().constData());
}

// A named pipe with no writer would hold open() forever: it is refused at
// once, with the viewer's words; a sparse 4 GiB file is probed within a
// memory limit far below its size.
void TestProbeCommand::readsOnlyWhatItNeeds()
{
    const QString pipe = path("pipe.bin");
    // mkfifo fails if the name already exists, which is why the pipe is removed again further
    // down.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const ToolRun refused = runFontTool({QStringLiteral("probe"), pipe});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("it is a named pipe, not a file"), refused.err.constData());
    QFile::remove(pipe);

    const QString sparse = path("sparse.bin");
    {
        // The inner scope closes the file, and so writes out its buffer, before the tool opens it.
        QFile file(sparse);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(m_hanzi) == m_hanzi.size());
        // The cast comes before the shift because 4 << 30 does not fit an int. The added part
        // reads as zeros and takes up next to no disk space where the file system supports holes.
        QVERIFY(file.resize(qint64(4) << 30));
    }
    // Run directly and not through probeJson, which sets no memory limit.
    const ToolRun probe = runFontToolBounded({QStringLiteral("probe"), QStringLiteral("--json"), sparse}, 512);
    QFile::remove(sparse);
    QCOMPARE(probe.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(probe.out).object();
    // toInteger, because 4294967296 is out of range for toInt, which would return its default of
    // 0.
    QCOMPARE(json.value(QStringLiteral("size")).toInteger(), qint64(4) << 30);
}

void TestProbeCommand::filesPastTwoToTheThirtyOneRecords_data()
{
    QTest::addColumn<qint64>("size");
    // 2^36 / 32 is 2147483648 records, one more than a signed 32-bit number holds. The stray byte
    // adds a remainder.
    QTest::newRow("2^31 records of 32 bytes and a stray byte") << (qint64(1) << 36) + 1;
    // 140 x 2^30 / 32 is 4697620480 records, past what even an unsigned 32-bit number holds
    // (4294967295).
    QTest::newRow("140 GiB") << (qint64(140) << 30);
}

// A sparse file of more records than 32 bits count, the hanzi font at its
// start: the probe ends, in bounded memory, and counts every record; show
// and convert name the file's true count, and convert refuses to copy
// more records than it numbers rather than cut the file short.
void TestProbeCommand::filesPastTwoToTheThirtyOneRecords()
{
    QFETCH(qint64, size);
    const QString sparse = path("huge.bin");
    {
        QFile file(sparse);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(m_hanzi) == m_hanzi.size());
        QVERIFY(file.resize(size));
    }
    const ToolRun probe = runFontToolBounded({QStringLiteral("probe"), QStringLiteral("--json"), sparse}, 512);
    const ToolRun show = runFontTool({QStringLiteral("show"), QStringLiteral("-f"), sparse, QStringLiteral("--width"),
                                      QStringLiteral("16"), QStringLiteral("--height"), QStringLiteral("16"),
                                      QStringLiteral("--record"), QStringLiteral("2147483647")});
    const ToolRun convert = runFontTool({QStringLiteral("convert"), QStringLiteral("-i"), sparse,
                                         QStringLiteral("--width"), QStringLiteral("16"), QStringLiteral("--height"),
                                         QStringLiteral("16"), QStringLiteral("--to-scan"), QStringLiteral("columns"),
                                         QStringLiteral("-o"), path("huge-columns.bin")});
    // The three runs come before the checks, since a failing check returns at once and would leave
    // the huge file behind.
    QFile::remove(sparse);
    const qint64 records = size / 32;

    QCOMPARE(probe.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(probe.out).object();
    QCOMPARE(json.value(QStringLiteral("size")).toInteger(), size);
    // Header, records and trailer must add up to the whole file for each guess. With 32-byte
    // records and no header, the first row gives 2147483648 x 32 + 1 = 2^36 + 1. A count cut to 32
    // bits would break the sum.
    for (const QJsonValue &value : json.value(QStringLiteral("guesses")).toArray()) {
        const QJsonObject guess = value.toObject();
        const qint64 recordSize = guess.value(QStringLiteral("recordSize")).toInteger();
        QCOMPARE(guess.value(QStringLiteral("headerBytes")).toInteger()
                     + guess.value(QStringLiteral("records")).toInteger() * recordSize
                     + guess.value(QStringLiteral("trailerBytes")).toInteger(),
                 size);
        QVERIFY2(!guess.value(QStringLiteral("lastCode")).toString().contains(QLatin1Char('?')), probe.out.constData());
    }

    QCOMPARE(show.exitCode, 1);
    // A partial record at the end counts as one here, so the first row expects 2147483649 and the
    // second, which divides evenly, 4697620480.
    QVERIFY2(show.err.contains(QByteArray::number(records + (size % 32 ? 1 : 0)) + " records of 32 bytes"),
             show.err.constData());
    QCOMPARE(convert.exitCode, 1);
    QVERIFY2(convert.err.contains("more than a conversion numbers"), convert.err.constData());
    // The refusal must leave no output file, not even an empty or partial one.
    QVERIFY(!QFileInfo::exists(path("huge-columns.bin")));
}

void TestProbeCommand::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");  // @: the test's directory
    // 2 for a wrong command line, 1 for a file or reference that cannot be used.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("no file") << QStringList{"probe"} << 2 << "give one FILE";
    QTest::newRow("two files") << QStringList{"probe", "@/hanzi.bin", "@/random.bin"} << 2 << "give one FILE";
    QTest::newRow("missing file") << QStringList{"probe", "@/missing.bin"} << 1 << "missing.bin";
    QTest::newRow("a directory") << QStringList{"probe", "@/directory"} << 1 << "it is a directory";
    QTest::newRow("reference that is no font")
        << QStringList{"probe", "--reference", "@/not-a-font.ttf", "@/hanzi.bin"} << 1 << "not-a-font.ttf";
    // The reference alone would give exit code 1, as in the row above. Expecting 2 shows that the
    // clash of options is reported in preference to the unusable file.
    QTest::newRow("both reference options")
        << QStringList{"probe", "--reference", "@/not-a-font.ttf", "--no-reference", "@/hanzi.bin"} << 2
        << "exclude each other";
    QTest::newRow("unknown option") << QStringList{"probe", "--width", "16", "@/hanzi.bin"} << 2 << "width";
}

// One line on stderr that names the fault, nothing on stdout.
void TestProbeCommand::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const ToolRun run = runFontTool(inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // Exactly one line break: the message ends its line, and no usage text or second message
    // follows.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.out.isEmpty());
}

// Sets up a QCoreApplication without any GUI, so the test runs where there is no display.
QTEST_GUILESS_MAIN(TestProbeCommand)
#include "tst_probecommand.moc"
