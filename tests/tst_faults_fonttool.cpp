// Faults of quorvane-font: outputs that must never be replaced, writes
// that fail part way, and inputs made to hurt it (huge sparse files,
// devices, named pipes, endless lines, files FreeType cannot read). Each
// row runs the real program.

#include "fonttool.h"
#include "commands/safeoutput.h"
#include "testfiles.h"
#include "toolerrorof.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a command may take, whatever the size of its input: a gigabyte of
// address space (the program and Qt need a few tens of megabytes).
constexpr rlim_t kAddressSpace = rlim_t(1) << 30;

const QByteArray kOldOutput = "the old output, which must survive\n";
const QByteArray kGlyph = "554A:0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20\n";

bool isFifo(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Runs quorvane-font within a gigabyte of memory (the program and Qt need
// a few tens of megabytes).
ToolRun runBounded(const QStringList &arguments)
{
    return runFontToolBounded(arguments, int(kAddressSpace >> 20));
}

// A file of `size` bytes that takes no room on disk: all blank records.
bool makeSparse(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// Runs quorvane-font in `directory` with arguments of any bytes: QProcess
// would pass its text arguments as UTF-8, so the shell's printf makes
// each one from octal escapes.
ToolRun runWithByteArguments(const QList<QByteArray> &arguments, const QString &directory)
{
    QByteArray script = "exec \"$0\"";
    for (const QByteArray &argument : arguments) {
        script += " \"$(printf '";
        for (char byte : argument)
            script += '\\' + QByteArray::number(quint8(byte), 8).rightJustified(3, '0');
        script += "')\"";
    }
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                         QStringLiteral(QUORVANE_FONT_TOOL)});
    return finishedRun(process);
}

// The names in `directory` as the system's bytes, sorted.
QList<QByteArray> nativeNames(const QString &directory)
{
    QList<QByteArray> names;
    DIR *listing = ::opendir(QFile::encodeName(directory).constData());
    for (const dirent *entry; listing && (entry = ::readdir(listing));) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    }
    if (listing)
        ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

// Two GBK names that read as the same text when their bytes are taken for
// UTF-8 (each byte a replacement character): 字 and 鬃.
const QByteArray kGbkFont = "\xD7\xD6.bin";
const QByteArray kGbkOther = "\xD7\xD7.bin";

} // namespace

class TestFaultsFontTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesOutput_data();
    void refusesOutput();
    void outputsNeverReplaceInputs_data();
    void outputsNeverReplaceInputs();
    void devicesAreNeverOutputs();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
    void failedWriteKeepsOldOutput_data();
    void failedWriteKeepsOldOutput();
    void failedManifestReplacesNothing();
    void memoryFollowsTheRecordsUsed_data();
    void memoryFollowsTheRecordsUsed();
    void refusesHostileInput_data();
    void refusesHostileInput();
    void cArrayCompiles_data();
    void cArrayCompiles();
    void convertDropsRecordsPastTheLastCode();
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
    QVERIFY(makeSparse(path("5gib.bin"), qint64(5) << 30));
    QVERIFY(makeSparse(path("512mib.bin"), qint64(512) << 20));
    QVERIFY(writeFile(path("notafont.ttf"), QByteArray(4096, 'x')));
    QVERIFY(writeFile(path("longline.hex"), kGlyph + QByteArray(1 << 20, '0')));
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

void TestFaultsFontTool::outputsNeverReplaceInputs_data()
{
    // @: a directory of the row's own, holding in.hex, gb.bin (a GB2312
    // 16 x 16 font) and its manifest gb.bin.json, the character list ui.txt, and ui.bin.index and
    // ui.bin.json, two more character lists named as outputs would be.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("linkKind");  // "symbolic", "hard" or none
    QTest::addColumn<QString>("linkName");  // made a link to `input`
    QTest::addColumn<QString>("output");    // the output refused
    QTest::addColumn<QString>("input");     // the input it is

    const QStringList build{"build", "-e", "GB2312", "-u", "@/in.hex"};
    const QStringList convert{"convert", "-i", "@/gb.bin", "-e", "GB2312"};
    for (const auto &[command, arguments] : {std::pair{"build", build}, std::pair{"convert", convert}}) {
        const auto row = [&](const char *what) -> QTestData & { return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(command, what))); };
        row("the font over the character list") << arguments + QStringList{"--chars-from", "@/ui.txt", "-o", "@/ui.txt"}
                                                << "" << "" << "@/ui.txt" << "@/ui.txt";
        row("the font over a symbolic link to the character list")
            << arguments + QStringList{"--chars-from", "@/ui.txt", "-o", "@/link"} << "symbolic" << "@/link" << "@/link"
            << "@/ui.txt";
        row("the font over a hard link to the character list")
            << arguments + QStringList{"--chars-from", "@/ui.txt", "-o", "@/link"} << "hard" << "@/link" << "@/link"
            << "@/ui.txt";
        row("the index over the character list")
            << arguments + QStringList{"--chars-from", "@/ui.bin.index", "-o", "@/ui.bin"} << "" << ""
            << "@/ui.bin.index" << "@/ui.bin.index";
        row("the index over a symbolic link to the character list")
            << arguments + QStringList{"--chars-from", "@/ui.txt", "-o", "@/out"} << "symbolic" << "@/out.index"
            << "@/out.index" << "@/ui.txt";
    }
    QTest::newRow("build, the manifest over the character list")
        << build + QStringList{"--chars-from", "@/ui.bin.json", "--manifest", "-o", "@/ui.bin"} << "" << ""
        << "@/ui.bin.json" << "@/ui.bin.json";
    QTest::newRow("build, the manifest over a hard link to the font")
        << build + QStringList{"--manifest", "-o", "@/out"} << "hard" << "@/out.json" << "@/out.json" << "@/in.hex";
    QTest::newRow("convert, the index over a hard link to the font")
        << convert + QStringList{"--chars", "啊", "-o", "@/out"} << "hard" << "@/out.index" << "@/out.index" << "@/gb.bin";
    QTest::newRow("convert, the font over a symbolic link to the font")
        << convert + QStringList{"-o", "@/link"} << "symbolic" << "@/link" << "@/link" << "@/gb.bin";
    // patch replaces the font it patches in place, and nothing else: given
    // --output, the font and its manifest are inputs like its sources.
    const QStringList patch{"patch", "@/gb.bin", "-e", "GB2312", "--code", "B0A1"};
    QTest::newRow("patch, the font over the PNG")
        << patch + QStringList{"--png", "@/ui.txt", "-o", "@/ui.txt"} << "" << "" << "@/ui.txt" << "@/ui.txt";
    QTest::newRow("patch, the font over a hard link to the font patched")
        << patch + QStringList{"--png", "@/ui.txt", "-o", "@/link"} << "hard" << "@/link" << "@/link" << "@/gb.bin";
    QTest::newRow("patch, the font over a symbolic link to the source font")
        << patch + QStringList{"--from", "@/in.hex", "-o", "@/link"} << "symbolic" << "@/link" << "@/link" << "@/in.hex";
    QTest::newRow("patch in place, the font being its source")
        << patch + QStringList{"--from", "@/gb.bin:16x16"} << "" << "" << "@/gb.bin" << "@/gb.bin";
    QTest::newRow("patch, the manifest over a hard link to the font's manifest")
        << patch + QStringList{"--from", "@/in.hex", "-o", "@/out"} << "hard" << "@/out.json" << "@/out.json" << "@/gb.bin.json";
}

// Every file a command reads is an input and every file it writes an
// output, compared by what they are, not by their names: an output that
// is an input is refused with one line, and nothing is touched.
void TestFaultsFontTool::outputsNeverReplaceInputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, linkKind);
    QFETCH(QString, linkName);
    QFETCH(QString, output);
    QFETCH(QString, input);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto at = [&](const QString &name) { return inDirectory({name}, dir.path()).constFirst(); };
    QVERIFY(writeFile(at("@/in.hex"), kGlyph));
    QVERIFY(writeFile(at("@/gb.bin"), QByteArray(87 * 94 * 32, '\x5A')));
    QVERIFY(writeFile(at("@/gb.bin.json"), "{ \"output\": {} }\n"));
    for (const char *list : {"@/ui.txt", "@/ui.bin.index", "@/ui.bin.json"})
        QVERIFY(writeFile(at(QLatin1String(list)), "啊\n"));
    if (linkKind == QLatin1String("symbolic"))
        QVERIFY(QFile::link(at(input), at(linkName)));
    else if (linkKind == QLatin1String("hard"))
        QCOMPARE(::link(QFile::encodeName(at(input)).constData(), QFile::encodeName(at(linkName)).constData()), 0);
    QMap<QString, QByteArray> before;
    for (const QFileInfo &file : QDir(dir.path()).entryInfoList(QDir::Files | QDir::System))
        before.insert(file.fileName(), readFile(file.filePath()));

    const ToolRun run = runFontTool(inDirectory(arguments, dir.path()));
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("quorvane-font: cannot write %1: it is the same file as the input %2\n")
                                             .arg(at(output), at(input)));
    QCOMPARE(run.exitCode, 1);
    QMap<QString, QByteArray> after;
    for (const QFileInfo &file : QDir(dir.path()).entryInfoList(QDir::Files | QDir::System))
        after.insert(file.fileName(), readFile(file.filePath()));
    QCOMPARE(after, before);
}

void TestFaultsFontTool::namesThatAreNotUtf8_data()
{
    // Run in a directory holding the font kGbkFont (GB2312, 16 x 16) and
    // the .hex font "\xD7\xD6.hex".
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QList<QByteArray>>("written");  // files the run must make, under these very bytes
    QTest::addColumn<QByteArray>("error");           // stderr exactly; empty: exit 0

    const QByteArray gbkHex = "\xD7\xD6.hex";
    QTest::newRow("show") << QList<QByteArray>{"show", "-f", kGbkFont, "-e", "GB2312", "--code", "B0A1"}
                          << QList<QByteArray>{} << QByteArray();
    QTest::newRow("convert") << QList<QByteArray>{"convert", "-i", kGbkFont, "-e", "GB2312", "-o", kGbkOther}
                             << QList<QByteArray>{kGbkOther} << QByteArray();
    QTest::newRow("sheet") << QList<QByteArray>{"sheet", "-f", kGbkFont, "-e", "GB2312", "--lead", "B0", "-o", "\xB1\xED.png"}
                           << QList<QByteArray>{"\xB1\xED.png"} << QByteArray();
    QTest::newRow("probe") << QList<QByteArray>{"probe", kGbkFont} << QList<QByteArray>{} << QByteArray();
    QTest::newRow("build with an index and a manifest")
        << QList<QByteArray>{"build", "-u", gbkHex, "-e", "GB2312", "--chars", "啊", "--manifest", "-o", kGbkOther}
        << QList<QByteArray>{kGbkOther, kGbkOther + ".index", kGbkOther + ".json"} << QByteArray();
    // The name in the message is the one given, byte for byte.
    QTest::newRow("a missing file") << QList<QByteArray>{"show", "-f", "\xD7\xD8.bin", "--record", "0"}
                                    << QList<QByteArray>{}
                                    << QByteArray("quorvane-font: cannot read \xD7\xD8.bin: No such file or directory\n");
    QTest::newRow("an output over its input")
        << QList<QByteArray>{"convert", "-i", kGbkFont, "-o", kGbkFont} << QList<QByteArray>{}
        << "quorvane-font: cannot write " + kGbkFont + ": it is the same file as the input " + kGbkFont + "\n";
}

// File names are the file system's bytes, whatever the locale (the tests
// run under C.UTF-8): a GBK name is found and written as it is, not as
// another name its bytes read as in UTF-8.
void TestFaultsFontTool::namesThatAreNotUtf8()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QList<QByteArray>, written);
    QFETCH(QByteArray, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray native = QFile::encodeName(dir.path()) + '/';
    QByteArray font(87 * 94 * 32, '\0');
    font.replace(1410 * 32, 32, QByteArray(32, '\x3C'));  // 啊, B0A1
    QFile file;
    const int fd = ::open((native + kGbkFont).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(file.write(font), font.size());
    file.close();
    const int hex = ::open((native + "\xD7\xD6.hex").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(hex >= 0 && file.open(hex, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(file.write(kGlyph), kGlyph.size());
    file.close();

    const ToolRun run = runWithByteArguments(arguments, dir.path());
    QCOMPARE(run.err, error);
    QCOMPARE(run.exitCode, error.isEmpty() ? 0 : 1);
    // Exactly the files asked for, under their own bytes: none under a
    // name the bytes would read as in UTF-8, no temporary file left.
    QList<QByteArray> expected = QList<QByteArray>{kGbkFont, "\xD7\xD6.hex"} + written;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(nativeNames(dir.path()), expected);
    QFile input;
    const int in = ::open((native + kGbkFont).constData(), O_RDONLY);
    QVERIFY(in >= 0 && input.open(in, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(input.readAll(), font);
}

// Devices are refused before anything is opened for writing (checked
// without writing, so that a fault here cannot harm /dev/null).
void TestFaultsFontTool::devicesAreNeverOutputs()
{
    const auto refusal = [](const QString &output, const QStringList &inputs) {
        return toolErrorOf([&] { checkOutputPath(output, inputs); });
    };
    QVERIFY(refusal(QStringLiteral("/dev/null"), {}).contains(QStringLiteral("not a regular file")));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), path("link-to-null")));
    QVERIFY(refusal(path("link-to-null"), {}).contains(QStringLiteral("not a regular file")));
    QVERIFY(refusal(path("new.bin"), {path("in.hex")}).isEmpty());
    QVERIFY(QFile::link(path("nowhere.bin"), path("dangling")));
    QVERIFY(refusal(path("dangling"), {}).isEmpty());
}

void TestFaultsFontTool::failedWriteKeepsOldOutput_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("command");
    for (const char *command : {"build", "patch"}) {
        QTest::addRow("%s, full disk", command) << "tmpfs" << "No space left on device" << command;
        QTest::addRow("%s, file size limit", command) << "rlimit" << "File too large" << command;
    }
}

// A GBK font (766,080 bytes) into a 64 KiB file system or under a 64 KiB
// file size limit, or a font patched in place that fills more than half
// the file system (its copy has no room beside it) or is larger than the
// limit: the system's reason, the old font intact, no temporary file
// left beside it.
void TestFaultsFontTool::failedWriteKeepsOldOutput()
{
    QFETCH(QString, limit);
    QFETCH(QString, reason);
    QFETCH(QString, command);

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
    const bool patch = command == QLatin1String("patch");
    const QByteArray old = patch ? patternedRecords(limit == QLatin1String("tmpfs") ? 1280 : 3072, 32) : kOldOutput;
    QVERIFY(writeFile(output, old));
    const QStringList before = QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    const QStringList arguments = patch ? QStringList{"patch", output, "--record", "3", "--hex", kGlyph.trimmed()}
                                        : QStringList{"build", "-e", "GBK", "-u", path("in.hex"), "-o", output};
    const ToolRun run = runFontTool(arguments, {}, beforeExec);
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromLocal8Bit(run.err);
    QCOMPARE(err, QStringLiteral("quorvane-font: cannot write %1: %2\n").arg(output, reason));
    QCOMPARE(readFile(output), old);
    QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);

    if (!m_mounted.isEmpty()) {
        QCOMPARE(::umount(QFile::encodeName(m_mounted).constData()), 0);
        m_mounted.clear();
    }
}

// The manifest fails to be written after the font is complete, on a disk
// that a second name of the old font keeps full: neither the font nor its
// manifest is replaced, so the pair beside each other still agrees.
void TestFaultsFontTool::failedManifestReplacesNothing()
{
    const QString directory = m_dir.filePath(QStringLiteral("pair"));
    QVERIFY(QDir().mkpath(directory));
    // 18 pages: the old pair (2), the new 8 x 8 GB2312 font (65,424 bytes,
    // 16 pages) and no room left for the new manifest's page.
    if (::mount("tmpfs", QFile::encodeName(directory).constData(), "tmpfs", 0, "size=72k") != 0)
        QSKIP("mounting a small tmpfs was refused (not root?)");
    m_mounted = directory;
    const QString font = QDir(directory).filePath(QStringLiteral("gb.bin"));
    const QString manifest = font + QStringLiteral(".json");
    QVERIFY(writeFile(font, kOldOutput));
    QVERIFY(writeFile(manifest, "{ \"the old manifest\": 1 }\n"));
    QCOMPARE(::link(QFile::encodeName(font).constData(),
                    QFile::encodeName(QDir(directory).filePath(QStringLiteral("kept.bin"))).constData()), 0);
    const QStringList before = QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    const ToolRun run = runFontTool({"build", "-e", "GB2312", "-u", path("in.hex"), "--width", "8", "--height", "8",
                                     "-o", font, "--manifest"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromLocal8Bit(run.err),
             QStringLiteral("quorvane-font: cannot write %1: No space left on device\n").arg(manifest));
    QCOMPARE(readFile(font), kOldOutput);
    QCOMPARE(readFile(manifest), QByteArray("{ \"the old manifest\": 1 }\n"));
    QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);

    QCOMPARE(::umount(QFile::encodeName(m_mounted).constData()), 0);
    m_mounted.clear();
}

void TestFaultsFontTool::memoryFollowsTheRecordsUsed_data()
{
    QTest::addColumn<QStringList>("arguments");  // @: the test's directory
    QTest::addColumn<QString>("printed");

    // 5 GiB of 32-byte records: 167,772,160 of them.
    QTest::newRow("show the first record of a 5 GiB file")
        << QStringList{"show", "-f", "@/5gib.bin", "--record", "0", "--ascii"} << "record 0  offset 0";
    QTest::newRow("show the last record of a 5 GiB file")
        << QStringList{"show", "-f", "@/5gib.bin", "--record", "167772159", "--ascii"}
        << "record 167772159  offset 5368709088";
    QTest::newRow("convert one record of a 5 GiB file")
        << QStringList{"convert", "-i", "@/5gib.bin", "--count", "1", "--to-scan", "columns", "-o", "@/one.bin"}
        << "1 records of 32 bytes";
    QTest::newRow("convert the tail of a 5 GiB file by code")
        << QStringList{"convert", "-i", "@/5gib.bin", "-e", "GB2312", "--to-encoding", "BIG5",
                       "--from", "167772000", "-o", "@/tail.bin"}
        << "13973 records of 32 bytes";
    QTest::newRow("sheet of one lead byte of a 5 GiB file")
        << QStringList{"sheet", "-f", "@/5gib.bin", "-e", "GB2312", "--lead", "B0", "-o", "@/b0.png"} << "94 glyphs";
}

// A command that uses a few records of a huge file reads only those:
// under a gigabyte of address space it does its work.
void TestFaultsFontTool::memoryFollowsTheRecordsUsed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    const ToolRun run = runBounded(inDirectory(arguments, m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY2(QString::fromUtf8(run.out).contains(printed), run.out.constData());
    QVERIFY(run.err.isEmpty());
}

void TestFaultsFontTool::refusesHostileInput_data()
{
    QTest::addColumn<QStringList>("arguments");  // @: the test's directory
    QTest::addColumn<QString>("message");

    const QString sheetTooLarge = QStringLiteral("would be 477 x 4296015917 pixels, more than a sheet can be");
    QTest::newRow("sheet whose height wraps a 32-bit int")
        << QStringList{"sheet", "-f", "@/512mib.bin", "--width", "1", "--height", "256", "--scan", "columns",
                       "--scale", "16", "--ink", "0", "-o", "@/out.png"}
        << sheetTooLarge;
    QTest::newRow("sheet of a whole 5 GiB file")
        << QStringList{"sheet", "-f", "@/5gib.bin", "-o", "@/out.png"} << "more than a sheet can be";

    // Each command that reads a raw font, and build's FreeType source, given
    // a named pipe (which would block in open()) or an endless device.
    const QList<std::pair<const char *, QStringList>> readers{
        {"show", {"show", "--record", "0", "-f"}},
        {"sheet", {"sheet", "-o", "@/out.png", "-f"}},
        {"convert", {"convert", "-o", "@/out.bin", "-i"}},
        {"build from", {"build", "-e", "GB2312", "-o", "@/out.bin", "--font"}},
    };
    for (const auto &[command, arguments] : readers) {
        QTest::addRow("%s a named pipe", command) << arguments + QStringList{"@/fifo"}
                                                  << "it is a named pipe, not a file";
        QTest::addRow("%s /dev/zero", command) << arguments + QStringList{"/dev/zero"}
                                               << "cannot read /dev/zero: it is a device, not a file";
    }

    QTest::newRow(".hex stream without a newline")
        << QStringList{"build", "-e", "GB2312", "--unifont", "/dev/zero", "-o", "@/out.bin"}
        << "cannot read /dev/zero: line 1 is longer than a glyph line can be (over 128 bytes)";
    QTest::newRow(".hex file with an endless second line")
        << QStringList{"build", "-e", "GB2312", "--unifont", "@/longline.hex", "-o", "@/out.bin"}
        << "longline.hex: line 2 is longer than a glyph line can be";

    QTest::newRow("FreeType: not a font")
        << QStringList{"build", "-e", "GB2312", "--font", "@/notafont.ttf", "-o", "@/out.bin"}
        << "notafont.ttf as a font: it is not a font FreeType reads";
    QTest::newRow("FreeType: a face past the last")
        << QStringList{"build", "-e", "GB2312", "--font", "/usr/share/fonts/X11/misc/guob16.pcf.gz",
                       "--face", "3", "-o", "@/out.bin"}
        << "guob16.pcf.gz as a font: it has no face 3, only 1 (numbered from 0)";
}

// Refused at once with exit code 1 and one line that says why, under the
// same memory bound; no output is left.
void TestFaultsFontTool::refusesHostileInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFile::remove(path("out.bin"));
    const ToolRun run = runBounded(inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(err.startsWith(QLatin1String("quorvane-font: ")) && err.contains(message), qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY(!QFile::exists(path("out.bin")));
    QVERIFY(!QFile::exists(path("out.png")));
}

void TestFaultsFontTool::cArrayCompiles_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("array");
    QTest::newRow("a keyword as the file's name") << "int.c" << QStringList{} << "font_int";
    QTest::newRow("a name with no Latin letter") << "\u6C49\u5B57.c" << QStringList{} << "font";
    QTest::newRow("a name in digits") << "16x16.c" << QStringList{} << "font_16x16";
    QTest::newRow("a name given") << "int.c" << QStringList{"--name", "hanzi_16"} << "hanzi_16";
    QTest::newRow("main.c") << "main.c" << QStringList{} << "font_main";
    QTest::newRow("a library function's name") << "printf.c" << QStringList{} << "font_printf";
    QTest::newRow("a string function's name") << "memcpy.c" << QStringList{} << "font_memcpy";
}

// --format c writes an array that a C compiler takes and links into a
// program beside the C library, under a name that is no keyword and none
// of the library's, whatever the file is called.
void TestFaultsFontTool::cArrayCompiles()
{
    QFETCH(QString, output);
    QFETCH(QStringList, extra);
    QFETCH(QString, array);
    const QString file = m_dir.filePath(output);
    const ToolRun run = runFontTool(QStringList{"build", "-e", "GB2312", "-u", path("in.hex"), "--format", "c",
                                                "-o", file} + extra);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(readFile(file).contains(("const unsigned char " + array + "[8178][32] = {").toUtf8()));
    // The program calls the library (not the compiler's built-ins), so
    // an array named like one of its functions takes that function's place.
    const QString program = m_dir.filePath(QStringLiteral("linked"));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("uses-libc.c")),
                      "#include <stdio.h>\n#include <string.h>\n"
                      "int main(void) { char text[4]; memcpy(text, \"ok\\n\", 4); return printf(\"%s\", text) != 3; }\n"));
    QProcess compiler;
    compiler.start(QStringLiteral("cc"), {"-std=c11", "-fno-builtin", "-o", program,
                                          m_dir.filePath(QStringLiteral("uses-libc.c")), "-x", "c", file});
    QVERIFY(compiler.waitForFinished(60000));
    QVERIFY2(compiler.exitCode() == 0, compiler.readAllStandardError().constData());
    QProcess linked;
    linked.start(program, QStringList{});
    QVERIFY(linked.waitForFinished(60000));
    QCOMPARE(linked.exitStatus(), QProcess::NormalExit);
    QCOMPARE(linked.readAllStandardOutput(), QByteArray("ok\n"));
}

// Every record of a whole GB2312 file said to start at F7FE, the last
// code: only the first has a code to go to; the others are dropped and
// counted, not written past the end of the order.
void TestFaultsFontTool::convertDropsRecordsPastTheLastCode()
{
    QVERIFY(writeFile(path("whole.bin"), QByteArray(8178, char(0x80))));  // 1 x 1 cells, every one inked
    const ToolRun run = runFontTool({"convert", "-i", path("whole.bin"), "-e", "GB2312", "--first-code", "F7FE",
                                     "--width", "1", "--height", "1", "-o", path("f7fe.bin")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY2(run.out.contains("8178 records of 1 bytes (1x1 rows msb ink-1, GB2312 order), 1 glyphs placed, "
                              "8177 dropped"), run.out.constData());
    QByteArray expected(8178, '\0');
    expected[8177] = char(0x80);
    QCOMPARE(readFile(path("f7fe.bin")), expected);
}

void TestFaultsFontTool::cleanupTestCase()
{
    if (!m_mounted.isEmpty())
        ::umount(QFile::encodeName(m_mounted).constData());
}

QTEST_GUILESS_MAIN(TestFaultsFontTool)
#include "tst_faults_fonttool.moc"
