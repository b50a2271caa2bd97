/*
 * Exercises reading and saving the [Set] section of DSET.ini with real files in a temporary
 * folder. A typical test writes raw bytes, calls readSettings() or saveSettings(), and compares
 * the parsed values, the bytes left on disk, or both. Each data row gets a fresh folder, so no row
 * depends on what another one saved. Helpers outside the class build values, encode text and
 * observe what a save does to the folder, the inode or the permissions. Tests that need Unix or
 * Linux calls skip themselves on other platforms.
 */
#include "settingsdescription.h"
#include "settingsfile.h"
#include "settingspath.h"
#include "testfiles.h"
#include "usererror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <optional>
#include <stdexcept>
#include <tuple>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#endif

// Lets Settings be the type of a test data column, which Qt Test stores and fetches through the
// meta-type system.
Q_DECLARE_METATYPE(Settings)

namespace {

// The arguments follow the order in which the keys are written to the file: width, height, rad,
// HW, BM.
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

QStringList entriesOf(const QString &dir)
{
    // Hidden and system entries are listed too, so a leftover temporary or lock file shows up even
    // when its name starts with a dot. Sorting by name makes the list comparable.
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
            // This match is exact, unlike the reader's: a header such as [SET] or one with blanks
            // gives an empty list. Use it only on files whose header is spelled [Set].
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
    // The fixed seed gives the same bytes on every run, so a row that fails can be repeated.
    QRandomGenerator generator(20240611);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Shared by several data rows, which use it as a line without a line ending or as the value of a
// key.
const QByteArray tenMegabytes = QByteArray(10 * 1024 * 1024, 'x');

// The message of the error that a save throws; empty when it succeeds.
QString saveMessage(const QString &path, const Settings &values)
{
    // Only UserError is turned into text. Any other exception leaves this function, so it cannot
    // be mistaken for the expected refusal to save.
    try {
        saveSettings(path, values);
    } catch (const UserError &error) {
        return error.message();
    }
    return QString();
}

// Text as a file in that encoding holds it.
QByteArray inEncoding(QStringConverter::Encoding encoding, bool byteOrderMark, const QString &text)
{
    // Without the WriteBom flag the encoder adds no mark, so the caller decides whether the file
    // announces its encoding.
    QStringEncoder encoder(encoding, byteOrderMark ? QStringConverter::Flag::WriteBom
                                                   : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// The pieces have no byte order mark, so they can be joined with raw bytes; a caller that needs
// the mark puts it in front once.
QByteArray utf16LE(const QString &text)
{
    return inEncoding(QStringConverter::Utf16LE, false, text);
}

#ifdef Q_OS_UNIX
// What a replacement of a file could change besides its bytes.
struct FileStatus
{
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;

    // Takes part in QCOMPARE, so an unchanged status means the same inode as well as the same
    // mode, owner and group.
    bool operator==(const FileStatus &other) const
    {
        return std::tie(inode, mode, owner, group) == std::tie(other.inode, other.mode, other.owner, other.group);
    }
};

FileStatus statusOf(const QString &path)
{
    struct stat status = {};
    // A failed stat gives the all-zero default, which differs from the status of any file that has
    // a permission bit set.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // The mask drops the file type bits and keeps the permission, set-ID and sticky bits, so the
    // mode compares directly with values such as 0644.
    return {status.st_ino, mode_t(status.st_mode & 07777), status.st_uid, status.st_gid};
}

// QCOMPARE uses this to print both sides when they differ. The mode is shown in octal with four
// digits, so 0600 appears as it is written in the tests. The returned string is allocated for the
// caller, which Qt Test deletes.
char *toString(const FileStatus &status)
{
    return QTest::toString(QStringLiteral("inode %1, mode %2, owner %3:%4")
                               .arg(status.inode).arg(status.mode, 4, 8, QLatin1Char('0'))
                               .arg(status.owner).arg(status.group));
}
#endif

#ifdef Q_OS_LINUX
// Counts, from its construction on, the files put in place in a directory:
// created there, or moved or renamed into it.
class PlacementCounter
{
public:
    // The descriptor is non-blocking so that timesPlaced() can read until the queue is empty and
    // then return instead of waiting for further events. Files that exist already cause no event.
    explicit PlacementCounter(const QString &dir)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_CREATE | IN_MOVED_TO) < 0) {
            ::close(m_fd);
            // Marks the counter as unusable when the watch could not be set, so isValid() reports
            // both kinds of failure and the destructor does not close the descriptor twice.
            m_fd = -1;
        }
    }
    ~PlacementCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Each object owns its descriptor; a copy would close the same one a second time.
    PlacementCounter(const PlacementCounter &) = delete;
    PlacementCounter &operator=(const PlacementCounter &) = delete;

    bool isValid() const { return m_fd >= 0; }

    // How many times a file called name was put in place so far.
    int timesPlaced(const QString &name)
    {
        // The kernel writes whole event structures into the buffer, so it needs the alignment of
        // inotify_event.
        alignas(inotify_event) char buffer[16 * 1024];
        ssize_t length;
        while ((length = ::read(m_fd, buffer, sizeof(buffer))) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && QFile::decodeName(event->name) == name)
                    ++m_count;
                // Events vary in length: the fixed part is followed by len bytes that hold the
                // name and its padding. Stepping by the fixed size alone would land inside a name.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_count;
    }

private:
    int m_fd;
    int m_count = 0;
};
#endif

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data, which fills its table
// first. The slot then runs once per row, with init() before and cleanup() after each run. The
// _data slots therefore run without a folder and must not use m_dir or m_path.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each test function gets an empty folder for the settings file.
    void init();
    void cleanup();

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
    void saveReplacesTheFileOnce_data();
    void saveReplacesTheFileOnce();
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
    void saveKeepsTheEncoding_data();
    void saveKeepsTheEncoding();
    void readOnlyFileIsNotSavedOver_data();
    void readOnlyFileIsNotSavedOver();
    void saveKeepsModeAndOwner_data();
    void saveKeepsModeAndOwner();
    void fileOverTheCap_data();
    void fileOverTheCap();

private:
    // Optional, so that init() can build a new folder and cleanup() can delete the old one within
    // the lifetime of a single test object.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;  // DSET.ini in m_dir, not there at first
};

void TestSettings::init()
{
    // The file itself is not created here; tests that want one write it, and the others see the
    // state of a first start.
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("DSET.ini"));
}

void TestSettings::cleanup()
{
    // Destroying the QTemporaryDir deletes the folder with its contents. This also happens after a
    // failed test.
    m_dir.reset();
    m_path.clear();
}

// The value column counts only where isInteger is true; the zeros in the rejected rows are
// fillers.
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
    // Hex digits describe the 32 bits of the result, not a magnitude: $FFFFFFFF is -1, and
    // 0x80000000 is the lowest integer although its unsigned value would not fit.
    QTest::newRow("all bits set is -1") << "$FFFFFFFF" << true << -1;
    QTest::newRow("top bit is the lowest integer") << "0x80000000" << true << INT_MIN;
    QTest::newRow("hex with leading zeros") << "$000000000000FF" << true << 255;
    QTest::newRow("largest") << "2147483647" << true << INT_MAX;
    QTest::newRow("one above largest") << "2147483648" << false << 0;
    QTest::newRow("lowest") << "-2147483648" << true << INT_MIN;
    QTest::newRow("one below lowest") << "-2147483649" << false << 0;
    QTest::newRow("far too large") << "99999999999999999999" << false << 0;
    // The limit is 32 significant bits, not a number of digits: this value needs 33 bits and is
    // rejected, while $000000000000FF above has 14 digits and is accepted.
    QTest::newRow("hex over 32 bits") << "0x1FFFFFFFF" << false << 0;
    QTest::newRow("dollar over 32 bits") << "$100000000" << false << 0;
    QTest::newRow("bare 0x") << "0x" << false << 0;
    QTest::newRow("bare dollar") << "$" << false << 0;
    QTest::newRow("0x then space") << "0x 1" << false << 0;
    // A sign belongs to decimal numbers only; before any of the hex prefixes it makes the text
    // invalid.
    QTest::newRow("sign before dollar") << "-$5" << false << 0;
    QTest::newRow("sign before 0x") << "-0x5" << false << 0;
    QTest::newRow("plus before x") << "+x5" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("space after sign") << "- 7" << false << 0;
    // Only leading spaces are skipped by the parser itself. In a file a blank after the number is
    // harmless, as the readValues() row with blanks around names and values expects.
    QTest::newRow("trailing space") << "16 " << false << 0;
    QTest::newRow("space inside") << "1 6" << false << 0;
    QTest::newRow("leading tab") << "\t16" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("not a hex digit") << "$fg" << false << 0;
    QTest::newRow("decimal point") << "1.0" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces only") << "   " << false << 0;
    // Only ASCII digits count. A check for Unicode digits, such as QChar::isDigit(), would let
    // these two rows through.
    QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF16") << false << 0;
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0663") << false << 0;
    // Length alone is no reason to reject: 2998 zeros followed by 16 still make 16, whereas 3000
    // ones overflow.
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
    // Moves the working directory away from the executable, so a path that is relative to the
    // current directory would point into the temporary folder and fail the checks below.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const SettingsLocation location = settingsLocation();
    const QFileInfo info(location.path);
    // Restored before the first comparison, because a failing QCOMPARE returns at once and would
    // leave the process in a folder that is about to be deleted.
    QDir::setCurrent(previous);

    QCOMPARE(location.shownPath, location.path);

    QVERIFY(info.isAbsolute());
    QCOMPARE(info.fileName(), QStringLiteral("DSET.ini"));
    QCOMPARE(info.absolutePath(),
             QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
}

void TestSettings::noFileGivesDefaultsAndCreatesNothing()
{
    QCOMPARE(describe(readSettings(m_path)), describe(makeSettings(16, 16, 5, true, 0)));
    // Reading must not leave a file behind; only a save may create one.
    QCOMPARE(entriesOf(m_dir->path()), QStringList());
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
    // A bad value affects its own key alone, which falls back to its default; here rad becomes 5
    // again.
    QTest::newRow("rad not a number") << QByteArray("[Set]\nrad=abc\n") << defaults;
    QTest::newRow("empty values") << QByteArray("[Set]\nwidth=\nHW=\n") << defaults;
    // Any integer other than zero switches HW on. Text that is no integer gives the default, which
    // is also on, so only a zero, in decimal or hex, switches it off.
    QTest::newRow("HW=2 is on") << QByteArray("[Set]\nHW=2\n") << defaults;
    QTest::newRow("HW=$0 is off") << QByteArray("[Set]\nHW=$0\n") << makeSettings(16, 16, 5, false, 0);
    QTest::newRow("HW not a number is on") << QByteArray("[Set]\nHW=off\n") << defaults;
    // The reader does no range check: 7 and the negative numbers in the next row are passed on as
    // they stand.
    QTest::newRow("BM out of the list") << QByteArray("[Set]\nBM=7\n") << makeSettings(16, 16, 5, true, 7);
    QTest::newRow("negative values") << QByteArray("[Set]\nwidth=-3\nBM=-1\n")
                                     << makeSettings(-3, 16, 5, true, -1);
    QTest::newRow("names in other case") << QByteArray("[sET]\nWIDTH=20\nhw=0\nbm=1\n")
                                         << makeSettings(20, 16, 5, false, 1);
    QTest::newRow("blanks around names and values")
        << QByteArray("  [ Set ]  \n\t rad =  12 \t\nwidth= -4\n") << makeSettings(-4, 16, 12, true, 0);
    // Quotes and commas are not interpreted, so these values are no integers and rad keeps its
    // default of 5.
    QTest::newRow("quotes are part of the value") << QByteArray("[Set]\nrad=\"10\"\n") << defaults;
    QTest::newRow("comma is part of the value") << QByteArray("[Set]\nrad=1,2\n") << defaults;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Set]\nrad=9\n")
                                     << makeSettings(16, 16, 9, true, 0);
    // The first section holds rad=3 under a non-ASCII name; the expected rad of 10 shows that it
    // was told apart from [Set] after decoding.
    const QString wide = QStringLiteral("; \u5B57\u4F53\r\n[\u5176\u4ED6]\r\nrad=3\r\n[Set]\r\nwidth=24\r\nrad=0x0A\r\nBM=-1\r\n");
    QTest::newRow("UTF-16 little-endian") << inEncoding(QStringConverter::Utf16LE, true, wide)
                                          << makeSettings(24, 16, 10, true, -1);
    QTest::newRow("UTF-16 big-endian") << inEncoding(QStringConverter::Utf16BE, true, wide)
                                       << makeSettings(24, 16, 10, true, -1);
    // Without a byte order mark a file is 8-bit: "[\0S\0e\0t\0]\0" names no [Set].
    QTest::newRow("UTF-16 without byte order mark") << utf16LE(wide) << defaults;
    QTest::newRow("keys outside the section")
        << QByteArray("width=3\n[Other]\nrad=9\nheight=2\n[Set]\nBM=1\n") << makeSettings(16, 16, 5, true, 1);
    QTest::newRow("section ends at the next one")
        << QByteArray("[Set]\nwidth=20\n[More]\nrad=9\n") << makeSettings(20, 16, 5, true, 0);
    QTest::newRow("duplicate key: first wins") << QByteArray("[Set]\nrad=7\nrad=9\n")
                                               << makeSettings(16, 16, 7, true, 0);
    // The second [Set] is ignored as a whole: its width=3 is not picked up even though the first
    // section has no width.
    QTest::newRow("duplicate section: first wins")
        << QByteArray("[Set]\nrad=7\n[Set]\nrad=9\nwidth=3\n") << makeSettings(16, 16, 7, true, 0);
    QTest::newRow("comment line") << QByteArray("[Set]\n;rad=9\n") << defaults;
    // Hostile files.
    QTest::newRow("empty file") << QByteArray() << defaults;
    QTest::newRow("binary garbage") << noise << defaults;
    // The line break after the noise is needed, because a header counts only at the start of a
    // line, apart from blanks.
    QTest::newRow("garbage before the section") << (noise + "\n[Set]\nrad=9\n")
                                                << makeSettings(16, 16, 9, true, 0);
    QTest::newRow("10 MB line before the section") << (tenMegabytes + "\n[Set]\nrad=9\n")
                                                   << makeSettings(16, 16, 9, true, 0);
    // Ten million ones overflow, so width falls back to 16. The next line must still be found,
    // hence rad=9.
    QTest::newRow("10 MB value") << ("[Set]\nwidth=" + QByteArray(10 * 1024 * 1024, '1') + "\nrad=9\n")
                                 << makeSettings(16, 16, 9, true, 0);
    // Blanks at the end of a value are dropped however many there are, and the key after them is
    // still read.
    QTest::newRow("10 MB of blanks after a value")
        << ("[Set]\nrad=12" + QByteArray(10 * 1024 * 1024, ' ') + "\nwidth=3\n") << makeSettings(3, 16, 12, true, 0);
    // Only the first 2047 characters of a value count.
    QTest::newRow("3000 characters, number in the first 2047")
        << ("[Set]\nrad=" + QByteArray(2045, '0') + "12" + QByteArray(953, 'x') + "\n")
        << makeSettings(16, 16, 12, true, 0);
    // 2046 zeros and the 1 fill the 2047 characters, so the 2 is cut off and the result is 1. The
    // row above has one zero less, which leaves room for both digits of 12.
    QTest::newRow("3000 characters, cut inside the number")
        << ("[Set]\nrad=" + QByteArray(2046, '0') + "12" + QByteArray(952, '0') + "\n")
        << makeSettings(16, 16, 1, true, 0);
}

void TestSettings::readValues()
{
    QFETCH(QByteArray, content);
    QFETCH(Settings, expected);

    QVERIFY(writeFile(m_path, content));

    QCOMPARE(describe(readSettings(m_path)), describe(expected));
    // Reading must leave the file as it was, byte for byte, even when its content is broken.
    QCOMPARE(readFile(m_path), content);
}

void TestSettings::savingZoomFromDefaults()
{
    Settings settings = readSettings(m_path);
    settings.rad = 8;
    saveSettings(m_path, settings);

    // One changed value still writes all five keys, the defaults included, in this fixed order.
    const QList<QByteArray> expected = {"width=16", "height=16", "rad=8", "HW=1", "BM=0"};
    QCOMPARE(setSectionLines(readFile(m_path)), expected);
    // No temporary or lock file is left next to it.
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"DSET.ini"});
}

void TestSettings::noEncodingIsStoredAsMinusOne()
{
    QVERIFY(writeFile(m_path, "[Set]\nwidth=16\nheight=16\nrad=5\nHW=1\nBM=7\n"));

    Settings settings = readSettings(m_path);
    QCOMPARE(settings.bm, 7);
    settings.bm = -1;  // what the window holds when no entry is selected
    saveSettings(m_path, settings);

    QVERIFY(setSectionLines(readFile(m_path)).contains("BM=-1"));
    // The file held 7 before and the default is 0, so reading -1 proves that the new value was
    // stored and not dropped as invalid.
    QCOMPARE(readSettings(m_path).bm, -1);
}

void TestSettings::roundTrip_data()
{
    QTest::addColumn<Settings>("values");

    QTest::newRow("defaults") << Settings();
    QTest::newRow("every value changed") << makeSettings(24, 32, 12, false, 4);
    QTest::newRow("negatives") << makeSettings(-1, -16, -5, true, -1);
    // Covers both ends of the 32-bit range, where a parser that reads the digits before it applies
    // the sign could overflow.
    QTest::newRow("extremes") << makeSettings(INT_MAX, INT_MIN, 0, false, INT_MIN);
}

void TestSettings::roundTrip()
{
    QFETCH(Settings, values);

    saveSettings(m_path, values);
    QCOMPARE(describe(readSettings(m_path)), describe(values));

    // Saving over a file that already holds values replaces them.
    const Settings other = makeSettings(values.width ^ 1, values.height ^ 1, values.rad ^ 1,
                                        !values.hw, values.bm ^ 1);
    saveSettings(m_path, other);
    QCOMPARE(describe(readSettings(m_path)), describe(other));
    // Still five lines after two saves, so the second one replaced the lines of the first instead
    // of adding its own.
    QCOMPARE(setSectionLines(readFile(m_path)).size(), 5);
}

void TestSettings::foreignContentSurvivesASave()
{
    QVERIFY(writeFile(m_path,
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

    // Width and rad are replaced where they stand, with the key in the program's own spelling. The
    // missing height, HW and BM go after the last line of the section that is not blank, so the
    // empty line before [Tail] stays. Quotes, backslashes and the percent sign outside these keys
    // must come through unchanged.
    saveSettings(m_path, makeSettings(16, 24, 8, true, 0));

    QCOMPARE(readFile(m_path),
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
    // The first rad is the one that is read, so it is the one to replace; the second stays as it
    // was.
    QTest::newRow("duplicate key") << QByteArray("[Set]\nrad=7\nrad=9\n") << QByteArray("rad=9\n");
    // The new keys belong in the first [Set]. If BM were stored in the second one, where a BM line
    // already exists, the reader would not see it.
    QTest::newRow("duplicate section") << QByteArray("[Set]\nrad=7\n[Other]\nx=1\n[Set]\nrad=9\nBM=3\n")
                                       << QByteArray("\n[Other]\nx=1\n[Set]\nrad=9\nBM=3\n");
    QTest::newRow("no final line ending") << QByteArray("[Set]\nrad=7") << QByteArray("[Set]\n");
    // The header has no line ending, so the save has to supply one before it adds the first key.
    QTest::newRow("section header alone") << QByteArray("[Set]") << QByteArray("[Set]");
    QTest::newRow("other section only") << QByteArray("[Other]\nx=1") << QByteArray("[Other]\nx=1");
    // The kept bytes begin with the line ending of the old rad line, followed by two blank lines:
    // new keys must go before those, and rad=1 in [Next] must not change.
    QTest::newRow("blank lines before the next section")
        << QByteArray("[Set]\n  rad = 7 \n\n\n[Next]\nrad=1\n") << QByteArray("\n\n\n[Next]\nrad=1\n");
    QTest::newRow("section header with blanks") << QByteArray(" [ set ] \nwidth=1\n") << QByteArray(" [ set ] \n");
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Set]\nrad=7\n")
                                     << QByteArray("\xEF\xBB\xBF[Set]\n");
    // Code units that are no text and a byte that is no code unit stay.
    const QByteArray loneSurrogate("\x00\xD8", 2);
    QTest::newRow("UTF-16, lone surrogate and odd last byte")
        << ("\xFF\xFE" + utf16LE("[Other]\n") + loneSurrogate + utf16LE("\n[Set]\nrad=7\n") + "\x01")
        << ("\xFF\xFE" + utf16LE("[Other]\n") + loneSurrogate + utf16LE("\n[Set]\n"));
    QTest::newRow("garbage before the section") << (noise + "\n[Set]\nrad=7\n") << noise;
    QTest::newRow("garbage only") << noise << noise;
    // The limit of 2047 characters applies to values that are read, not to foreign lines, which
    // must be copied in full.
    QTest::newRow("10 MB line in the section") << ("[Set]\nnote=" + tenMegabytes + "\nrad=7\n")
                                               << ("note=" + tenMegabytes + "\n");
    QTest::newRow("10 MB value of a key") << ("[Set]\nwidth=" + tenMegabytes + "\nHW=0\n")
                                          << QByteArray("[Set]\n");
}

void TestSettings::saveChangesTheValuesThatAreRead()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, kept);

    QVERIFY(writeFile(m_path, before));

    // Each value differs from its default, so a key that was not written, or was written where the
    // reader does not look, would come back wrong.
    const Settings values = makeSettings(20, 24, 8, false, -1);
    saveSettings(m_path, values);
    QCOMPARE(describe(readSettings(m_path)), describe(values));
    const QByteArray after = readFile(m_path);
    QVERIFY(after.contains(kept));

    // A second save of the same values finds every key where the first
    // one put it and changes nothing.
    saveSettings(m_path, values);
    QVERIFY(readFile(m_path) == after);
}

void TestSettings::pathIsADirectory()
{
    // A non-ASCII directory name shows that the message is UTF-8.
    const QString folder = m_dir->filePath(QStringLiteral("Schrift\u00E4nderung"));
    const QString path = folder + QStringLiteral("/DSET.ini");
    // Creates a directory where the settings file should be, which no save can replace with a
    // file.
    QVERIFY(QDir().mkpath(path));

    QCOMPARE(describe(readSettings(path)), describe(Settings()));
    QCOMPARE(saveMessage(path, makeSettings(20, 24, 8, false, 1)), UserError::unableToWrite(path).message());

    QVERIFY(QFileInfo(path).isDir());
    // The failed save must leave nothing inside the directory, and the next check covers what lies
    // beside it.
    QCOMPARE(entriesOf(path), QStringList());
    QCOMPARE(entriesOf(folder), QStringList{"DSET.ini"});
}

void TestSettings::saveReplacesTheFileInsteadOfRewritingIt()
{
#ifdef Q_OS_UNIX
    // A second name for the old file keeps seeing the old bytes only if
    // the save puts a new file in place rather than writing into the old
    // one, where a crash or a full disk would leave it half written.
    const QString oldName = m_dir->filePath("old.ini");
    const QByteArray original("[Set]\nwidth=1\nheight=2\nrad=3\nHW=0\nBM=4\n");
    QVERIFY(writeFile(m_path, original));
    // Both names now refer to one inode, so a write into the old file would show through old.ini
    // as well.
    QCOMPARE(::link(QFile::encodeName(m_path).constData(), QFile::encodeName(oldName).constData()), 0);

    saveSettings(m_path, makeSettings(16, 16, 5, true, 0));

    QCOMPARE(readFile(oldName), original);
    QCOMPARE(describe(readSettings(m_path)), describe(Settings()));
#else
    QSKIP("needs hard links");
#endif
}

// When exists is false the before column is unused and the save has to create the file. The row
// with every key missing makes it add all five lines, which must still reach the folder as one
// file.
void TestSettings::saveReplacesTheFileOnce_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");

    QTest::newRow("every key there") << true << QByteArray("[Set]\nwidth=1\nheight=2\nrad=3\nHW=0\nBM=4\n");
    QTest::newRow("every key missing") << true << QByteArray("; nothing yet\n");
    QTest::newRow("no file yet") << false << QByteArray();
}

void TestSettings::saveReplacesTheFileOnce()
{
#ifdef Q_OS_LINUX
    // Each time a file is put in place costs a flush to disk, and between
    // two of them another program could slip in its own save.
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    if (exists)
        QVERIFY(writeFile(m_path, before));

    // Created after the old file was written, so that file is not counted, and before the save, so
    // that nothing is missed.
    PlacementCounter counter(m_dir->path());
    QVERIFY(counter.isValid());
    const Settings values = makeSettings(20, 24, 8, false, 1);
    saveSettings(m_path, values);

    // Only events for the final name count; a temporary file under another name may come and go.
    QCOMPARE(counter.timesPlaced(QStringLiteral("DSET.ini")), 1);
    QCOMPARE(describe(readSettings(m_path)), describe(values));
#else
    QSKIP("needs inotify");
#endif
}

void TestSettings::failedWriteLeavesTheOldFile_data()
{
    // The largest file the save may write; the new one has 54 bytes.
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("saved");

    // The limits are chosen around the two sizes: 39 bytes is what the old file has, 53 lets all
    // but the last byte through, and 54 fits exactly.
    QTest::newRow("no byte may be written") << qint64(0) << false;
    QTest::newRow("no more than the old file") << qint64(39) << false;
    QTest::newRow("one byte short") << qint64(53) << false;
    QTest::newRow("just enough") << qint64(54) << true;
}

void TestSettings::failedWriteLeavesTheOldFile()
{
#ifdef Q_OS_UNIX
    // A file size limit makes the writes fail once the file would grow
    // past it, like a full disk. The five keys are one replacement of the
    // file: either all of them are written or the old file stays as it
    // was, whichever byte the failure hits.
    QFETCH(qint64, limit);
    QFETCH(bool, saved);
    const QByteArray original("[Set]\nwidth=1\nheight=2\nrad=3\nHW=0\nBM=4\n");  // 39 bytes
    QVERIFY(writeFile(m_path, original));
    // The long numbers make the new file larger than the old: 6 + 13 + 14 + 11 + 5 + 5 = 54 bytes,
    // line endings included.
    const Settings values = makeSettings(100000, 200000, 300000, true, 4);

    rlimit previous {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error that
    // the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = previous;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    lowered.rlim_cur = rlim_t(limit);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    const QString message = saveMessage(m_path, values);
    // Limit and handler are restored before any comparison, since a failing one returns early and
    // the limit applies to the whole process, including a log file the test may be writing.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    if (saved) {
        QCOMPARE(message, QString());
        QCOMPARE(readFile(m_path), QByteArray("[Set]\nwidth=100000\nheight=200000\nrad=300000\nHW=1\nBM=4\n"));
    } else {
        QCOMPARE(message, UserError::unableToWrite(m_path).message());
        QCOMPARE(readFile(m_path), original);
    }
    // Holds for success and failure alike: a partly written temporary file must be removed too.
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"DSET.ini"});
#else
    QSKIP("needs a file size limit");
#endif
}

void TestSettings::saveKeepsTheEncoding_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("expected");

    const QString before = QStringLiteral(
        "; \u5B57\u4F53\u8BBE\u7F6E\r\n[Set]\r\nWidth=20\r\nnote=\u4E2D\u6587 \u00FC\r\n\r\n[Tail]\r\nk=v");
    const QString expected = QStringLiteral(
        "; \u5B57\u4F53\u8BBE\u7F6E\r\n[Set]\r\nwidth=16\r\nnote=\u4E2D\u6587 \u00FC\r\n"
        "height=24\r\nrad=8\r\nHW=1\r\nBM=0\r\n\r\n[Tail]\r\nk=v");
    // Encodes the text before and after the save in the same way, so each row demands the same
    // encoding and the same presence or absence of a byte order mark. UTF-16 appears only with a
    // mark, because without one the reader takes the file as 8-bit.
    const auto row = [&](const char *name, QStringConverter::Encoding encoding, bool byteOrderMark) {
        QTest::newRow(name) << inEncoding(encoding, byteOrderMark, before)
                            << inEncoding(encoding, byteOrderMark, expected);
    };
    row("UTF-8", QStringConverter::Utf8, false);
    row("UTF-8 with byte order mark", QStringConverter::Utf8, true);
    row("UTF-16 little-endian", QStringConverter::Utf16LE, true);
    row("UTF-16 big-endian", QStringConverter::Utf16BE, true);
}

void TestSettings::saveKeepsTheEncoding()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, expected);
    QVERIFY(writeFile(m_path, before));

    const Settings values = makeSettings(16, 24, 8, true, 0);
    saveSettings(m_path, values);
    // Comparing whole files also covers the added lines: in UTF-16 their names, digits and line
    // endings must be two bytes per character, like the rest.
    QCOMPARE(readFile(m_path), expected);
    QCOMPARE(describe(readSettings(m_path)), describe(values));

    // The second save must find the keys it has just written in this encoding, or it would add
    // them again.
    saveSettings(m_path, values);
    QCOMPARE(readFile(m_path), expected);
}

void TestSettings::readOnlyFileIsNotSavedOver_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("0444") << 0444;
    QTest::newRow("0400") << 0400;
    QTest::newRow("0500") << 0500;
    // What counts is the write bit of the owner, 0200. Mode 0466 lacks it although group and
    // others may write, so a check for any write bit would be wrong here.
    QTest::newRow("others may write, its owner not") << 0466;
}

void TestSettings::readOnlyFileIsNotSavedOver()
{
#ifdef Q_OS_UNIX
    // Root may replace any file, but a settings file that its owner made
    // read-only is read-only for this program, whoever runs it.
    QFETCH(int, mode);
    const QByteArray original("[Set]\nwidth=20\nrad=7\n");
    QVERIFY(writeFile(m_path, original));
    QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), mode_t(mode)), 0);
    // Taken after the chmod, so that the later comparison covers the mode set by this row.
    const FileStatus before = statusOf(m_path);

    // Putting a new file in place needs write permission only for the folder, so the mode of the
    // old file would not stop it by itself; the save has to look at the mode and refuse.
    QCOMPARE(saveMessage(m_path, makeSettings(16, 16, 5, true, 0)), UserError::unableToWrite(m_path).message());

    QCOMPARE(readFile(m_path), original);
    // The same inode shows that the file was not replaced, not even by one with the same content.
    QCOMPARE(statusOf(m_path), before);
    // Read-only concerns saving alone: the values are still read, and the missing height gets its
    // default.
    QCOMPARE(describe(readSettings(m_path)), describe(makeSettings(20, 16, 7, true, 0)));
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"DSET.ini"});
#else
    QSKIP("needs POSIX file modes");
#endif
}

void TestSettings::saveKeepsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");

    QTest::newRow("0600") << 0600 << false;
    QTest::newRow("0640") << 0640 << false;
    // A new file is created with the umask taken off: with a umask of 022, even a request for 0664
    // ends as 0644. The mode therefore has to be set explicitly afterwards.
    QTest::newRow("0664, wider than the umask") << 0664 << false;
    QTest::newRow("0606") << 0606 << false;
    QTest::newRow("owned by nobody") << 0644 << true;
}

void TestSettings::saveKeepsModeAndOwner()
{
#ifdef Q_OS_UNIX
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    // Giving a file away needs root, so this row is skipped for ordinary users while the mode rows
    // run for everyone.
    if (otherOwner && ::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    QVERIFY(writeFile(m_path, "[Set]\nwidth=20\n"));
    QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), mode_t(mode)), 0);
    if (otherOwner)
        QCOMPARE(::chown(QFile::encodeName(m_path).constData(), 65534, 65534), 0);
    // Taken after both chmod and chown, so it is the state that the new file has to reproduce.
    const FileStatus before = statusOf(m_path);

    const Settings values = makeSettings(16, 24, 8, true, 0);
    saveSettings(m_path, values);

    QCOMPARE(describe(readSettings(m_path)), describe(values));
    const FileStatus after = statusOf(m_path);
    // The old file still exists while its replacement is written, so the two cannot share an inode
    // number.
    QVERIFY(after.inode != before.inode);  // a new file, ...
    QCOMPARE(after.mode, before.mode);     // ... as open as the old one
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.group, before.group);
#else
    QSKIP("needs POSIX file modes");
#endif
}

void TestSettings::fileOverTheCap_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");

    // The cap is inclusive. Both rows are derived from the constant and so follow it when it
    // changes.
    QTest::newRow("at the cap") << kMaxSettingsFileBytes << true;
    QTest::newRow("one byte over") << kMaxSettingsFileBytes + 1 << false;
    // The shift is done in 64 bits and gives 1073741824 bytes.
    QTest::newRow("1 GiB") << (qint64(1) << 30) << false;
}

void TestSettings::fileOverTheCap()
{
    // Zero bytes follow the section, most of them a hole in the file: a
    // sparse file at the settings path costs no disk space but would
    // be read and copied in full.
    QFETCH(qint64, size);
    QFETCH(bool, read);
    const QByteArray head("[Set]\nrad=9\n");
    QVERIFY(writeFile(m_path, head));
    // Growing the file appends zero bytes after the section, so the head stays valid and only the
    // size decides whether it is read.
    QVERIFY(QFile::resize(m_path, size));

    // A file over the cap is treated like a missing one: rad is 5, the default, although the file
    // says 9.
    QCOMPARE(readSettings(m_path).rad, read ? 9 : Settings().rad);
    if (read)
        return;
    // Saving has to refuse as well. The content was not read, so writing a new file would lose
    // whatever the old one holds.
    QCOMPARE(saveMessage(m_path, makeSettings(16, 16, 7, true, 0)), UserError::unableToWrite(m_path).message());
    QCOMPARE(QFileInfo(m_path).size(), size);
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reads back only the first bytes, since loading the whole file would take 1 GiB of memory in
    // the last row.
    QCOMPARE(file.read(head.size()), head);
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"DSET.ini"});
}

// Starts a QCoreApplication without a GUI; fileIsNextToTheExecutable() needs it for
// applicationFilePath().
QTEST_GUILESS_MAIN(TestSettings)

#include "tst_settings.moc"
