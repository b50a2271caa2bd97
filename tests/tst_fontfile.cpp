/*
 * Checks how FontFile opens and reads a font: a read outside the file still returns the full
 * length, filled with zeros, and a new open replaces the one before even when it fails. It also
 * checks that reading leaves the file on disk unchanged. The tests share one temporary directory
 * but create the files they need themselves, so each can run alone or in another order. mkfifo(),
 * stat() and /dev/zero tie the tests to a POSIX system.
 */
#include "fontfile.h"
#include "testfiles.h"
#include "usererror.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The bytes run 1, 2, 3 and so on, so up to 255 of them are all different and none is zero. At 256
// the value wraps to 0.
QByteArray countingBytes(int count)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char(i + 1);
    return bytes;
}

} // namespace

class TestFontFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and data row, not just once for the class.
    void init();
    void readsPastEndAsZero();
    void negativePositionReadsNothing();
    void secondOpenReplacesFirst();
    void failedOpenLeavesNothingOpen_data();
    void failedOpenLeavesNothingOpen();
    void deviceOpensAndReads();
    void neverWritesTheFile();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestFontFile::init()
{
    QVERIFY(m_dir.isValid());
}

void TestFontFile::readsPastEndAsZero()
{
    QVERIFY(writeFile(path("short.bin"), QByteArray("\xFF\xFF\xFF", 3)));
    FontFile font;
    QVERIFY(font.open(path("short.bin")));

    // A record that the file cuts short: the missing bytes are blank.
    QCOMPARE(font.readAt(1, 4), QByteArray("\xFF\xFF\x00\x00", 4));
    // Wholly past the end the result still has the length asked for, not an empty array.
    QCOMPARE(font.readAt(1000, 4), QByteArray(4, '\0'));
    QCOMPARE(font.readAt(1000, 1), QByteArray(1, '\0'));
}

void TestFontFile::negativePositionReadsNothing()
{
    // The file is all 0xFF, so a single byte taken from it would stand out among the expected
    // zeros.
    QVERIFY(writeFile(path("font.bin"), QByteArray(64, '\xFF')));
    FontFile font;
    QVERIFY(font.open(path("font.bin")));

    // Reading first, so that a position left over from it would show.
    QCOMPARE(font.readAt(0, 32), QByteArray(32, '\xFF'));
    QCOMPARE(font.readAt(-32, 32), QByteArray(32, '\0'));
    // Nothing is read from the start either, however far it goes.
    QCOMPARE(font.readAt(-32, 64), QByteArray(64, '\0'));
    // INT_MIN has no positive counterpart in int, so arithmetic that negates the position would
    // overflow here.
    QCOMPARE(font.readAt(INT_MIN, 1), QByteArray(1, '\0'));
}

void TestFontFile::secondOpenReplacesFirst()
{
    QVERIFY(writeFile(path("first.bin"), QByteArray(8, '\x11')));
    QVERIFY(writeFile(path("second.bin"), QByteArray(8, '\x22')));
    FontFile font;
    QVERIFY(font.open(path("first.bin")));
    QVERIFY(font.open(path("second.bin")));
    QCOMPARE(font.path(), path("second.bin"));
    QCOMPARE(font.readAt(0, 1), QByteArray(1, '\x22'));
}

void TestFontFile::failedOpenLeavesNothingOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.bin" << "No such file or directory";
    QTest::newRow("directory") << "folder" << "it is a directory";
    // Opening a pipe for reading normally blocks until a writer appears, so the pipe has to be
    // recognized without waiting on it.
    QTest::newRow("named pipe without writer") << "pipe" << "it is a named pipe, not a file";
    QTest::newRow("empty name") << "" << "no file name given";
}

void TestFontFile::failedOpenLeavesNothingOpen()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_dir.path()).mkpath("folder"));
    // The directory outlives the data rows: the first row creates the pipe and later ones get
    // EEXIST, which is accepted. errno is read only when mkfifo() has failed.
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600) == 0 || errno == EEXIST, true);
    QVERIFY(writeFile(path("good.bin"), QByteArray(8, '\x33')));

    FontFile font;
    QVERIFY(font.open(path("good.bin")));
    // path() would turn the empty name into the directory itself, and the row would then test the
    // wrong reason.
    const QString target = name.isEmpty() ? QString() : path(name);
    QVERIFY(!font.open(target));  // must return, not wait for a writer
    QVERIFY(!font.isOpen());
    QCOMPARE(font.errorString(), UserError::cannotOpenFontFile(target, reason).message());

    // Reads after a failed open deliver nothing; they do not reach the old file.
    QCOMPARE(font.readAt(0, 1), QByteArray(1, '\0'));
}

// Refusing directories and pipes must not extend to other special files. Opening is the telling
// step, because zeros are also what a read past the end returns.
void TestFontFile::deviceOpensAndReads()
{
    FontFile font;
    QVERIFY2(font.open("/dev/zero"), qPrintable(font.errorString()));
    QCOMPARE(font.readAt(1 << 20, 32), QByteArray(32, '\0'));
}

void TestFontFile::neverWritesTheFile()
{
    const QByteArray content = countingBytes(40);
    QVERIFY(writeFile(path("font.bin"), content));
    struct stat before = {};
    // Taken after the file is written, so its time stamp is the one that must survive.
    QCOMPARE(::stat(QFile::encodeName(path("font.bin")).constData(), &before), 0);
    {
        // The block destroys the FontFile before the file is examined, so anything done on closing
        // is covered too.
        FontFile font;
        QVERIFY(font.open(path("font.bin")));
        // Of the 64 bytes asked for, 32 lie in the file and 32 beyond its end, so the filling with
        // zeros must not lengthen the file.
        font.readAt(8, 64);
    }
    QFile file(path("font.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(path("font.bin")).constData(), &after), 0);
    // Writing back identical bytes would pass the content check but change the modification time,
    // so that is compared down to the nanosecond.
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

// These tests need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestFontFile)
#include "tst_fontfile.moc"
