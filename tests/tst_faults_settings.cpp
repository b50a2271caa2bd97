// Hostile settings files: what is at the settings path is not a file that
// can be read or written, or a save is killed halfway. Missing, empty,
// garbage, oversized and duplicated content, a directory at the path and a
// write that fails partway are covered case by case in tst_settings.

#include "settingsdescription.h"
#include "settingsfile.h"
#include "usererror.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What is made at the settings path <dir>/conf/DSET.ini.
enum class Place {
    NamedPipe,       // a pipe that no program writes to
    LinkToDevZero,   // a symbolic link to /dev/zero, endless zero bytes
    LinkLoop,        // a symbolic link to itself
    DanglingLink,    // a symbolic link to nothing
    FolderIsAFile,   // "conf" is a regular file
    FolderMissing,   // there is no "conf"
};

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool make(Place place, const QString &folder, const QString &path)
{
    if (place == Place::FolderMissing)
        return true;
    if (place == Place::FolderIsAFile) {
        QFile file(folder);
        return file.open(QIODevice::WriteOnly) && file.write("[Set]\nrad=9\n") == 12;
    }
    if (!QDir().mkpath(folder))
        return false;
    switch (place) {
    case Place::NamedPipe:
        return ::mkfifo(native(path).constData(), 0600) == 0;
    case Place::LinkToDevZero:
        return ::symlink("/dev/zero", native(path).constData()) == 0;
    case Place::LinkLoop:
        return ::symlink("DSET.ini", native(path).constData()) == 0;
    case Place::DanglingLink:
        return ::symlink("nothing.ini", native(path).constData()) == 0;
    default:
        return false;
    }
}

// A description of what is at path and, for a regular file, its bytes.
QString stateOf(const QString &path)
{
    struct stat status = {};
    if (::lstat(native(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("named pipe");
    if (S_ISLNK(status.st_mode)) {
        char target[256] = {};
        const ssize_t length = ::readlink(native(path).constData(), target, sizeof(target) - 1);
        return QStringLiteral("link to ") + QString::fromLocal8Bit(target, int(qMax<ssize_t>(length, 0)));
    }
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("directory");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable file");
    return QStringLiteral("file: ") + QString::fromLatin1(file.readAll().toPercentEncoding("=\n"));
}

// Runs work on its own thread and waits for it at most five seconds.
// When it does not return in time, unblock() is given a chance to set it
// free (so that the test can end) and the result is false.
bool returnsInTime(const std::function<void()> &work, const std::function<void()> &unblock)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        thread.join();
        done.get();  // rethrows what work threw
        return true;
    }
    unblock();
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        thread.join();
    else
        thread.detach();  // stuck for good; the test fails regardless
    return false;
}

// Lets a reader that waits in open() for a writer go on.
void writeEndOpenAndClose(const QString &pipe)
{
    const int fd = ::open(native(pipe).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Kills a child process and waits for it, at the latest when it goes out
// of scope.
struct ChildKiller
{
    pid_t pid;

    // True when the child was still running.
    bool kill()
    {
        ::kill(pid, SIGKILL);
        int status = 0;
        const bool killed = ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status);
        pid = -1;
        return killed;
    }

    ~ChildKiller()
    {
        if (pid > 0)
            kill();
    }
};

QByteArray canonicalFile(const Settings &s)
{
    return QStringLiteral("[Set]\nwidth=%1\nheight=%2\nrad=%3\nHW=%4\nBM=%5\n")
        .arg(s.width).arg(s.height).arg(s.rad).arg(s.hw ? 1 : 0).arg(s.bm).toUtf8();
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TestFaultsSettings : public QObject
{
    Q_OBJECT

private slots:
    void hostileSettingsPath_data();
    void hostileSettingsPath();
    void killedSaveLeavesAWholeFile();
    void twoProgramsSavingAtOnceLeaveOneWholeSave();
};

void TestFaultsSettings::hostileSettingsPath_data()
{
    QTest::addColumn<Place>("place");
    // Expected: loading gives the defaults at once and changes nothing;
    // saving fails with "Unable to write to <path>" and leaves the path as
    // it was. Saving is not tried through a dangling link, where it creates
    // the file linked to, nor through the link to /dev/zero, which a save
    // that went wrong would replace.
    QTest::addColumn<bool>("trySave");

    QTest::newRow("named pipe with no writer") << Place::NamedPipe << true;
    QTest::newRow("link to /dev/zero") << Place::LinkToDevZero << false;
    QTest::newRow("link to itself") << Place::LinkLoop << true;
    QTest::newRow("dangling link") << Place::DanglingLink << false;
    QTest::newRow("folder is a file") << Place::FolderIsAFile << true;
    QTest::newRow("folder missing") << Place::FolderMissing << true;
}

void TestFaultsSettings::hostileSettingsPath()
{
    QFETCH(Place, place);
    QFETCH(bool, trySave);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("conf");
    const QString path = folder + QStringLiteral("/DSET.ini");
    QVERIFY(make(place, folder, path));
    const QString before = stateOf(path);
    const QString folderBefore = stateOf(folder);
    const auto unblock = [&] { writeEndOpenAndClose(path); };

    Settings loaded;
    loaded.rad = -1;
    QVERIFY2(returnsInTime([&] { loaded = readSettings(path); }, unblock), "loading did not return");
    QCOMPARE(describe(loaded), describe(Settings()));
    QCOMPARE(stateOf(path), before);

    if (!trySave)
        return;
    Settings values;
    values.rad = 9;
    QString message;
    QVERIFY2(returnsInTime([&] {
                 try {
                     saveSettings(path, values);
                 } catch (const UserError &error) {
                     message = error.message();
                 }
             }, unblock),
             "saving did not return");
    QCOMPARE(message, UserError::unableToWrite(path).message());
    QCOMPARE(stateOf(path), before);
    QCOMPARE(stateOf(folder), folderBefore);
}

void TestFaultsSettings::killedSaveLeavesAWholeFile()
{
    // A child process saves two sets of values in turn until it is killed,
    // at a different moment each round. Whenever that is, the file must be
    // complete and hold one whole save: a save replaces the file once with
    // all five keys, so the values of the two sets never mix.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");
    Settings first;
    first.width = 1;
    first.height = 2;
    first.rad = 3;
    first.hw = false;
    first.bm = 4;
    Settings second;
    second.width = 123456;
    second.height = -7654321;
    second.rad = 99999;
    second.hw = true;
    second.bm = -1;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(canonicalFile(first)) > 0);
    }

    QByteArray last = canonicalFile(first);
    for (int round = 0; round < 24; ++round) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                try {
                    saveSettings(path, i % 2 ? first : second);
                } catch (...) {
                    ::_exit(2);
                }
            }
        }
        ChildKiller killer{child};

        // Once the child has stored something, it goes on a little longer
        // each round, so that the kills land at different points of a save.
        QElapsedTimer waiting;
        waiting.start();
        while (fileContent(path) == last) {
            QVERIFY2(waiting.elapsed() < 10000, "the saving process stored nothing in 10 s");
            ::usleep(100);
        }
        ::usleep(useconds_t(round * 300));
        QVERIFY2(killer.kill(), "the saving process ended before it was killed");

        const Settings s = readSettings(path);
        QVERIFY(s.width == first.width || s.width == second.width);
        QVERIFY(s.height == first.height || s.height == second.height);
        QVERIFY(s.rad == first.rad || s.rad == second.rad);
        QVERIFY(s.bm == first.bm || s.bm == second.bm);
        last = fileContent(path);
        QCOMPARE(last, canonicalFile(s));
        QVERIFY2(last == canonicalFile(first) || last == canonicalFile(second), last.constData());
    }

    // Temporary files that the killed saves left do not get in the way.
    saveSettings(path, first);
    QCOMPARE(describe(readSettings(path)), describe(first));
}

void TestFaultsSettings::twoProgramsSavingAtOnceLeaveOneWholeSave()
{
    // Two copies of the program save different values at the same time,
    // over and over, while a third reads. What it reads, and what is left,
    // is always the whole save of one of them, never width from one and
    // height from the other.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("DSET.ini");
    // width, height, rad, HW, BM
    const std::array<Settings, 2> sets = {Settings{1, 2, 3, false, 4}, Settings{123456, -7654321, 99999, true, -1}};
    QVERIFY(QFile(path).open(QIODevice::WriteOnly));  // an empty file to start from

    std::array<ChildKiller, 2> children = {ChildKiller{-1}, ChildKiller{-1}};
    for (size_t i = 0; i < sets.size(); ++i) {
        children[i].pid = ::fork();
        QVERIFY(children[i].pid >= 0);
        if (children[i].pid == 0) {
            for (int round = 0; round < 300; ++round) {
                try {
                    saveSettings(path, sets[i]);
                } catch (...) {
                    ::_exit(2);
                }
            }
            ::_exit(0);
        }
    }

    const auto isOneWholeSave = [&](const QByteArray &content) {
        return content == canonicalFile(sets[0]) || content == canonicalFile(sets[1]);
    };
    int reads = 0;
    for (ChildKiller &child : children) {
        int status = 0;
        while (::waitpid(child.pid, &status, WNOHANG) == 0) {
            const QByteArray content = fileContent(path);
            if (!content.isEmpty()) {
                QVERIFY2(isOneWholeSave(content), content.constData());
                ++reads;
            }
        }
        child.pid = -1;
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    QVERIFY(isOneWholeSave(fileContent(path)));
    QVERIFY2(reads > 0, "the reader saw no save");
}

QTEST_GUILESS_MAIN(TestFaultsSettings)
#include "tst_faults_settings.moc"
