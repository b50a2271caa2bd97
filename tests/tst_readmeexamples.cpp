// The README's examples of the toolkit (its commands and what they print),
// in English and in Chinese, run against this build and compared, so that
// a change of the programs' output cannot leave the README behind.

#include "readmeexamples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Paths relative to the source directory; each name also serves as the key of that README's
// scratch folder and as the start of its row names.
const QStringList kReadmes{QStringLiteral("README.md"), QStringLiteral("README.zh-CN.md")};

// A file that cannot be opened gives a null string and no failure here;
// findsExamplesInEachReadme() is where a README without compared examples is reported.
QString readmeText(const QString &name)
{
    QFile file(QStringLiteral(QUORVANE_SOURCE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Lines as the README writes them: no line end after the last.
QStringList printedLines(const QByteArray &output)
{
    QString text = QString::fromUtf8(output);
    // Only one line end is taken off, so a blank line printed last still counts: "a\n\n" becomes
    // "a" and an empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Splitting an empty string would give a list of one empty line, which is not the empty list
    // an example with nothing shown expects.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace

// First the matcher and the README reader are tested on small fixed inputs, then the real READMEs
// are read and each example becomes a data row of examples(). The rows share state through the
// folders on disk, so their order matters.
class TestReadmeExamples : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matches_data();
    void matches();
    void readsTheConventions();
    void findsExamplesInEachReadme();
    void examples_data();
    void examples();

private:
    QString folderFor(const QString &readme);

    // Lives as long as the test object, so files made by one row are still there for the next;
    // removed with it.
    QTemporaryDir m_scratch;
    // README name to its working folder, filled by folderFor() on first use.
    QMap<QString, QString> m_folders;
};

void TestReadmeExamples::initTestCase()
{
    QVERIFY(m_scratch.isValid());
}

void TestReadmeExamples::matches_data()
{
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("actual");
    QTest::addColumn<bool>("matches");

    const QStringList abc{"a", "b", "c"};
    QTest::newRow("same lines") << abc << abc << true;
    QTest::newRow("a line changed") << abc << QStringList{"a", "B", "c"} << false;
    QTest::newRow("a line more") << abc << QStringList{"a", "b", "c", "d"} << false;
    QTest::newRow("a line fewer") << abc << QStringList{"a", "b"} << false;
    QTest::newRow("nothing shown, something printed") << QStringList() << QStringList{"a"} << false;
    QTest::newRow("... for lines") << QStringList{"a", "...", "d"} << QStringList{"a", "b", "c", "d"} << true;
    QTest::newRow("... for no line") << QStringList{"a", "...", "d"} << QStringList{"a", "d"} << true;
    QTest::newRow("... at the end") << QStringList{"a", "..."} << abc << true;
    // What follows "..." must still be there, in order.
    QTest::newRow("... then a missing line") << QStringList{"a", "...", "x"} << abc << false;
    // The first "..." takes "a" and the second takes "c".
    QTest::newRow("two ...") << QStringList{"...", "b", "...", "d"} << QStringList{"a", "b", "c", "d"} << true;
    // Once the first "..." has taken "a" and "b" to reach "c", no line is left for the final "b".
    QTest::newRow("two ..., out of order") << QStringList{"...", "c", "...", "b"} << abc << false;
}

void TestReadmeExamples::matches()
{
    QFETCH(QStringList, expected);
    QFETCH(QStringList, actual);
    QFETCH(bool, matches);
    QCOMPARE(matchesExample(expected, actual), matches);
}

void TestReadmeExamples::readsTheConventions()
{
    // Four examples are expected: the setup comment, the two commands of the console block and the
    // output comment. The sh block gives none, despite its "$".
    const QString markdown = QStringLiteral(
        "Text with $ not a command\n"
        "```sh\n"
        "$ not-an-example\n"
        "```\n"
        "<!-- example-setup: printf 'x' > a.txt -->\n"
        "```console\n"
        "$ first --long \\\n"
        "      --options\n"
        "one\n"
        "...\n"
        "$ second\n"
        "```\n"
        "<!-- example-output: cat a.json -->\n"
        "```json\n"
        "{\n"
        "}\n"
        "```\n");
    const QList<ReadmeExample> examples = readmeExamples(markdown);
    QCOMPARE(examples.size(), 4);
    QCOMPARE(examples[0].command, QStringLiteral("printf 'x' > a.txt"));
    QVERIFY(!examples[0].compared);
    QCOMPARE(examples[1].line, 7);
    QCOMPARE(examples[1].command, QStringLiteral("first --long \\\n      --options"));
    QCOMPARE(examples[1].expected, (QStringList{"one", "..."}));
    QCOMPARE(examples[2].command, QStringLiteral("second"));
    QVERIFY(examples[2].compared);
    QVERIFY(examples[2].expected.isEmpty());
    QCOMPARE(examples[3].command, QStringLiteral("cat a.json"));
    QCOMPARE(examples[3].expected, (QStringList{"{", "}"}));
}

// A README whose examples are no longer found (a fence renamed) would
// pass with nothing checked.
void TestReadmeExamples::findsExamplesInEachReadme()
{
    for (const QString &readme : kReadmes) {
        const QList<ReadmeExample> examples = readmeExamples(readmeText(readme));
        // False for an empty list too, and setup commands alone do not satisfy it, since they
        // compare nothing.
        const bool anyCompared = std::any_of(examples.begin(), examples.end(),
                                             [](const ReadmeExample &e) { return e.compared; });
        QVERIFY2(anyCompared, qPrintable(readme));
    }
}

void TestReadmeExamples::examples_data()
{
    QTest::addColumn<QString>("readme");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("compared");
    QTest::addColumn<QStringList>("expected");
    for (const QString &readme : kReadmes) {
        for (const ReadmeExample &example : readmeExamples(readmeText(readme))) {
            // The row name holds the first two words of the command, as in "README.md:7 first
            // --long". Rows are added in document order because later commands may use files that
            // earlier ones made; a row run alone lacks them.
            QTest::addRow("%s:%d %s", qPrintable(readme), example.line,
                          qPrintable(example.command.section(QLatin1Char(' '), 0, 1)))
                << readme << example.command << example.compared << example.expected;
        }
    }
}

// Each README's commands run in order in a folder of their own, where
// build/ is this build and quorvane-font the build's.
void TestReadmeExamples::examples()
{
    QFETCH(QString, readme);
    QFETCH(QString, command);
    QFETCH(bool, compared);
    QFETCH(QStringList, expected);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString tools = QFileInfo(QStringLiteral(QUORVANE_FONT_TOOL)).absolutePath();
    // The tool's folder goes first, so that it is found before any installed copy.
    environment.insert(QStringLiteral("PATH"), tools + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // LC_ALL does not override LANGUAGE, a separate list of preferred message languages, so it has
    // to go as well.
    environment.remove(QStringLiteral("LANGUAGE"));
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(folderFor(readme));
    // Error messages arrive in the same stream as normal output, so they are compared and shown
    // too.
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    // Waits up to five minutes; also fails if bash cannot be started.
    QVERIFY(shell.waitForFinished(300000));
    const QStringList printed = printedLines(shell.readAll());
    // The arg() call with three strings fills all places in one pass, so a "%2" inside a command
    // or its output stays as it is.
    const QString shown = QStringLiteral("$ %1\n--- the README shows:\n%2\n--- it printed:\n%3")
                              .arg(command, expected.join(QLatin1Char('\n')), printed.join(QLatin1Char('\n')));
    // A setup command has no output to compare and must exit with 0. A compared one is judged by
    // its output alone, whatever its exit code.
    if (!compared) {
        QVERIFY2(shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0, qPrintable(shown));
        return;
    }
    QVERIFY2(matchesExample(expected, printed), qPrintable(shown));
}

QString TestReadmeExamples::folderFor(const QString &readme)
{
    // Only the first row of a README creates the folder; later rows get the same one back, with
    // the files left in it.
    if (!m_folders.contains(readme)) {
        const QString folder = m_scratch.filePath(readme);
        QDir().mkpath(folder);
        // The link lets commands name files under build/ as the README does; the folder must exist
        // before it can be made.
        QFile::link(QStringLiteral(QUORVANE_BUILD_DIR), folder + QStringLiteral("/build"));
        m_folders.insert(readme, folder);
    }
    return m_folders.value(readme);
}

QTEST_GUILESS_MAIN(TestReadmeExamples)
#include "tst_readmeexamples.moc"
