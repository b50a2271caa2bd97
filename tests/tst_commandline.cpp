/*
 * Checks how the program reads its command line, in two ways. Two of the tests hand raw argument
 * bytes to parseCommandLine and compare the answer, font path, error and start controls it
 * returns. The third starts the built program as a child process without a display and compares
 * its exit code and what it prints. Every test is a pair of slots: the _data slot fills a table,
 * and Qt Test calls the other one once per row.
 */
#include "commandline.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using Answer = CommandLine::Answer;
// Lets an Answer be held in a QVariant, which is how test data columns are stored and fetched. The
// macro has to stand at file scope.
Q_DECLARE_METATYPE(Answer)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void answersOnTheTerminalWithoutDisplay_data();
    void answersOnTheTerminalWithoutDisplay();
    void controls_data();
    void controls();
};

void TestCommandLine::parse_data()
{
    // Laid out like argv, with the program name first. They are bytes and not QStrings, because a
    // file name need not be valid UTF-8.
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("fontPath");

    // A hex escape runs on for as long as hex digits follow, so a name continuing with a letter
    // from a to f would need the literal split. Here the dot ends the last escape.
    const QByteArray gbkName("/tmp/\xBA\xBA\xD7\xD6\xBF\xE2.bin");  // 汉字库.bin in GBK
    QTest::newRow("nothing") << QList<QByteArray>{"quorvane"} << Answer::OpenWindow << QByteArray();
    QTest::newRow("a font") << QList<QByteArray>{"quorvane", "fonts/hzk16"} << Answer::OpenWindow
                            << QByteArray("fonts/hzk16");
    QTest::newRow("UTF-8 name") << QList<QByteArray>{"quorvane", "汉字库.bin"} << Answer::OpenWindow
                                << QByteArray("汉字库.bin");
    // Its bytes as given, not the U+FFFD that text makes of them.
    QTest::newRow("GBK name") << QList<QByteArray>{"quorvane", gbkName} << Answer::OpenWindow << gbkName;
    // After a bare -- a leading dash no longer marks an option, so -x.bin has to arrive as the
    // font path.
    QTest::newRow("dash-named font after --") << QList<QByteArray>{"quorvane", "--", "-x.bin"}
                                              << Answer::OpenWindow << QByteArray("-x.bin");
    QTest::newRow("--help") << QList<QByteArray>{"quorvane", "--help"} << Answer::Help << QByteArray();
    // Help wins over the font given before it, and the path is then expected empty.
    QTest::newRow("-h with a font") << QList<QByteArray>{"quorvane", "a.bin", "-h"} << Answer::Help
                                    << QByteArray();
    QTest::newRow("--version") << QList<QByteArray>{"quorvane", "--version"} << Answer::Version
                               << QByteArray();
    QTest::newRow("-v") << QList<QByteArray>{"quorvane", "-v"} << Answer::Version << QByteArray();
    QTest::newRow("two fonts") << QList<QByteArray>{"quorvane", "a.bin", "b.bin"} << Answer::UsageError
                               << QByteArray();
    // The value after the equals sign is not part of the option's name: parse() expects just
    // "zoom" among the unknown options.
    QTest::newRow("unknown option") << QList<QByteArray>{"quorvane", "--zoom=3"} << Answer::UsageError
                                    << QByteArray();
    // Qt's own options are taken out by QApplication before the real reading.
    QTest::newRow("Qt option, then --help") << QList<QByteArray>{"quorvane", "-platform", "xcb", "--help"}
                                            << Answer::Help << QByteArray();
}

// Unknown options must be empty except in two cases: the row ending in --zoom, where the list
// holds that one name, and Help answers, where a toolkit option such as -platform may still be
// listed.
void TestCommandLine::parse()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(Answer, answer);
    QFETCH(QByteArray, fontPath);

    const CommandLine commandLine = parseCommandLine(arguments);
    QCOMPARE(commandLine.answer, answer);
    QCOMPARE(commandLine.fontPath, fontPath);
    // An error text goes with UsageError and with no other answer, so this one comparison checks
    // both directions.
    QCOMPARE(commandLine.error.isEmpty(), answer != Answer::UsageError);
    // Left for the second reading, after QApplication has taken its own out.
    if (answer == Answer::UsageError && arguments.last().startsWith("--zoom"))
        QCOMPARE(commandLine.unknownOptions, QStringList{QStringLiteral("zoom")});
    else
        QVERIFY(commandLine.unknownOptions.isEmpty() || answer == Answer::Help);
}

void TestCommandLine::answersOnTheTerminalWithoutDisplay_data()
{
    QTest::addColumn<QByteArray>("lang");
    // One cell can hold several arguments, separated by line breaks: "a.bin\nb.bin" reaches the
    // program as two.
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");  // in the output; for a refusal, the start of its one line
    const QByteArray english("C.UTF-8");
    const QByteArray chinese("zh_CN.UTF-8");
    QTest::newRow("--help") << english << "--help" << 0 << "[FONT]";
    // Adjacent string literals are joined, so QUORVANE_VERSION has to expand to a quoted string.
    QTest::newRow("--version") << english << "--version" << 0 << "quorvane " QUORVANE_VERSION;
    QTest::newRow("two fonts") << english << "a.bin\nb.bin" << 2 << "quorvane: Only one font file";
    QTest::newRow("width of no dots") << english << "--width\n0" << 2 << "quorvane: --width takes";
    QTest::newRow("code with 0x") << english << "--code\n0x1" << 2 << "quorvane: --code takes";
    // The terminal's answers speak the user's language, as the toolkit's do.
    QTest::newRow("--help, Chinese") << chinese << "--help" << 0 << "显示此帮助。";
    // Chinese text is expected for zh_CN; this row and the German one check the fall back to
    // English.
    QTest::newRow("--help, Chinese of Taiwan: English") << QByteArray("zh_TW.UTF-8") << "--help" << 0
                                                        << "Displays this help.";
    QTest::newRow("--help, German: English") << QByteArray("de_DE.UTF-8") << "--help" << 0 << "Displays this help.";
    QTest::newRow("width of no dots, Chinese")
        << chinese << "--width\n0" << 2
        << "quorvane：--width 需要 1 到 16384 之间的整数点数，而不是“0”。（见 quorvane --help）";
    QTest::newRow("code with 0x, Chinese") << chinese << "--code\n0x1" << 2 << "quorvane：--code 需要四位十六进制数";
    QTest::newRow("two fonts, Chinese") << chinese << "a.bin\nb.bin" << 2 << "quorvane：一次只能打开一个字库文件。";
}

// The real program, with no display at all: these answers need none.
void TestCommandLine::answersOnTheTerminalWithoutDisplay()
{
    QFETCH(QByteArray, lang);
    QFETCH(QString, argument);
    QFETCH(int, status);
    QFETCH(QString, shown);

    // The child starts from the full environment, since it may need variables such as the library
    // path. Just those that would change the result are taken out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The first three could give the program a display or a platform plugin. The last three take
    // precedence over LANG, so leaving them set would make the rows depend on the language of the
    // machine running the test.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QLatin1String(name));
    // LANG alone decides, as on a desktop whose user picked a language.
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    QProcess viewer;
    viewer.setProcessEnvironment(environment);
    viewer.start(QStringLiteral(QUORVANE_VIEWER), argument.split(QLatin1Char('\n')));
    // The wait also fails if the program could not be started. The limit of 60 seconds turns a
    // program that opens a window and stays there into a failure instead of a hang.
    QVERIFY(viewer.waitForFinished(60000));
    // The exit code means something just after a normal exit, so a crash has to be ruled out
    // first.
    QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.exitCode(), status);
    const QString output = QString::fromUtf8(viewer.readAllStandardOutput());
    const QString errors = QString::fromUtf8(viewer.readAllStandardError());
    if (status == 0) {
        QVERIFY2(output.contains(shown), qPrintable(output));
        return;
    }
    // A refusal is one line, the reason, not buried under the usage.
    QVERIFY2(errors.startsWith(shown), qPrintable(errors));
    // Exactly one line break, and it is the last character: together these two checks prove that
    // the message is a single complete line.
    QCOMPARE(errors.count(QLatin1Char('\n')), 1);
    QVERIFY(errors.endsWith(QLatin1Char('\n')));
    QVERIFY(output.isEmpty());
}

void TestCommandLine::controls_data()
{
    QTest::addColumn<QStringList>("arguments");
    // A success is written as fixed text with "-" for each control not given, followed by the font
    // path. A refusal starts with "error: ".
    QTest::addColumn<QString>("expected");  // the controls as text, or the start of the error

    QTest::newRow("nothing set") << QStringList{"f.bin"} << "width - height - encoding - code - record - f.bin";
    // The encoding and the code are given in lower case and expected in upper case, so the
    // encoding's name is matched in any case.
    QTest::newRow("all but the record")
        << QStringList{"--width", "24", "--height", "16", "--encoding", "big5", "--code", "a440", "f.bin"}
        << "width 24 height 16 encoding BIG5 code A440 record - f.bin";
    QTest::newRow("a record") << QStringList{"--record", "1410", "f.bin"}
                              << "width - height - encoding - code - record 1410 f.bin";
    // No font is given, so the path is empty and the expected text ends in a space.
    QTest::newRow("short code") << QStringList{"--encoding", "UNICODE", "--code", "41"}
                                << "width - height - encoding UNICODE code 0041 record - ";
    // The sizes the largest picture can hold at zoom 1, and no further.
    QTest::newRow("smallest size") << QStringList{"--width", "1", "--height", "1"}
                                   << "width 1 height 1 encoding - code - record - ";
    QTest::newRow("largest size") << QStringList{"--width", "16384", "--height", "16384"}
                                  << "width 16384 height 16384 encoding - code - record - ";
    QTest::newRow("width of no dots") << QStringList{"--width", "0"} << "error: --width takes";
    // The value begins with a dash, yet the expected error is the one about --width's range: it is
    // read as the value and not as another option.
    QTest::newRow("negative width") << QStringList{"--width", "-5"} << "error: --width takes";
    QTest::newRow("width past any picture") << QStringList{"--width", "16385"} << "error: --width takes";
    QTest::newRow("height of 100000") << QStringList{"--height", "100000"} << "error: --height takes";
    QTest::newRow("height of INT_MAX") << QStringList{"--height", "2147483647"} << "error: --height takes";
    QTest::newRow("width not a number") << QStringList{"--width", "1e3", "f.bin"} << "error: --width takes";
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold, while INT_MAX above still
    // fits an int and must fail on the range alone.
    QTest::newRow("height past 32 bits") << QStringList{"--height", "4294967296"} << "error: --height takes";
    QTest::newRow("unknown encoding") << QStringList{"--encoding", "latin1"} << "error: Unknown encoding";
    QTest::newRow("code and record") << QStringList{"--code", "B0A1", "--record", "3"} << "error: Give --code";
    // Cut to 16 bits, 1B0A1 would become the valid code B0A1, so the extra digit must be refused
    // and not dropped.
    QTest::newRow("five digits") << QStringList{"--code", "1B0A1"} << "error: --code takes";
    QTest::newRow("signed code") << QStringList{"--code", "-B0"} << "error: --code takes";
    QTest::newRow("not hexadecimal") << QStringList{"--code", "B0G1"} << "error: --code takes";
    QTest::newRow("0x prefix") << QStringList{"--code", "0x1"} << "error: --code takes";
    QTest::newRow("spaces around") << QStringList{"--code", " A1 "} << "error: --code takes";
    QTest::newRow("empty code") << QStringList{"--code", ""} << "error: --code takes";
    // U+ as Unicode and the probe's advice write a character; it chooses UNICODE.
    QTest::newRow("U+ code") << QStringList{"--code", "U+4E00", "f.bin"}
                             << "width - height - encoding UNICODE code 4E00 record - f.bin";
    QTest::newRow("u+ code with UNICODE") << QStringList{"--encoding", "unicode", "--code", "u+00e9"}
                                          << "width - height - encoding UNICODE code 00E9 record - ";
    QTest::newRow("U+ code in GB2312") << QStringList{"--encoding", "GB2312", "--code", "U+4E00"}
                                       << "error: --code U+4E00 is a Unicode character";
    // The form is right, but 1F600 lies above FFFF, so the message differs from the one for a
    // badly written code.
    QTest::newRow("U+ past the BMP") << QStringList{"--code", "U+1F600"} << "error: --code U+1F600: a UNICODE";
    QTest::newRow("U+ short") << QStringList{"--code", "U+41"} << "error: --code takes";
    QTest::newRow("U+ alone") << QStringList{"--code", "U+"} << "error: --code takes";
    // Seven digits are refused for their number alone; the value would be 4E00, which the row "U+
    // code" accepts.
    QTest::newRow("U+ past six digits") << QStringList{"--code", "U+0004E00"} << "error: --code takes";
    // 65536 and -1 lie just outside the range 0 to 65535 on either side.
    QTest::newRow("record past the field") << QStringList{"--record", "65536"} << "error: --record takes";
    QTest::newRow("record below the field") << QStringList{"--record", "-1"} << "error: --record takes";
}

// Turns the controls back into one line of text, so that each row compares all of them at once and
// a control set by mistake shows up too.
void TestCommandLine::controls()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    QList<QByteArray> raw{"quorvane"};
    for (const QString &argument : arguments)
        raw.append(argument.toUtf8());
    const CommandLine commandLine = parseCommandLine(raw);
    if (expected.startsWith(QLatin1String("error: "))) {
        QCOMPARE(commandLine.answer, Answer::UsageError);
        // mid(7) drops the seven characters of "error: ". The rest need only begin the message, so
        // its ending can be reworded freely.
        QVERIFY2(commandLine.error.startsWith(expected.mid(7)), qPrintable(commandLine.error));
        // A refused line must not leave a path behind, even where a font was given, as in the row
        // with 1e3.
        QVERIFY(commandLine.fontPath.isEmpty());
        return;
    }
    QCOMPARE(commandLine.answer, Answer::OpenWindow);
    const StartControls &c = commandLine.controls;
    const auto shown = [](auto value) { return value ? QString::number(*value) : QStringLiteral("-"); };
    // Padded to four digits and put in upper case: 0x41 becomes 0041. Testing the optional and not
    // its value keeps a code of 0 apart from no code.
    const QString code = c.code ? QStringLiteral("%1").arg(*c.code, 4, 16, QLatin1Char('0')).toUpper()
                                : QStringLiteral("-");
    // All six texts go to a single arg() call, so a percent sign inside a path is not taken for
    // another placeholder.
    QCOMPARE(QStringLiteral("width %1 height %2 encoding %3 code %4 record %5 %6")
                 .arg(shown(c.width), shown(c.height), c.encoding.isEmpty() ? QStringLiteral("-") : c.encoding,
                      code, shown(c.record), QString::fromUtf8(commandLine.fontPath)),
             expected);
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
