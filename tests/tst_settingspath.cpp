#include "settingsfile.h"
#include "settingspath.h"
#include "settingsstore.h"
#include "testfiles.h"
#include "usererror.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

bool isRegularFile(const QByteArray &nativePath)
{
    struct stat status = {};
    return ::stat(nativePath.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

Settings withZoom(qint32 rad)
{
    Settings settings;
    settings.rad = rad;
    return settings;
}

// Where each folder a test needs is.
enum class Folder { Temporary, ProcFileSystem, RegularFile, Missing };

} // namespace

Q_DECLARE_METATYPE(Folder)

namespace {

} // namespace

class TestSettingsPath : public QObject
{
    Q_OBJECT

private slots:
    void besideTheExecutable_data();
    void besideTheExecutable();
    void folderThatCannotBeNamed();
    void folderAcceptsFiles_data();
    void folderAcceptsFiles();
    void installedOrPortable_data();
    void installedOrPortable();
    void installedWhereNotEvenRootMayWrite();
    void failedSaveStillReports_data();
    void failedSaveStillReports();
};

void TestSettingsPath::besideTheExecutable_data()
{
    QTest::addColumn<QByteArray>("folderName");
    QTest::addColumn<bool>("shownAsIs");
    QTest::newRow("ASCII folder") << QByteArray("bin") << true;
    QTest::newRow("UTF-8 folder") << QByteArray("汉字") << true;
    // 汉字 in GBK, as an archive made on Windows unpacks it.
    QTest::newRow("GBK folder") << QByteArray("\xBA\xBA\xD7\xD6") << false;
}

// Saved through the location, the settings land in the executable's own
// folder, whatever bytes name it, and read back from there.
void TestSettingsPath::besideTheExecutable()
{
    QFETCH(QByteArray, folderName);
    QFETCH(bool, shownAsIs);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + '/' + folderName;
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    const bool rootHadOne = QFile::exists(QStringLiteral("/DSET.ini"));

    const SettingsLocation location = settingsLocationBeside(folder + "/quorvane");
    QVERIFY(!location.path.isEmpty());
    QCOMPARE(location.shownPath, QFile::decodeName(folder) + QStringLiteral("/DSET.ini"));
    QCOMPARE(location.path == location.shownPath, shownAsIs);

    Settings saved;
    saved.width = 24;
    saved.bm = 3;
    saveSettings(location.path, saved);
    QVERIFY(isRegularFile(folder + "/DSET.ini"));
    QCOMPARE(readSettings(location.path).width, 24);
    QCOMPARE(readSettings(location.path).bm, 3);
    QCOMPARE(QFile::exists(QStringLiteral("/DSET.ini")), rootHadOne);
}

void TestSettingsPath::folderThatCannotBeNamed()
{
    // Missing, and with a name no QString holds: nothing to read or write.
    const SettingsLocation missing = settingsLocationBeside("/nonexistent-\xBA\xBA/quorvane");
    QVERIFY(missing.path.isEmpty());
    QCOMPARE(missing.shownPath, QFile::decodeName("/nonexistent-\xBA\xBA/DSET.ini"));

    // No path from the system at all.
    QVERIFY(settingsLocationBeside(QByteArray()).path.isEmpty());
    QVERIFY(settingsLocationBeside("quorvane").path.isEmpty());
}

void TestSettingsPath::folderAcceptsFiles_data()
{
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<bool>("accepts");
    QTest::newRow("a user's folder") << Folder::Temporary << true;
    // Not even root may make a file in /proc.
    QTest::newRow("/proc") << Folder::ProcFileSystem << false;
    QTest::newRow("a file, not a folder") << Folder::RegularFile << false;
    QTest::newRow("missing") << Folder::Missing << false;
}

// The question is answered by trying, and the try leaves nothing behind.
void TestSettingsPath::folderAcceptsFiles()
{
    QFETCH(Folder, folder);
    QFETCH(bool, accepts);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file"));
    QVERIFY(writeFile(file, "x"));
    const QString path = folder == Folder::Temporary        ? dir.path()
                         : folder == Folder::ProcFileSystem ? QStringLiteral("/proc")
                         : folder == Folder::RegularFile    ? file
                                                            : dir.filePath(QStringLiteral("missing"));
    QCOMPARE(::folderAcceptsFiles(path), accepts);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("file")});
}

void TestSettingsPath::installedOrPortable_data()
{
    QTest::addColumn<bool>("besideAcceptsFiles");
    QTest::addColumn<QByteArray>("besideText");  // DSET.ini beside the executable; empty for none
    QTest::addColumn<int>("loadedZoom");
    QTest::addColumn<QByteArray>("savedBeside");  // what is beside after a save of zoom 7
    QTest::addColumn<QByteArray>("savedForUser");

    const QByteArray site = "; the site's choice\n[Set]\nrad=9\n[Site]\nprinter=lp0\n";
    const QByteArray siteWithSeven = "; the site's choice\n[Set]\nrad=7\nwidth=16\nheight=16\nHW=1\nBM=0\n"
                                     "[Site]\nprinter=lp0\n";
    const QByteArray nothing = "<unreadable>";  // what readFile() gives for no file
    const QByteArray fresh = "[Set]\nwidth=16\nheight=16\nrad=7\nHW=1\nBM=0\n";
    QTest::newRow("portable, no file yet") << true << QByteArray() << 5 << fresh << nothing;
    QTest::newRow("portable, with its file") << true << site << 9 << siteWithSeven << nothing;
    QTest::newRow("installed, no file from the administrator")
        << false << QByteArray() << 5 << nothing << fresh;
    // The administrator's file gives the first settings and the text the
    // user's own file starts from, and stays as it was.
    QTest::newRow("installed, the administrator's file") << false << site << 9 << site << siteWithSeven;
}

// Beside the executable where its folder accepts files; otherwise in the
// user's folder, starting from the file beside the executable.
void TestSettingsPath::installedOrPortable()
{
    QFETCH(bool, besideAcceptsFiles);
    QFETCH(QByteArray, besideText);
    QFETCH(int, loadedZoom);
    QFETCH(QByteArray, savedBeside);
    QFETCH(QByteArray, savedForUser);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString user = dir.filePath(QStringLiteral("config/quorvane"));  // made by the first save
    QVERIFY(QDir().mkpath(bin));
    const QString beside = bin + QStringLiteral("/DSET.ini");
    if (!besideText.isEmpty())
        QVERIFY(writeFile(beside, besideText));

    QStringList asked;
    const auto acceptsFiles = [&](const QString &folder) {
        asked.append(folder);
        return besideAcceptsFiles;
    };
    const SettingsLocation location = settingsLocationFor(QFile::encodeName(bin) + "/quorvane", acceptsFiles, user);
    QCOMPARE(asked, QStringList{bin});
    QCOMPARE(location.shownPath, location.path);

    QCOMPARE(loadSettings(location).rad, loadedZoom);
    storeSettings(location, withZoom(7));
    QCOMPARE(readFile(beside), savedBeside);
    QCOMPARE(readFile(user + QStringLiteral("/DSET.ini")), savedForUser);

    // At the next start the user's own file counts, whatever the
    // administrator's says now.
    if (!besideAcceptsFiles)
        QVERIFY(writeFile(beside, "[Set]\nrad=3\n"));
    QCOMPARE(loadSettings(settingsLocationFor(QFile::encodeName(bin) + "/quorvane", acceptsFiles, user)).rad, 7);
}

// The real question, for a folder that root may not write either: the
// settings go to the user's folder, and saving them there reports nothing.
void TestSettingsPath::installedWhereNotEvenRootMayWrite()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString user = dir.filePath(QStringLiteral("quorvane"));
    const SettingsLocation location = settingsLocationFor("/proc/quorvane", ::folderAcceptsFiles, user);
    QCOMPARE(location.path, user + QStringLiteral("/DSET.ini"));
    QCOMPARE(location.startingPath, QStringLiteral("/proc/DSET.ini"));

    storeSettings(location, withZoom(12));
    QCOMPARE(loadSettings(location).rad, 12);
}

void TestSettingsPath::failedSaveStillReports_data()
{
    QTest::addColumn<bool>("besideAcceptsFiles");
    QTest::newRow("beside the executable") << true;
    QTest::newRow("in the user's folder") << false;
}

// A folder that accepts files but where the save fails all the same (here
// a folder stands where DSET.ini should be) says so, naming the file.
void TestSettingsPath::failedSaveStillReports()
{
    QFETCH(bool, besideAcceptsFiles);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString user = dir.filePath(QStringLiteral("quorvane"));
    const QString blocked = (besideAcceptsFiles ? bin : user) + QStringLiteral("/DSET.ini");
    QVERIFY(QDir().mkpath(blocked));
    const SettingsLocation location =
        settingsLocationFor(QFile::encodeName(bin) + "/quorvane", [&](const QString &) { return besideAcceptsFiles; }, user);

    QString message;
    try {
        storeSettings(location, withZoom(7));
    } catch (const UserError &error) {
        message = error.message();
    }
    QCOMPARE(message, UserError::unableToWrite(blocked).message());
}

QTEST_MAIN(TestSettingsPath)
#include "tst_settingspath.moc"
