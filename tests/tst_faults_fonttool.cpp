// Faults of quorvane-font's outputs: what must never be replaced, and
// writes that fail part way. Each row runs the real program.

#include "fonttool.h"
#include "safeoutput.h"
#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kOldOutput = "the old output, which must survive\n";
const QByteArray kGlyph = "554A:0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20\n";

bool isFifo(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

} // namespace

class TestFaultsFontTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesOutput_data();
    void refusesOutput();
    void devicesAreNeverOutputs();
    void failedWriteKeepsOldOutput_data();
    void failedWriteKeepsOldOutput();
    void cleanupTestCase();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
    QString m_mounted;  // a small tmpfs, when root may mount one
};

void TestFaultsFontTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeFile(path("in.hex"), kGlyph));
    QVERIFY(writeFile(path("in.json"), kGlyph));
    QCOMPARE(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    QVERIFY(QFile::link(path("fifo"), path("link-to-fifo")));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("directory")));
    QCOMPARE(::link(QFile::encodeName(path("in.hex")).constData(),
                    QFile::encodeName(path("hardlink.hex")).constData()), 0);
    QVERIFY(QFile::link(path("in.hex"), path("symlink.hex")));
}

void TestFaultsFontTool::refusesOutput_data()
{
    QTest::addColumn<QStringList>("arguments");  // @: the test's directory
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");

    const QStringList build{"build", "-e", "GB2312", "-u", "@/in.hex", "-o"};
    QTest::newRow("build to a named pipe") << build + QStringList{"@/fifo"} << "@/fifo" << "not a regular file";
    QTest::newRow("build to a link to a named pipe")
        << build + QStringList{"@/link-to-fifo"} << "@/link-to-fifo" << "not a regular file";
    QTest::newRow("build to a directory") << build + QStringList{"@/directory"} << "@/directory" << "not a regular file";
    QTest::newRow("build over its input") << build + QStringList{"@/in.hex"} << "@/in.hex" << "same file as the input";
    QTest::newRow("build over a hard link to its input")
        << build + QStringList{"@/hardlink.hex"} << "@/hardlink.hex" << "same file as the input";
    QTest::newRow("build over a symbolic link to its input")
        << build + QStringList{"@/symlink.hex"} << "@/symlink.hex" << "same file as the input";
    QTest::newRow("build with its manifest over its input")
        << QStringList{"build", "-e", "GB2312", "-u", "@/in.json", "-o", "@/in", "--manifest"}
        << "@/in.json" << "same file as the input";
}

// Refused with exit code 1 and one line naming the output; the input and
// whatever the output named stay as they were.
void TestFaultsFontTool::refusesOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QString, message);
    output = inDirectory({output}, m_dir.path()).constFirst();
    const bool wasFifo = isFifo(output);
    const QString linkTarget = QFileInfo(output).symLinkTarget();

    const ToolRun run = runFontTool(inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(err.startsWith(QStringLiteral("quorvane-font: cannot write ")), qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 1);

    QCOMPARE(readFile(path("in.hex")), kGlyph);
    QCOMPARE(isFifo(output), wasFifo);
    QCOMPARE(QFileInfo(output).symLinkTarget(), linkTarget);
    QVERIFY(QFileInfo(path("directory")).isDir());
    QCOMPARE(readFile(path("in.json")), kGlyph);
    QVERIFY(!QFile::exists(path("in")));  // nothing written when the manifest is refused
}

// Devices are refused before anything is opened for writing (checked
// without writing, so that a fault here cannot harm /dev/null).
void TestFaultsFontTool::devicesAreNeverOutputs()
{
    QVERIFY(checkOutputPath(QStringLiteral("/dev/null"), {}).contains(QStringLiteral("not a regular file")));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), path("link-to-null")));
    QVERIFY(checkOutputPath(path("link-to-null"), {}).contains(QStringLiteral("not a regular file")));
    QVERIFY(checkOutputPath(path("new.bin"), {path("in.hex")}).isEmpty());
    QVERIFY(QFile::link(path("nowhere.bin"), path("dangling")));
    QVERIFY(checkOutputPath(path("dangling"), {}).isEmpty());
}

void TestFaultsFontTool::failedWriteKeepsOldOutput_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << "tmpfs" << "No space left on device";
    QTest::newRow("file size limit") << "rlimit" << "File too large";
}

// A GBK font (766,080 bytes) into a 64 KiB file system or under a 64 KiB
// file size limit: the system's reason, the old output intact, no
// temporary file left beside it.
void TestFaultsFontTool::failedWriteKeepsOldOutput()
{
    QFETCH(QString, limit);
    QFETCH(QString, reason);

    QString directory = m_dir.filePath(QStringLiteral("limited"));
    std::function<void()> beforeExec;
    if (limit == QLatin1String("tmpfs")) {
        QVERIFY(QDir().mkpath(directory));
        if (::mount("tmpfs", QFile::encodeName(directory).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small tmpfs was refused (not root?)");
        m_mounted = directory;
    } else {
        directory = m_dir.path();
        beforeExec = [] {
            const rlimit small{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &small);
            std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed program
        };
    }
    const QString output = QDir(directory).filePath(QStringLiteral("gbk.bin"));
    QVERIFY(writeFile(output, kOldOutput));
    const QStringList before = QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    const ToolRun run = runFontTool({"build", "-e", "GBK", "-u", path("in.hex"), "-o", output}, {}, beforeExec);
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromLocal8Bit(run.err);
    QCOMPARE(err, QStringLiteral("quorvane-font: cannot write %1: %2\n").arg(output, reason));
    QCOMPARE(readFile(output), kOldOutput);
    QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);

    if (!m_mounted.isEmpty()) {
        QCOMPARE(::umount(QFile::encodeName(m_mounted).constData()), 0);
        m_mounted.clear();
    }
}

void TestFaultsFontTool::cleanupTestCase()
{
    if (!m_mounted.isEmpty())
        ::umount(QFile::encodeName(m_mounted).constData());
}

QTEST_GUILESS_MAIN(TestFaultsFontTool)
#include "tst_faults_fonttool.moc"
