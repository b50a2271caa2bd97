#include "commandline.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using Answer = CommandLine::Answer;
Q_DECLARE_METATYPE(Answer)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void answersOnTheTerminalWithoutDisplay_data();
    void answersOnTheTerminalWithoutDisplay();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("fontPath");

    const QByteArray gbkName("/tmp/\xBA\xBA\xD7\xD6\xBF\xE2.bin");  // 汉字库.bin in GBK
    QTest::newRow("nothing") << QList<QByteArray>{"quorvane"} << Answer::OpenWindow << QByteArray();
    QTest::newRow("a font") << QList<QByteArray>{"quorvane", "fonts/hzk16"} << Answer::OpenWindow
                            << QByteArray("fonts/hzk16");
    QTest::newRow("UTF-8 name") << QList<QByteArray>{"quorvane", "汉字库.bin"} << Answer::OpenWindow
                                << QByteArray("汉字库.bin");
    // Its bytes as given, not the U+FFFD that text makes of them.
    QTest::newRow("GBK name") << QList<QByteArray>{"quorvane", gbkName} << Answer::OpenWindow << gbkName;
    QTest::newRow("dash-named font after --") << QList<QByteArray>{"quorvane", "--", "-x.bin"}
                                              << Answer::OpenWindow << QByteArray("-x.bin");
    QTest::newRow("--help") << QList<QByteArray>{"quorvane", "--help"} << Answer::Help << QByteArray();
    QTest::newRow("-h with a font") << QList<QByteArray>{"quorvane", "a.bin", "-h"} << Answer::Help
                                    << QByteArray();
    QTest::newRow("--version") << QList<QByteArray>{"quorvane", "--version"} << Answer::Version
                               << QByteArray();
    QTest::newRow("-v") << QList<QByteArray>{"quorvane", "-v"} << Answer::Version << QByteArray();
    QTest::newRow("two fonts") << QList<QByteArray>{"quorvane", "a.bin", "b.bin"} << Answer::UsageError
                               << QByteArray();
    QTest::newRow("unknown option") << QList<QByteArray>{"quorvane", "--zoom=3"} << Answer::UsageError
                                    << QByteArray();
    // Qt's own options are taken out by QApplication before the real reading.
    QTest::newRow("Qt option, then --help") << QList<QByteArray>{"quorvane", "-platform", "xcb", "--help"}
                                            << Answer::Help << QByteArray();
}

void TestCommandLine::parse()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(Answer, answer);
    QFETCH(QByteArray, fontPath);

    const CommandLine commandLine = parseCommandLine(arguments);
    QCOMPARE(commandLine.answer, answer);
    QCOMPARE(commandLine.fontPath, fontPath);
    QCOMPARE(commandLine.error.isEmpty(), answer != Answer::UsageError);
    // Left for the second reading, after QApplication has taken its own out.
    if (answer == Answer::UsageError && arguments.last().startsWith("--zoom"))
        QCOMPARE(commandLine.unknownOptions, QStringList{QStringLiteral("zoom")});
    else
        QVERIFY(commandLine.unknownOptions.isEmpty() || answer == Answer::Help);
}

void TestCommandLine::answersOnTheTerminalWithoutDisplay_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");
    QTest::newRow("--help") << "--help" << 0 << "[FONT]";
    QTest::newRow("--version") << "--version" << 0 << "quorvane " QUORVANE_VERSION;
    QTest::newRow("two fonts") << "a.bin\nb.bin" << 2 << "";
}

// The real program, with no display at all: these answers need none.
void TestCommandLine::answersOnTheTerminalWithoutDisplay()
{
    QFETCH(QString, argument);
    QFETCH(int, status);
    QFETCH(QString, shown);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess viewer;
    viewer.setProcessEnvironment(environment);
    viewer.start(QStringLiteral(QUORVANE_VIEWER), argument.split(QLatin1Char('\n')));
    QVERIFY(viewer.waitForFinished(60000));
    QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.exitCode(), status);
    const QString output = QString::fromLocal8Bit(viewer.readAllStandardOutput());
    QVERIFY2(output.contains(shown), qPrintable(output));
    if (status != 0)
        QVERIFY(viewer.readAllStandardError().contains("Usage:"));
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
