#include "settingsfile.h"
#include "settingspath.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

bool isRegularFile(const QByteArray &nativePath)
{
    struct stat status = {};
    return ::stat(nativePath.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

class TestSettingsPath : public QObject
{
    Q_OBJECT

private slots:
    void besideTheExecutable_data();
    void besideTheExecutable();
    void folderThatCannotBeNamed();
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

QTEST_MAIN(TestSettingsPath)
#include "tst_settingspath.moc"
