#include "usererror.h"
#include "settingsfile.h"
#include "settingspath.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

Q_DECLARE_METATYPE(Settings)

namespace {

Settings makeSettings(qint32 width, qint32 height, qint32 rad, bool hw, qint32 bm)
{
    Settings s;
    s.width = width;
    s.height = height;
    s.rad = rad;
    s.hw = hw;
    s.bm = bm;
    return s;
}

// Compared as text, so that a failure shows every value.
QString describe(const Settings &s)
{
    return QStringLiteral("width=%1 height=%2 rad=%3 HW=%4 BM=%5")
        .arg(s.width).arg(s.height).arg(s.rad).arg(s.hw ? "true" : "false").arg(s.bm);
}

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// The non-blank lines of the first [Set] section, line endings removed.
QList<QByteArray> setSectionLines(const QByteArray &file)
{
    QList<QByteArray> lines;
    bool inside = false;
    for (QByteArray line : file.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('[')) {
            if (inside)
                break;
            inside = line == "[Set]";
            continue;
        }
        if (inside && !line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// Deterministic bytes of every value, newlines and NULs included.
QByteArray garbage(int size)
{
    QRandomGenerator generator(20240611);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

const QByteArray tenMegabytes = QByteArray(10 * 1024 * 1024, 'x');

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void integerRule_data();
    void integerRule();
    void fileIsNextToTheExecutable();
    void noFileGivesDefaultsAndCreatesNothing();
    void readValues_data();
    void readValues();
    void savingZoomFromDefaults();
    void noEncodingIsStoredAsMinusOne();
    void roundTrip_data();
    void roundTrip();
    void foreignContentSurvivesASave();
    void saveChangesTheValuesThatAreRead_data();
    void saveChangesTheValuesThatAreRead();
    void pathIsADirectory();
    void saveReplacesTheFileInsteadOfRewritingIt();
    void failedWriteStopsTheSaveAndKeepsTheLastFile();
};

void TestSettings::integerRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << "16" << true << 16;
    QTest::newRow("leading spaces") << "  16" << true << 16;
    QTest::newRow("one leading space") << " 16" << true << 16;
    QTest::newRow("plus") << "+16" << true << 16;
    QTest::newRow("minus") << "-5" << true << -5;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("spaces then sign") << "  -7" << true << -7;
    QTest::newRow("0x") << "0x0A" << true << 10;
    QTest::newRow("0X, lower-case digits") << "0X0a" << true << 10;
    QTest::newRow("dollar") << "$ff" << true << 255;
    QTest::newRow("x") << "x1F" << true << 31;
    QTest::newRow("X") << "X1f" << true << 31;
    QTest::newRow("spaces then 0x") << " 0x1A" << true << 26;
    QTest::newRow("spaces then dollar") << "  $10" << true << 16;
    QTest::newRow("all bits set is -1") << "$FFFFFFFF" << true << -1;
    QTest::newRow("top bit is the lowest integer") << "0x80000000" << true << INT_MIN;
    QTest::newRow("hex with leading zeros") << "$000000000000FF" << true << 255;
    QTest::newRow("largest") << "2147483647" << true << INT_MAX;
    QTest::newRow("one above largest") << "2147483648" << false << 0;
    QTest::newRow("lowest") << "-2147483648" << true << INT_MIN;
    QTest::newRow("one below lowest") << "-2147483649" << false << 0;
    QTest::newRow("far too large") << "99999999999999999999" << false << 0;
    QTest::newRow("hex over 32 bits") << "0x1FFFFFFFF" << false << 0;
    QTest::newRow("dollar over 32 bits") << "$100000000" << false << 0;
    QTest::newRow("bare 0x") << "0x" << false << 0;
    QTest::newRow("bare dollar") << "$" << false << 0;
    QTest::newRow("0x then space") << "0x 1" << false << 0;
    QTest::newRow("sign before dollar") << "-$5" << false << 0;
    QTest::newRow("sign before 0x") << "-0x5" << false << 0;
    QTest::newRow("plus before x") << "+x5" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("space after sign") << "- 7" << false << 0;
    QTest::newRow("trailing space") << "16 " << false << 0;
    QTest::newRow("space inside") << "1 6" << false << 0;
    QTest::newRow("leading tab") << "\t16" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("not a hex digit") << "$fg" << false << 0;
    QTest::newRow("decimal point") << "1.0" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces only") << "   " << false << 0;
    QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF16") << false << 0;
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0663") << false << 0;
    QTest::newRow("3000 characters, leading zeros")
        << (QString(2998, u'0') + QStringLiteral("16")) << true << 16;
    QTest::newRow("3000 digits") << QString(3000, u'1') << false << 0;
}

void TestSettings::integerRule()
{
    QFETCH(QString, text);
    QFETCH(bool, isInteger);
    QFETCH(int, value);

    const std::optional<qint32> result = parseIniInteger(text);
    QCOMPARE(result.has_value(), isInteger);
    if (isInteger)
        QCOMPARE(*result, value);
}

void TestSettings::fileIsNextToTheExecutable()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const SettingsLocation location = settingsLocation();
    const QFileInfo info(location.path);
    QDir::setCurrent(previous);

    QCOMPARE(location.shownPath, location.path);

    QVERIFY(info.isAbsolute());
    QCOMPARE(info.fileName(), QStringLiteral("DSET.ini"));
    QCOMPARE(info.absolutePath(),
             QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
}

void TestSettings::noFileGivesDefaultsAndCreatesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");

    QCOMPARE(describe(ReadIni(path)), describe(makeSettings(16, 16, 5, true, 0)));
    QCOMPARE(entriesOf(dir.path()), QStringList());
}

void TestSettings::readValues_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Settings>("expected");

    const Settings defaults;
    const QByteArray noise = garbage(64 * 1024);

    QTest::newRow("every key") << QByteArray("[Set]\nwidth=24\nheight=12\nrad=8\nHW=0\nBM=3\n")
                               << makeSettings(24, 12, 8, false, 3);
    QTest::newRow("CRLF line endings") << QByteArray("[Set]\r\nwidth=24\r\nBM=2\r\n")
                                       << makeSettings(24, 16, 5, true, 2);
    QTest::newRow("no final line ending") << QByteArray("[Set]\nrad=9")
                                          << makeSettings(16, 16, 9, true, 0);
    QTest::newRow("rad in hex") << QByteArray("[Set]\nrad=0x0A\n") << makeSettings(16, 16, 10, true, 0);
    QTest::newRow("rad not a number") << QByteArray("[Set]\nrad=abc\n") << defaults;
    QTest::newRow("empty values") << QByteArray("[Set]\nwidth=\nHW=\n") << defaults;
    QTest::newRow("HW=2 is on") << QByteArray("[Set]\nHW=2\n") << defaults;
    QTest::newRow("HW=$0 is off") << QByteArray("[Set]\nHW=$0\n") << makeSettings(16, 16, 5, false, 0);
    QTest::newRow("HW not a number is on") << QByteArray("[Set]\nHW=off\n") << defaults;
    QTest::newRow("BM out of the list") << QByteArray("[Set]\nBM=7\n") << makeSettings(16, 16, 5, true, 7);
    QTest::newRow("negative values") << QByteArray("[Set]\nwidth=-3\nBM=-1\n")
                                     << makeSettings(-3, 16, 5, true, -1);
    QTest::newRow("names in other case") << QByteArray("[sET]\nWIDTH=20\nhw=0\nbm=1\n")
                                         << makeSettings(20, 16, 5, false, 1);
    QTest::newRow("blanks around names and values")
        << QByteArray("  [ Set ]  \n\t rad =  12 \t\nwidth= -4\n") << makeSettings(-4, 16, 12, true, 0);
    QTest::newRow("quotes are part of the value") << QByteArray("[Set]\nrad=\"10\"\n") << defaults;
    QTest::newRow("comma is part of the value") << QByteArray("[Set]\nrad=1,2\n") << defaults;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Set]\nrad=9\n")
                                     << makeSettings(16, 16, 9, true, 0);
    QTest::newRow("keys outside the section")
        << QByteArray("width=3\n[Other]\nrad=9\nheight=2\n[Set]\nBM=1\n") << makeSettings(16, 16, 5, true, 1);
    QTest::newRow("section ends at the next one")
        << QByteArray("[Set]\nwidth=20\n[More]\nrad=9\n") << makeSettings(20, 16, 5, true, 0);
    QTest::newRow("duplicate key: first wins") << QByteArray("[Set]\nrad=7\nrad=9\n")
                                               << makeSettings(16, 16, 7, true, 0);
    QTest::newRow("duplicate section: first wins")
        << QByteArray("[Set]\nrad=7\n[Set]\nrad=9\nwidth=3\n") << makeSettings(16, 16, 7, true, 0);
    QTest::newRow("comment line") << QByteArray("[Set]\n;rad=9\n") << defaults;
    // Hostile files.
    QTest::newRow("empty file") << QByteArray() << defaults;
    QTest::newRow("binary garbage") << noise << defaults;
    QTest::newRow("garbage before the section") << (noise + "\n[Set]\nrad=9\n")
                                                << makeSettings(16, 16, 9, true, 0);
    QTest::newRow("10 MB line before the section") << (tenMegabytes + "\n[Set]\nrad=9\n")
                                                   << makeSettings(16, 16, 9, true, 0);
    QTest::newRow("10 MB value") << ("[Set]\nwidth=" + QByteArray(10 * 1024 * 1024, '1') + "\nrad=9\n")
                                 << makeSettings(16, 16, 9, true, 0);
    QTest::newRow("10 MB of blanks after a value")
        << ("[Set]\nrad=12" + QByteArray(10 * 1024 * 1024, ' ') + "\nwidth=3\n") << makeSettings(3, 16, 12, true, 0);
    // Only the first 2047 characters of a value count.
    QTest::newRow("3000 characters, number in the first 2047")
        << ("[Set]\nrad=" + QByteArray(2045, '0') + "12" + QByteArray(953, 'x') + "\n")
        << makeSettings(16, 16, 12, true, 0);
    QTest::newRow("3000 characters, cut inside the number")
        << ("[Set]\nrad=" + QByteArray(2046, '0') + "12" + QByteArray(952, '0') + "\n")
        << makeSettings(16, 16, 1, true, 0);
}

void TestSettings::readValues()
{
    QFETCH(QByteArray, content);
    QFETCH(Settings, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");
    QVERIFY(writeFile(path, content));

    QCOMPARE(describe(ReadIni(path)), describe(expected));
    QCOMPARE(readFile(path), content);
}

void TestSettings::savingZoomFromDefaults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");

    Settings settings = ReadIni(path);
    settings.rad = 8;
    SaveIni(path, settings);

    const QList<QByteArray> expected = {"width=16", "height=16", "rad=8", "HW=1", "BM=0"};
    QCOMPARE(setSectionLines(readFile(path)), expected);
    // No temporary or lock file is left next to it.
    QCOMPARE(entriesOf(dir.path()), QStringList{"DSET.ini"});
}

void TestSettings::noEncodingIsStoredAsMinusOne()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");
    QVERIFY(writeFile(path, "[Set]\nwidth=16\nheight=16\nrad=5\nHW=1\nBM=7\n"));

    Settings settings = ReadIni(path);
    QCOMPARE(settings.bm, 7);
    settings.bm = -1;  // what the window holds when no entry is selected
    SaveIni(path, settings);

    QVERIFY(setSectionLines(readFile(path)).contains("BM=-1"));
    QCOMPARE(ReadIni(path).bm, -1);
}

void TestSettings::roundTrip_data()
{
    QTest::addColumn<Settings>("values");

    QTest::newRow("defaults") << Settings();
    QTest::newRow("every value changed") << makeSettings(24, 32, 12, false, 4);
    QTest::newRow("negatives") << makeSettings(-1, -16, -5, true, -1);
    QTest::newRow("extremes") << makeSettings(INT_MAX, INT_MIN, 0, false, INT_MIN);
}

void TestSettings::roundTrip()
{
    QFETCH(Settings, values);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");

    SaveIni(path, values);
    QCOMPARE(describe(ReadIni(path)), describe(values));

    // Saving over a file that already holds values replaces them.
    const Settings other = makeSettings(values.width ^ 1, values.height ^ 1, values.rad ^ 1,
                                        !values.hw, values.bm ^ 1);
    SaveIni(path, other);
    QCOMPARE(describe(ReadIni(path)), describe(other));
    QCOMPARE(setSectionLines(readFile(path)).size(), 5);
}

void TestSettings::foreignContentSurvivesASave()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");
    QVERIFY(writeFile(path,
              "; settings of the viewer\r\n"
              "[Other]\r\n"
              "path=C:\\dir\\x\r\n"
              "list=\"a, b\",c\r\n"
              "my key = %20\r\n"
              "\r\n"
              "[Set]\r\n"
              "Width=20\r\n"
              "user=keep me\r\n"
              "rad=3\r\n"
              "\r\n"
              "[Tail]\r\n"
              "k=v"));

    SaveIni(path, makeSettings(16, 24, 8, true, 0));

    QCOMPARE(readFile(path),
             QByteArray("; settings of the viewer\r\n"
                        "[Other]\r\n"
                        "path=C:\\dir\\x\r\n"
                        "list=\"a, b\",c\r\n"
                        "my key = %20\r\n"
                        "\r\n"
                        "[Set]\r\n"
                        "width=16\r\n"
                        "user=keep me\r\n"
                        "rad=8\r\n"
                        "height=24\r\n"
                        "HW=1\r\n"
                        "BM=0\r\n"
                        "\r\n"
                        "[Tail]\r\n"
                        "k=v"));
}

void TestSettings::saveChangesTheValuesThatAreRead_data()
{
    QTest::addColumn<QByteArray>("before");
    // Bytes of the old file that must still be there afterwards.
    QTest::addColumn<QByteArray>("kept");

    const QByteArray noise = garbage(64 * 1024);

    QTest::newRow("empty file") << QByteArray() << QByteArray();
    QTest::newRow("names in other case") << QByteArray("[SET]\r\nWIDTH=1\r\nhw=1\r\n") << QByteArray("[SET]\r\n");
    QTest::newRow("duplicate key") << QByteArray("[Set]\nrad=7\nrad=9\n") << QByteArray("rad=9\n");
    QTest::newRow("duplicate section") << QByteArray("[Set]\nrad=7\n[Other]\nx=1\n[Set]\nrad=9\nBM=3\n")
                                       << QByteArray("\n[Other]\nx=1\n[Set]\nrad=9\nBM=3\n");
    QTest::newRow("no final line ending") << QByteArray("[Set]\nrad=7") << QByteArray("[Set]\n");
    QTest::newRow("section header alone") << QByteArray("[Set]") << QByteArray("[Set]");
    QTest::newRow("other section only") << QByteArray("[Other]\nx=1") << QByteArray("[Other]\nx=1");
    QTest::newRow("blank lines before the next section")
        << QByteArray("[Set]\n  rad = 7 \n\n\n[Next]\nrad=1\n") << QByteArray("\n\n\n[Next]\nrad=1\n");
    QTest::newRow("section header with blanks") << QByteArray(" [ set ] \nwidth=1\n") << QByteArray(" [ set ] \n");
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Set]\nrad=7\n")
                                     << QByteArray("\xEF\xBB\xBF[Set]\n");
    QTest::newRow("garbage before the section") << (noise + "\n[Set]\nrad=7\n") << noise;
    QTest::newRow("garbage only") << noise << noise;
    QTest::newRow("10 MB line in the section") << ("[Set]\nnote=" + tenMegabytes + "\nrad=7\n")
                                               << ("note=" + tenMegabytes + "\n");
    QTest::newRow("10 MB value of a key") << ("[Set]\nwidth=" + tenMegabytes + "\nHW=0\n")
                                          << QByteArray("[Set]\n");
}

void TestSettings::saveChangesTheValuesThatAreRead()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, kept);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");
    QVERIFY(writeFile(path, before));

    const Settings values = makeSettings(20, 24, 8, false, -1);
    SaveIni(path, values);
    QCOMPARE(describe(ReadIni(path)), describe(values));
    const QByteArray after = readFile(path);
    QVERIFY(after.contains(kept));

    // A second save of the same values finds every key where the first
    // one put it and changes nothing.
    SaveIni(path, values);
    QVERIFY(readFile(path) == after);
}

void TestSettings::pathIsADirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A non-ASCII directory name shows that the message is UTF-8.
    const QString folder = dir.filePath(QStringLiteral("Schrift\u00E4nderung"));
    const QString path = folder + QStringLiteral("/DSET.ini");
    QVERIFY(QDir().mkpath(path));

    QCOMPARE(describe(ReadIni(path)), describe(Settings()));

    QString message;
    try {
        SaveIni(path, makeSettings(20, 24, 8, false, 1));
    } catch (const UserError &error) {
        message = error.message();
    }
    QCOMPARE(message, UserError::unableToWrite(path).message());

    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(entriesOf(path), QStringList());
    QCOMPARE(entriesOf(folder), QStringList{"DSET.ini"});
}

void TestSettings::saveReplacesTheFileInsteadOfRewritingIt()
{
#ifdef Q_OS_UNIX
    // A second name for the old file keeps seeing the old bytes only if
    // the save puts a new file in place rather than writing into the old
    // one, where a crash or a full disk would leave it half written.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");
    const QString oldName = dir.filePath("old.ini");
    const QByteArray original("[Set]\nwidth=1\nheight=2\nrad=3\nHW=0\nBM=4\n");
    QVERIFY(writeFile(path, original));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(oldName).constData()), 0);

    SaveIni(path, makeSettings(16, 16, 5, true, 0));

    QCOMPARE(readFile(oldName), original);
    QCOMPARE(describe(ReadIni(path)), describe(Settings()));
#else
    QSKIP("needs hard links");
#endif
}

void TestSettings::failedWriteStopsTheSaveAndKeepsTheLastFile()
{
#ifdef Q_OS_UNIX
    // A file size limit makes the writes fail once the file would grow
    // past it, like a full disk.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");
    const QByteArray original("[Set]\nwidth=1\nheight=2\nrad=3\nHW=0\nBM=4\n");  // 39 bytes
    QVERIFY(writeFile(path, original));

    // Each of width, height and rad adds five bytes; HW=1 adds none.
    const Settings values = makeSettings(100000, 200000, 300000, true, 4);
    const qint64 limit = original.size() + 2 * 5 + 1;

    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved;
    lowered.rlim_cur = rlim_t(limit);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    QString message;
    try {
        SaveIni(path, values);
    } catch (const UserError &error) {
        message = error.message();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(message, UserError::unableToWrite(path).message());
    // width and height were stored; rad failed; HW, which would have fit,
    // was not tried.
    QCOMPARE(readFile(path), QByteArray("[Set]\nwidth=100000\nheight=200000\nrad=3\nHW=0\nBM=4\n"));
    QCOMPARE(entriesOf(dir.path()), QStringList{"DSET.ini"});
#else
    QSKIP("needs a file size limit");
#endif
}

QTEST_GUILESS_MAIN(TestSettings)

#include "tst_settings.moc"
