/*
 * Renders one ProbeResult either as a translated terminal table or as a JSON object with fixed
 * keys. Both forms take the guesses in the order the result holds them, without sorting, so row 1
 * is result.guesses.front(). When the result is confident, that front guess also goes to
 * adviseFor() and its advice is appended. A confident result must therefore hold at least one
 * guess, as the JSON form takes front() without looking.
 */
#include "probereport.h"

#include "encodings.h"
#include "probeadvice.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLocale>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

QString hexCode(int code, int digits)
{
    return QStringLiteral("%1").arg(code, digits, 16, QLatin1Char('0')).toUpper();
}

// The prefix follows the encoding pointer: a run numbered from 0x20 reads U+0020, but the UNICODE
// run has an encoding, so its first code reads 0000 without U+.
QString firstCodeText(const RecordRun &run)
{
    return run.encoding ? hexCode(run.firstCode, 4) : QStringLiteral("U+") + hexCode(run.firstCode, 4);
}

QString percent(double share)
{
    return QStringLiteral("%1%").arg(qRound(share * 100));
}

// A guess judged by reference shows its counts, such as 18 of 20 characters; otherwise the counts
// are passed over and the score stands in.
QString evidenceText(const ProbeGuess &guess)
{
    if (guess.byReference)
        return QCoreApplication::translate("quorvane-font", "%1 of %2 characters").arg(guess.recognised).arg(guess.compared);
    return QCoreApplication::translate("quorvane-font", "smoothness %1").arg(guess.score, 0, 'f', 2);
}

// The characters a terminal gives two columns: hangul jamo, the CJK
// blocks (hanzi, kana, CJK punctuation), hangul syllables and fullwidth
// forms, as the hanzi of a translated heading.
constexpr std::pair<char16_t, char16_t> kWideCharacters[] = {
    {0x1100, 0x115F}, {0x2E80, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
};

// How many columns a terminal gives `text`.
qsizetype terminalWidth(const QString &text)
{
    // Counts UTF-16 units, not characters. Surrogates (D800-DFFF) lie outside the wide ranges, so
    // a character above U+FFFF comes to 1 + 1 = 2 columns.
    qsizetype width = 0;
    for (const QChar c : text) {
        const bool wide = std::any_of(std::begin(kWideCharacters), std::end(kWideCharacters),
                                      [c](const auto &range) { return c.unicode() >= range.first && c.unicode() <= range.second; });
        width += wide ? 2 : 1;
    }
    return width;
}

// One row of the table of guesses; the columns line up in a terminal.
QString tableRow(const QStringList &cells)
{
    // Seven widths for eight columns: the last, the evidence, is not padded. A new column needs
    // its width here, its heading in probeReportText() and its cell in guessRow(), at the same
    // place in all three.
    static const int widths[] = {3, 6, 7, 7, 26, 7, 22};
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // Pads to the column's width plus one space of gap: 16x16 in a 7-wide column gets 2 + 1
        // spaces. The qMax keeps the count from going negative, so an overlong cell is not cut but
        // pushes the rest of its row right.
        row += cells[i];
        if (i < qsizetype(std::size(widths)))
            row += QString(qMax<qsizetype>(widths[i] - terminalWidth(cells[i]), 0) + 1, QLatin1Char(' '));
    }
    return row.trimmed() + QLatin1Char('\n');
}

QString guessRow(int rank, const ProbeGuess &guess)
{
    // section() leaves out the first space-separated word of layoutDescription(), so the layout
    // column depends on how that text begins.
    const Placement &placement = guess.placement;
    return tableRow({QString::number(rank), percent(guess.confidence),
                     QStringLiteral("%1x%2").arg(guess.layout.width).arg(guess.layout.height),
                     QString::number(placement.recordSize),
                     QStringLiteral("%1 (%2)").arg(describeRun(placement.run)).arg(placement.run.count),
                     QString::number(placement.headerBytes),
                     layoutDescription(guess.layout).section(QLatin1Char(' '), 1),
                     evidenceText(guess)});
}

// viewerReady wins over locateOffset, so at most one of the two viewer hints is shown. The convert
// command is separate and can follow either or stand alone; with none of the three the text is
// empty.
QString adviceText(const ProbeAdvice &advice)
{
    QString text;
    if (advice.viewerReady) {
        text += QCoreApplication::translate("quorvane-font", "Open it in the viewer with 宽 %1, 高 %2, 编码 %3.\n")
                    .arg(advice.width).arg(advice.height).arg(advice.encoding);
    } else if (advice.locateOffset) {
        text += QCoreApplication::translate("quorvane-font", "The viewer shows it with 宽 %1, 高 %2 by record number only, in 定位 mode:\n"
                               "the record to type is %3.\n")
                    .arg(advice.width).arg(advice.height).arg(advice.locateExample);
    }
    if (!advice.convertCommand.isEmpty()) {
        text += advice.viewerReady || advice.locateOffset
            ? QCoreApplication::translate("quorvane-font", "To have it in code order from the first code:\n")
            : QCoreApplication::translate("quorvane-font", "To turn it into the viewer's layout:\n");
        text += QStringLiteral("  ") + advice.convertCommand + QLatin1Char('\n');
    }
    return text;
}

QJsonObject guessJson(const ProbeGuess &guess)
{
    const Placement &placement = guess.placement;
    const RecordRun &run = placement.run;
    // Confidence and score are rounded to three decimals by way of an integer: 0.87654 becomes 877
    // / 1000 = 0.877. A numbered run gives null for the encoding, so the key is still present.
    return QJsonObject{
        {QStringLiteral("confidence"), qRound(guess.confidence * 1000) / 1000.0},
        {QStringLiteral("width"), guess.layout.width},
        {QStringLiteral("height"), guess.layout.height},
        {QStringLiteral("recordSize"), qint64(placement.recordSize)},
        {QStringLiteral("records"), run.count},
        {QStringLiteral("encoding"), run.encoding ? QJsonValue(run.encoding->displayName()) : QJsonValue()},
        {QStringLiteral("firstCode"), firstCodeText(run)},
        {QStringLiteral("firstRecord"), run.firstRecord()},
        {QStringLiteral("headerBytes"), qint64(placement.headerBytes)},
        {QStringLiteral("scan"), scanName(guess.layout.scan)},
        {QStringLiteral("bitOrder"), bitOrderName(guess.layout.bitOrder)},
        {QStringLiteral("ink"), guess.layout.inkIsOne ? 1 : 0},
        {QStringLiteral("judgedBy"), guess.byReference ? QStringLiteral("reference") : QStringLiteral("smoothness")},
        {QStringLiteral("compared"), guess.compared},
        {QStringLiteral("recognised"), guess.recognised},
        {QStringLiteral("score"), qRound(guess.score * 1000) / 1000.0},
    };
}

QJsonObject adviceJson(const ProbeAdvice &advice)
{
    QJsonObject json{
        {QStringLiteral("viewerReady"), advice.viewerReady},
        {QStringLiteral("width"), advice.width},
        {QStringLiteral("height"), advice.height},
        {QStringLiteral("encoding"), advice.encoding.isEmpty() ? QJsonValue() : QJsonValue(advice.encoding)},
    };
    // Left out rather than set to null when there is no offset, unlike encoding above. Not tied to
    // viewerReady, so both can appear here though the text shows one.
    if (advice.locateOffset) {
        json.insert(QStringLiteral("locateOffset"), *advice.locateOffset);
        json.insert(QStringLiteral("locateExample"), advice.locateExample);
    }
    if (!advice.convertCommand.isEmpty())
        json.insert(QStringLiteral("convert"), advice.convertCommand);
    return json;
}

// Not translated, unlike the sentence in the text report, so that a script can compare the verdict
// in any language.
const QString kNoConfidentGuess = QStringLiteral("no confident guess");

} // namespace

QString describeRun(const RecordRun &run)
{
    if (run.encoding)
        return QCoreApplication::translate("quorvane-font", "%1 from %2").arg(run.encoding->displayName(), firstCodeText(run));
    return QCoreApplication::translate("quorvane-font", "records from %1").arg(firstCodeText(run));
}

QString probeReportText(const ProbeResult &result, const QString &path)
{
    // Path and size go in with one arg() call, so a path containing %2 stays as typed. The C
    // locale keeps the number the same whatever the user's locale.
    QString text = QCoreApplication::translate("quorvane-font", "%1: %2 bytes, ").arg(path, QLocale::c().toString(qint64(result.fileSize)));
    text += result.referenceName.isEmpty()
        ? QCoreApplication::translate("quorvane-font", "no reference font: judged by the look of the dots alone\n")
        : QCoreApplication::translate("quorvane-font", "compared with %1\n").arg(result.referenceName);
    if (result.guesses.empty())
        return text + QCoreApplication::translate("quorvane-font", "No guess: no known number of records fits this size.\n");
    // The headings of the table's columns, in the order of tableRow().
    text += tableRow({QStringLiteral("#"), QCoreApplication::translate("probe table", "conf."),
                      QCoreApplication::translate("probe table", "cell"),
                      QCoreApplication::translate("probe table", "record"),
                      QCoreApplication::translate("probe table", "code order (records)"),
                      QCoreApplication::translate("probe table", "header"),
                      QCoreApplication::translate("probe table", "layout"),
                      QCoreApplication::translate("probe table", "recognised")});
    int rank = 0;
    for (const ProbeGuess &guess : result.guesses)
        text += guessRow(++rank, guess);
    // The table stays even without confidence, but the advice is withheld. The guesses cannot be
    // empty by here.
    if (!result.confident)
        return text + QCoreApplication::translate("quorvane-font", "No confident guess: no reading of this file is clearly better than chance.\n");
    return text + adviceText(adviseFor(result.guesses.front(), path));
}

QJsonObject probeReportJson(const ProbeResult &result, const QString &path)
{
    QJsonArray guesses;
    for (const ProbeGuess &guess : result.guesses)
        guesses.append(guessJson(guess));
    QJsonObject json{
        {QStringLiteral("file"), path},
        {QStringLiteral("size"), qint64(result.fileSize)},
        {QStringLiteral("reference"), result.referenceName.isEmpty() ? QJsonValue() : QJsonValue(result.referenceName)},
        {QStringLiteral("verdict"), result.confident ? QStringLiteral("confident") : kNoConfidentGuess},
        {QStringLiteral("guesses"), guesses},
    };
    // Without confidence the key is missing altogether, while guesses is still an array, possibly
    // empty.
    if (result.confident)
        json.insert(QStringLiteral("advice"), adviceJson(adviseFor(result.guesses.front(), path)));
    return json;
}
