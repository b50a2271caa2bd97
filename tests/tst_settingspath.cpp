#include "settingsfile.h"
#include "settingspath.h"
#include "settingsstore.h"
#include "testfiles.h"
#include "usererror.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>

namespace {

bool isRegularFile(const QByteArray &nativePath)
{
    struct stat status = {};
    return ::stat(nativePath.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// Removes a folder and all in it, whatever bytes name them: QTemporaryDir
// leaves behind what has a name that is not valid UTF-8.
void removeTree(const QByteArray &folder)
{
    ::nftw(
        folder.constData(), [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// The names in a folder as the file system holds them: QDir skips names
// that are not valid UTF-8.
QList<QByteArray> namesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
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
    void userFolderByTheXdgRules_data();
    void userFolderByTheXdgRules();
    void savedWhereTheEnvironmentSays_data();
    void savedWhereTheEnvironmentSays();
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

void TestSettingsPath::userFolderByTheXdgRules_data()
{
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("folder");  // empty: none

    QTest::newRow("XDG_CONFIG_HOME") << QByteArray("/etc/xdg-user") << QByteArray("/home/u")
                                     << "/etc/xdg-user/quorvane";
    QTest::newRow("XDG_CONFIG_HOME unset") << QByteArray() << QByteArray("/home/u") << "/home/u/.config/quorvane";
    QTest::newRow("HOME with a final slash") << QByteArray() << QByteArray("/home/u/")
                                             << "/home/u/.config/quorvane";
    // The rules: a relative path is invalid and ignored. Taken, it would
    // put the settings in whatever folder the viewer was started from.
    QTest::newRow("relative XDG_CONFIG_HOME") << QByteArray("cfg") << QByteArray("/home/u")
                                              << "/home/u/.config/quorvane";
    QTest::newRow("XDG_CONFIG_HOME of ./") << QByteArray("./.config") << QByteArray("/home/u")
                                           << "/home/u/.config/quorvane";
    // No home, no folder: not "/" as Qt would take it.
    QTest::newRow("HOME unset") << QByteArray() << QByteArray() << "";
    QTest::newRow("HOME relative") << QByteArray("cfg") << QByteArray("home/u") << "";
    QTest::newRow("XDG_CONFIG_HOME without HOME") << QByteArray("/etc/xdg-user") << QByteArray()
                                                  << "/etc/xdg-user/quorvane";
}

void TestSettingsPath::userFolderByTheXdgRules()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, folder);

    const UserFolder user = userSettingsFolder(xdgConfigHome, home);
    QCOMPARE(user.shownPath, folder);
    QCOMPARE(user.path, folder);
}

void TestSettingsPath::savedWhereTheEnvironmentSays_data()
{
    // "@" is a scratch folder, the current one; "-" an unset variable.
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("savedAt");  // under the scratch folder; empty: nothing saved

    QTest::newRow("absolute XDG_CONFIG_HOME") << QByteArray("@/cfg") << QByteArray("@/home")
                                              << QByteArray("cfg/quorvane/DSET.ini");
    QTest::newRow("relative XDG_CONFIG_HOME") << QByteArray("cfg") << QByteArray("@/home")
                                              << QByteArray("home/.config/quorvane/DSET.ini");
    // 汉字 in GBK: its own bytes, not a folder named with U+FFFD.
    QTest::newRow("XDG_CONFIG_HOME not UTF-8") << QByteArray("@/\xBA\xBA\xD7\xD6") << QByteArray("@/home")
                                               << QByteArray("\xBA\xBA\xD7\xD6/quorvane/DSET.ini");
    QTest::newRow("HOME not UTF-8") << QByteArray("-") << QByteArray("@/\xBA\xBA")
                                    << QByteArray("\xBA\xBA/.config/quorvane/DSET.ini");
    QTest::newRow("HOME unset") << QByteArray("-") << QByteArray("-") << QByteArray();
    QTest::newRow("HOME empty, XDG_CONFIG_HOME relative") << QByteArray("cfg") << QByteArray("") << QByteArray();
}

// An installed viewer (its folder takes no files) saves in the user's
// folder the environment names, and nowhere else: not in the current
// folder, not at the root; with no folder named, the save says why.
void TestSettingsPath::savedWhereTheEnvironmentSays()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, savedAt);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray scratch = QFile::encodeName(dir.path());
    const std::unique_ptr<const QByteArray, void (*)(const QByteArray *)> removal(&scratch, [](const QByteArray *f) {
        removeTree(*f);
    });
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    const bool xdgWasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const bool homeWasSet = qEnvironmentVariableIsSet("HOME");
    const auto set = [&](const char *name, const QByteArray &value) {
        if (value == "-")
            qunsetenv(name);
        else
            qputenv(name, QByteArray(value).replace('@', scratch));
    };
    set("XDG_CONFIG_HOME", xdgConfigHome);
    set("HOME", home);
    const bool rootHadConfig = QFile::exists(QStringLiteral("/.config/quorvane"));

    const SettingsLocation location =
        settingsLocationFor("/proc/quorvane", ::folderAcceptsFiles, [] { return userSettingsFolder(); });
    QString message;
    try {
        storeSettings(location, withZoom(11));
    } catch (const UserError &error) {
        message = error.message();
    }

    xdgWasSet ? qputenv("XDG_CONFIG_HOME", savedXdg) : qunsetenv("XDG_CONFIG_HOME");
    homeWasSet ? qputenv("HOME", savedHome) : qunsetenv("HOME");
    QVERIFY(QDir::setCurrent(previousFolder));

    QCOMPARE(QFile::exists(QStringLiteral("/.config/quorvane")), rootHadConfig);
    if (savedAt.isEmpty()) {
        QCOMPARE(message, UserError::nowhereToSaveSettings(QStringLiteral("/proc/DSET.ini")).message());
        QCOMPARE(namesIn(scratch), QList<QByteArray>());
        return;
    }
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QVERIFY(isRegularFile(scratch + '/' + savedAt));
    QCOMPARE(loadSettings(location).rad, 11);
    // Nothing else was made: no relative folder in the current one.
    QCOMPARE(namesIn(scratch), QList<QByteArray>{savedAt.left(savedAt.indexOf('/'))});
}

QTEST_MAIN(TestSettingsPath)
#include "tst_settingspath.moc"
