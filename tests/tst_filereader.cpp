/*
 * Runs FileReader and ReadAhead against real files, pipes and devices in one temporary directory
 * that all tests and rows share. Each data-driven test writes a file with known bytes, opens it,
 * sometimes rewrites it while it is open, and compares what is read with the same slice of the
 * bytes in memory. ReadAhead is checked as a layer over an open FileReader, so its reads must
 * match plain slices of the file. The last test reads a named pipe in sequence while a timer keeps
 * interrupting the process, and it has to put the signal state back before it checks its results.
 */
#include "filereader.h"
#include "readahead.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <sys/time.h>

namespace {

// Neighbouring bytes differ by 7, and since 7 is odd the values pass through all 256 before they
// repeat. A read that starts a few bytes off therefore gives other bytes; index 0 holds 1, index 1
// holds 8, and index 73 holds 512 cut to 0.
QByteArray countingBytes(int count)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char(i * 7 + 1);
    return bytes;
}

// A pair of reads: where, and how many bytes.
using Reads = QList<QPair<qint64, qint64>>;

// Does nothing, but must be installed: by default SIGALRM ends the process, and an ignored signal
// would interrupt no call.
void onAlarm(int) {}

} // namespace

class TestFileReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row. The directory is
    // not emptied in between, so files from earlier rows are still there.
    void init();
    void readsAtPositions_data();
    void readsAtPositions();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void readAheadMatchesPlainReads_data();
    void readAheadMatchesPlainReads();
    void streamSurvivesSignals();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestFileReader::init()
{
    QVERIFY(m_dir.isValid());
}

void TestFileReader::readsAtPositions_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("rewritten");  // the file's bytes after it was opened; empty: as it was
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray bytes = countingBytes(96);
    QTest::newRow("at the start") << bytes << QByteArray() << qint64(0) << qint64(32) << bytes.left(32);
    QTest::newRow("in the middle") << bytes << QByteArray() << qint64(40) << qint64(7) << bytes.mid(40, 7);
    // Six bytes lie between 90 and the end at 96, so a request for 32 gives those six and no
    // error.
    QTest::newRow("cut short by the end") << bytes << QByteArray() << qint64(90) << qint64(32) << bytes.mid(90);
    QTest::newRow("past the end") << bytes << QByteArray() << qint64(1000) << qint64(4) << QByteArray();
    // The range -8 to 8 overlaps the first eight bytes, yet nothing is expected: a negative start
    // is not clipped to 0.
    QTest::newRow("at a negative position") << bytes << QByteArray() << qint64(-8) << qint64(16) << QByteArray();
    QTest::newRow("nothing asked") << bytes << QByteArray() << qint64(8) << qint64(0) << QByteArray();
    // Larger than a pipe's or a cache's piece: one call must deliver it all.
    const QByteArray large = countingBytes(3 << 20);
    QTest::newRow("megabytes at once") << large << QByteArray() << qint64(5) << qint64(large.size()) << large.mid(5);
    QTest::newRow("rewritten while open") << QByteArray(32, '\x0F') << QByteArray(32, '\xF0') << qint64(0)
                                          << qint64(32) << QByteArray(32, '\xF0');
    // The file now ends at 10, so a read at 4 can give six bytes. A size remembered from opening,
    // 96, would promise all 32.
    QTest::newRow("shrunk while open") << bytes << bytes.left(10) << qint64(4) << qint64(32) << bytes.mid(4, 6);
    QTest::newRow("shrunk below the position") << bytes << bytes.left(10) << qint64(20) << qint64(8) << QByteArray();
}

void TestFileReader::readsAtPositions()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, rewritten);
    QFETCH(qint64, offset);
    QFETCH(qint64, count);
    QFETCH(QByteArray, expected);
    QVERIFY(writeFile(path("font.bin"), content));
    FileReader file;
    QString reason;
    QVERIFY2(file.open(QFile::encodeName(path("font.bin")), Devices::AreRefused, &reason), qPrintable(reason));
    QCOMPARE(file.size(), content.size());
    // A read first, so that a position carried from it would show.
    QCOMPARE(file.readAt(0, 1), content.left(1));
    if (!rewritten.isEmpty())
        QVERIFY(writeFile(path("font.bin"), rewritten));  // the same file, truncated in place

    // Starts at a value that is not success, so the 0 checked below shows that readAt sets it even
    // when the read is short or empty.
    int error = -1;
    QCOMPARE(file.readAt(offset, count, &error), expected);
    QCOMPARE(error, 0);
    // Into a buffer: what is not read stays as it was.
    QByteArray buffer(qMax<qint64>(count, 0) + 2, '\x5A');
    // The overload that fills a buffer returns the number of bytes read. For the row cut short by
    // the end, the buffer has 34 bytes: 6 are filled and the other 28 must still be 0x5A.
    QCOMPARE(file.readAt(offset, buffer.data(), count), expected.size());
    QCOMPARE(buffer.left(expected.size()), expected);
    QCOMPARE(buffer.mid(expected.size()), QByteArray(buffer.size() - expected.size(), '\x5A'));
}

void TestFileReader::refusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("devicesAreFiles");
    QTest::addColumn<QString>("reason");  // empty: opened
    QTest::newRow("missing") << path("missing.bin") << false << "No such file or directory";
    QTest::newRow("directory") << path("folder") << false << "it is a directory";
    QTest::newRow("named pipe without writer") << path("pipe") << false << "it is a named pipe, not a file";
    QTest::newRow("device for the toolkit") << "/dev/zero" << false << "it is a device, not a file";
    QTest::newRow("device for the viewer") << "/dev/zero" << true << "";
    QTest::newRow("empty name") << "" << false << "no file name given";
}

void TestFileReader::refusesWhatIsNoFile()
{
    QFETCH(QString, name);
    QFETCH(bool, devicesAreFiles);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_dir.path()).mkpath("folder"));
    // The pipe stays in the shared directory after the first row, so later rows find it there and
    // EEXIST counts as success.
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600) == 0 || errno == EEXIST, true);
    QVERIFY(writeFile(path("good.bin"), QByteArray(8, '\x33')));

    FileReader file;
    QString why;
    // A good file is opened first, so that a refused second open has something to close.
    QVERIFY(file.open(QFile::encodeName(path("good.bin")), Devices::AreRefused, &why));
    // Must return at once, not wait for a pipe's writer.
    const bool opened = file.open(QFile::encodeName(name), devicesAreFiles ? Devices::AreFiles : Devices::AreRefused, &why);
    QCOMPARE(opened, reason.isEmpty());
    QCOMPARE(file.isOpen(), opened);
    if (!opened) {
        QCOMPARE(why, reason);
        QCOMPARE(file.readAt(0, 1), QByteArray());  // the old file is closed
    } else {
        // /dev/zero has no end, so a read a megabyte in still gives four zero bytes.
        QCOMPARE(file.readAt(1 << 20, 4), QByteArray(4, '\0'));
    }
}

void TestFileReader::readAheadMatchesPlainReads_data()
{
    QTest::addColumn<qint64>("start");  // the header left out
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<qint64>("shrinkTo");  // after the first read; -1: never

    const qint64 window = ReadAhead::kWindow;
    Reads stream;
    for (qint64 at = 0; at < 3 * window; at += 72)
        stream.append({at, 72});  // records that straddle the windows' edges
    QTest::newRow("record after record") << qint64(0) << stream << qint64(-1);
    QTest::newRow("after a header") << qint64(5) << stream << qint64(-1);
    // The third read lies beyond the first window and the fourth goes back to byte 16, so the
    // window must be able to move backwards as well.
    QTest::newRow("jumps back and ahead") << qint64(0)
                                          << Reads{{0, 32}, {32, 32}, {window + 8, 32}, {16, 32}, {48, 32}, {64, 32}}
                                          << qint64(-1);
    // The first read has 40 bytes before the end and is filled up with 32 zeros. The second starts
    // past the end and is all zeros.
    QTest::newRow("a last record cut short") << qint64(0) << Reads{{3 * window - 40, 72}, {3 * window + 32, 72}}
                                             << qint64(-1);
    QTest::newRow("a record larger than the window") << qint64(0) << Reads{{0, 8}, {8, window + 100}, {window + 108, 8}}
                                                     << qint64(-1);
    // The next window is read as the file is then: cut short, not stale.
    QTest::newRow("the file shrinks between windows") << qint64(0) << stream << window + 1000;
}

void TestFileReader::readAheadMatchesPlainReads()
{
    QFETCH(qint64, start);
    QFETCH(Reads, reads);
    QFETCH(qint64, shrinkTo);
    const QByteArray content = countingBytes(int(3 * ReadAhead::kWindow));
    QVERIFY(writeFile(path("font.bin"), content));
    FileReader file;
    QString reason;
    QVERIFY(file.open(QFile::encodeName(path("font.bin")), Devices::AreRefused, &reason));
    // Offsets given to ahead count from start, not from the beginning of the file. The length is
    // worked out here, before the file may shrink.
    ReadAhead ahead(file, start, file.size() - start);
    QByteArray onDisk = content;
    for (qsizetype i = 0; i < reads.size(); ++i) {
        const auto [offset, count] = reads.at(i);
        // The first read has filled a window by now, so the shrinking falls between two reads of
        // the same ReadAhead.
        if (i == 1 && shrinkTo >= 0) {
            onDisk.truncate(shrinkTo);
            QVERIFY(writeFile(path("font.bin"), onDisk));
        }
        QByteArray got(count, '\0');
        // The result is an error number, not a count: 0 is expected even when the read runs past
        // the end.
        QCOMPARE(ahead.read(got.data(), count, offset), 0);
        QByteArray expected = onDisk.mid(start + offset, count);
        // A read inside the window first filled may still see the old bytes.
        if (i > 0 && shrinkTo >= 0 && start + offset + count <= ReadAhead::kWindow)
            expected = content.mid(start + offset, count);
        // mid() stops at the end of the data, and the missing part is expected as zeros.
        expected.append(QByteArray(count - expected.size(), '\0'));
        QVERIFY2(got == expected, qPrintable(QStringLiteral("read %1 at %2").arg(i).arg(offset)));
    }
}

// A signal that comes while a stream is waited on or read must not end
// it: the reader asks again, and the bytes still come.
void TestFileReader::streamSurvivesSignals()
{
    const QString fifo = path("stream");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess writer;
    // The shell gets the pipe's path as $0 and sends its output there. The half-second pauses make
    // the reader wait before each piece, and the stream ends when the shell exits.
    writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec >\"$0\"; sleep 0.5; printf abc; sleep 0.5; printf def"), fifo});
    QVERIFY(writer.waitForStarted());

    struct sigaction action = {};
    action.sa_handler = onAlarm;  // no SA_RESTART: a waiting call returns EINTR
    struct sigaction old = {};
    QCOMPARE(::sigaction(SIGALRM, &action, &old), 0);
    // An alarm every 50 ms, so about ten fall into each half-second pause.
    itimerval every = {{0, 50000}, {0, 50000}};
    QCOMPARE(::setitimer(ITIMER_REAL, &every, nullptr), 0);

    FileReader file;
    QString reason;
    // The result is kept and checked only after the timer is off. A failing QVERIFY returns at
    // once and would leave the alarms running with the test's handler installed.
    const bool opened = file.openStream(QFile::encodeName(fifo), &reason);
    QByteArray text;
    int error = 0;
    char chunk[16];
    // Ends on 0 at the end of the stream and on a negative result; error tells the two apart
    // afterwards.
    for (qint64 got; opened && (got = file.readNext(chunk, sizeof chunk, &error)) > 0;)
        text.append(chunk, got);

    // The timer is stopped before the old handler comes back. In the other order a late alarm
    // could meet the default action and end the process.
    itimerval off = {};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &old, nullptr);
    QVERIFY(writer.waitForFinished());
    QVERIFY2(opened, qPrintable(reason));
    QCOMPARE(error, 0);
    QCOMPARE(text, QByteArray("abcdef"));
}

// Makes no application object: QProcess is used here only through its blocking waitFor calls,
// which need no running event loop.
QTEST_APPLESS_MAIN(TestFileReader)
#include "tst_filereader.moc"
