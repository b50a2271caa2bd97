// quorvane-font speaks the user's language: Simplified Chinese where the
// locale says zh_CN, English, the language of its sources, otherwise.

#include "fonttool.h"

#include <QFile>
#include <QLibraryInfo>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// How the program names itself in a usage line: as it was started.
const QString kTool = QStringLiteral(QUORVANE_FONT_TOOL);
// Qt's own Chinese words (Debian's qt6-translations-l10n).
const QString kQtChinese = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void answersInTheLocalesLanguage_data();
    void answersInTheLocalesLanguage();

private:
    QTemporaryDir m_dir;
};

void TestTranslations::answersInTheLocalesLanguage_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");  // one whole line of stdout, or of stderr on failure

    const QStringList help{QStringLiteral("--help")};
    const QStringList unknown{QStringLiteral("frobnicate")};
    QTest::newRow("usage, English") << QByteArray("C.UTF-8") << help << 0 << QStringLiteral("Commands:");
    QTest::newRow("usage, Chinese") << QByteArray("zh_CN.UTF-8") << help << 0 << QStringLiteral("命令：");
    QTest::newRow("a command's summary, Chinese")
        << QByteArray("zh_CN.UTF-8") << help << 0
        << QStringLiteral("  probe     推测未知的点阵字库文件是什么，以及如何打开或转换它");
    QTest::newRow("usage, German: no catalogue, so English")
        << QByteArray("de_DE.UTF-8") << help << 0 << QStringLiteral("Commands:");
    // Traditional Chinese is not what the catalogue holds.
    QTest::newRow("usage, Chinese of Taiwan: English")
        << QByteArray("zh_TW.UTF-8") << help << 0 << QStringLiteral("Commands:");
    // Qt's own words in the usage line, when Qt's translations are there.
    const QStringList buildHelp{QStringLiteral("build"), QStringLiteral("--help")};
    QTest::newRow("a command's usage, English")
        << QByteArray("C.UTF-8") << buildHelp << 0 << QStringLiteral("Usage: %1 build [options]").arg(kTool);
    if (QFile::exists(kQtChinese))
        QTest::newRow("a command's usage, Chinese")
            << QByteArray("zh_CN.UTF-8") << buildHelp << 0 << QStringLiteral("用法：%1 build [选项]").arg(kTool);
    // A message made in the toolkit's library, not in its command line, and
    // the probe's report to its advice; they read the GB2312 sample font.
    const QString font = QStringLiteral(QUORVANE_SAMPLES_DIR "/unifont-gb2312-16x16.bin");
    if (QFile::exists(font)) {
        const QStringList badCode{QStringLiteral("show"), QStringLiteral("--font"), font,
                                  QStringLiteral("--encoding"), QStringLiteral("GB2312"),
                                  QStringLiteral("--code"), QStringLiteral("FFFF")};
        QTest::newRow("a library's message, English")
            << QByteArray("C.UTF-8") << badCode << 1 << QStringLiteral("quorvane-font: FFFF is not a GB2312 code");
        QTest::newRow("a library's message, Chinese")
            << QByteArray("zh_CN.UTF-8") << badCode << 1 << QStringLiteral("quorvane-font: FFFF 不是 GB2312 的代码");
        const QStringList probe{QStringLiteral("probe"), font};
        QTest::newRow("the probe's report, English")
            << QByteArray("C.UTF-8") << probe << 0 << QStringLiteral("To open it:");
        QTest::newRow("the probe's report, Chinese")
            << QByteArray("zh_CN.UTF-8") << probe << 0 << QStringLiteral("打开它：");
        // A subset's characters the encoding lacks (Hangul has no GB2312 code).
        const QStringList strictSubset{QStringLiteral("convert"), QStringLiteral("-i"), font,
                                       QStringLiteral("--encoding"), QStringLiteral("GB2312"),
                                       QStringLiteral("--chars"), QStringLiteral("一한"), QStringLiteral("--strict"),
                                       QStringLiteral("-o"),
                                       QDir::temp().filePath(QStringLiteral("quorvane-strict-subset.bin"))};
        // A list of characters saved as UTF-16: the advice names iconv.
        const QString utf16 = m_dir.filePath(QStringLiteral("chars.txt"));
        QFile chars(utf16);
        if (chars.open(QIODevice::WriteOnly))
            chars.write(QByteArray("\xFF\xFE\x00\x4E", 4));
        chars.close();
        const QStringList utf16Subset{QStringLiteral("convert"), QStringLiteral("-i"), font,
                                      QStringLiteral("--encoding"), QStringLiteral("GB2312"),
                                      QStringLiteral("--chars-from"), utf16,
                                      QStringLiteral("-o"), m_dir.filePath(QStringLiteral("subset.bin"))};
        QTest::newRow("the iconv advice, English")
            << QByteArray("C.UTF-8") << utf16Subset << 1
            << QStringLiteral("quorvane-font: %1: UTF-16LE text, not UTF-8 (convert it first: iconv -f UTF-16LE -t UTF-8)").arg(utf16);
        QTest::newRow("the iconv advice, Chinese")
            << QByteArray("zh_CN.UTF-8") << utf16Subset << 1
            << QStringLiteral("quorvane-font: %1：这是 UTF-16LE 文字，不是 UTF-8（请先转换：iconv -f UTF-16LE -t UTF-8）").arg(utf16);
        QTest::newRow("a subset's message, English")
            << QByteArray("C.UTF-8") << strictSubset << 1
            << QStringLiteral("quorvane-font: 1 character has no GB2312 code: 한 (--strict)");
        QTest::newRow("a subset's message, Chinese")
            << QByteArray("zh_CN.UTF-8") << strictSubset << 1
            << QStringLiteral("quorvane-font: 1 个字符没有 GB2312 的代码：한（--strict）");
    }
    QTest::newRow("the output formats, Chinese")
        << QByteArray("zh_CN.UTF-8") << help << 0 << QStringLiteral("输出格式（build 和 convert 的 --format）：");
    // A message of the toolkit's one list of messages said in several places.
    const QStringList badCharset{QStringLiteral("show"), QStringLiteral("--font"), QStringLiteral("any.bin"),
                                 QStringLiteral("--encoding"), QStringLiteral("SJIS"), QStringLiteral("--charset"),
                                 QStringLiteral("NO-SUCH-SET"), QStringLiteral("--code"), QStringLiteral("889F")};
    QTest::newRow("a listed message, English")
        << QByteArray("C.UTF-8") << badCharset << 2
        << QStringLiteral("quorvane-font: iconv does not know the character set \"NO-SUCH-SET\"");
    QTest::newRow("a listed message, Chinese")
        << QByteArray("zh_CN.UTF-8") << badCharset << 2 << QStringLiteral("quorvane-font: iconv 不认识字符集“NO-SUCH-SET”");
    QTest::newRow("error, English") << QByteArray("en_GB.UTF-8") << unknown << 2
                                    << QStringLiteral("quorvane-font: unknown command \"frobnicate\" "
                                                      "(see quorvane-font --help)");
    QTest::newRow("error, Chinese") << QByteArray("zh_CN.UTF-8") << unknown << 2
                                    << QStringLiteral("quorvane-font: 未知命令“frobnicate”（见 quorvane-font --help）");
}

void TestTranslations::answersInTheLocalesLanguage()
{
    QFETCH(QByteArray, lang);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, line);

    // LANG alone decides, as on a desktop whose user picked a language.
    for (const char *overriding : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(overriding);
    qputenv("LANG", lang);
    const ToolRun run = runFontTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    const QStringList lines = QString::fromUtf8(exitCode == 0 ? run.out : run.err).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(line), qPrintable(lines.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
