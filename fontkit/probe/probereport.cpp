/*
 * Writes a probe's result as terminal text and as JSON. Both reports build on the same helpers for
 * code ranges, doubts and advice, and get their command lines from adviseFor. A result with
 * sections takes precedence: the text then lists the sections in place of the table, and the JSON
 * verdict says so. Otherwise the text shows the table of guesses, followed by details and commands
 * for the first guess if the result is confident, or by the reason for doubt if it is not. Text
 * meant for people goes through translate, while JSON keys and verdicts are fixed strings.
 */
#include "probe/probe.h"

#include <QCoreApplication>

#include "encodings.h"

#include <QJsonArray>
#include <QLocale>

#include <iterator>

namespace {

// Rounds to a whole percent, so 0.896 prints as 90%. The verdict comes from
// ProbeResult::confident, not from this figure.
QString percent(double share)
{
    return QStringLiteral("%1%").arg(qRound(share * 100));
}

QString orderName(const ProbeGuess &guess)
{
    return guess.encoding ? QString(guess.encoding->displayName()) : QCoreApplication::translate("quorvane-font", "single-byte");
}

// "GB2312 A1A1-FEFE": the order and the codes of the first and last record.
QString codeRange(const ProbeGuess &guess)
{
    // The three-argument arg() fills all places in one pass, so nothing inside a name or code is
    // taken for a place marker.
    return QStringLiteral("%1 %2-%3")
        .arg(orderName(guess), codeOfOrdinal(guess.encoding, guess.firstOrdinal),
             codeOfOrdinal(guess.encoding, guess.lastOrdinal()));
}

// Shares one column between two kinds of evidence: counts of recognised characters, or the score
// itself when no reference was used, where the counts would say nothing.
QString evidenceText(const ProbeGuess &guess)
{
    if (guess.byReference)
        return QCoreApplication::translate("quorvane-font", "%1 of %2 characters").arg(guess.recognised).arg(guess.compared);
    return QCoreApplication::translate("quorvane-font", "smoothness %1").arg(guess.score, 0, 'f', 2);
}

// Columns a cell takes in a terminal: CJK characters (a translated column
// name) take two, so the padding counts them twice.
qsizetype terminalWidth(const QString &cell)
{
    // Starts from one column per UTF-16 unit and adds one for units from 0x1100 up: 定位 has size 2
    // and width 4.
    qsizetype width = cell.size();
    for (QChar c : cell)
        width += c.unicode() >= 0x1100 ? 1 : 0;
    return width;
}

// A cell wider than its column is kept whole and gets no padding, which pushes the rest of its row
// to the right instead of losing text.
QString padded(const QString &cell, int width)
{
    return cell + QString(qMax<qsizetype>(0, width - terminalWidth(cell)), QLatin1Char(' '));
}

// One row of the table of guesses; the columns line up in a terminal.
QString tableRow(const QStringList &cells)
{
    // Nine widths for ten cells: the last, the evidence, is not padded since nothing follows it.
    // The widths go by position, so a column added or moved must change here, in guessRow and in
    // the heading row of probeReportText together.
    static const int widths[] = {2, 5, 6, 6, 24, 7, 6, 7, 22};
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i)
        row += i < qsizetype(std::size(widths)) ? padded(cells[i], widths[i]) + QLatin1Char(' ') : cells[i];
    return row.trimmed() + QLatin1Char('\n');
}

QString guessRow(int rank, const ProbeGuess &guess)
{
    // section(' ', 1) drops the first word of the layout's description and keeps the rest; the
    // cell size already has a column of its own.
    return tableRow({QString::number(rank), percent(guess.confidence),
                     QStringLiteral("%1x%2").arg(guess.layout.width).arg(guess.layout.height),
                     QString::number(guess.recordSize()), codeRange(guess), QString::number(guess.records),
                     QString::number(guess.headerBytes), QString::number(guess.trailerBytes),
                     layoutDescription(guess.layout).section(QLatin1Char(' '), 1), evidenceText(guess)});
}

// What the best guess says beyond its row: zones, records past the end,
// header and trailer.
QString details(const ProbeGuess &guess)
{
    QString text;
    if (!guess.segments.empty()) {
        text += QCoreApplication::translate("quorvane-font", "The file's zones follow the code order at different offsets:\n");
        // Both ends are inclusive, hence the -1: a zone of 94 records from record 0 is listed as
        // records 0-93.
        for (const ProbeSegment &segment : guess.segments) {
            text += QCoreApplication::translate("quorvane-font", "  records %1-%2: %3-%4 (%5 records)\n")
                        .arg(segment.fileRecord)
                        .arg(segment.fileRecord + segment.records - 1)
                        .arg(codeOfOrdinal(guess.encoding, segment.firstOrdinal),
                             codeOfOrdinal(guess.encoding, segment.firstOrdinal + segment.records - 1))
                        .arg(segment.records);
        }
        for (size_t i = 1; i < guess.segments.size(); ++i) {
            const ProbeSegment &before = guess.segments[i - 1];
            // gapFrom is the ordinal just after one zone and gapTo the one just before the next.
            // In GB2312, a zone of 846 records from 0 followed by one from 1410 leaves out 846 to
            // 1409, which is AAA1-AFFE, 564 records.
            const qint64 gapFrom = before.firstOrdinal + before.records;
            const qint64 gapTo = guess.segments[i].firstOrdinal - 1;
            // Zones that touch in the code order make gapTo one less than gapFrom, and nothing is
            // listed for them.
            if (gapTo >= gapFrom)
                text += QCoreApplication::translate("quorvane-font", "  left out: %1-%2 (%3 records)\n")
                            .arg(codeOfOrdinal(guess.encoding, gapFrom), codeOfOrdinal(guess.encoding, gapTo))
                            .arg(gapTo - gapFrom + 1);
        }
    }
    if (const qint64 past = guess.pastStandardEnd(); past > 0) {
        // The encoding is not null here, as pastStandardEnd() is 0 for single-byte fonts. Ordinals
        // count from 0, so recordCount() is itself the first one past the table: with 8836 records
        // the table ends at 8835.
        const qint64 end = guess.encoding->recordCount();
        text += QCoreApplication::translate("quorvane-font", "%1 records past the end of the %2 table: %3-%4.\n")
                    .arg(past)
                    .arg(guess.encoding->displayName(), codeOfOrdinal(guess.encoding, end),
                         codeOfOrdinal(guess.encoding, guess.lastOrdinal()));
    }
    // One arg() call fills both places marked %1.
    if (guess.headerBytes > 0)
        text += QCoreApplication::translate("quorvane-font", "A %1-byte header comes before the first record: every record is %1 bytes on.\n")
                    .arg(guess.headerBytes);
    if (guess.trailerBytes > 0)
        text += QCoreApplication::translate("quorvane-font", "%1 bytes after the last whole record are a trailer: they shift no record.\n")
                    .arg(guess.trailerBytes);
    return text;
}

// Why a reading that the references otherwise support is not trusted.
QString doubtText(const ProbeGuess &guess)
{
    // There is no default case, so a compiler can warn when a new Doubt is not handled. Both
    // messages speak of guess #1, so only the first guess may be passed; without a doubt the
    // result is empty and can be appended as it is.
    switch (guess.doubt) {
    case ProbeGuess::Doubt::None:
        break;
    case ProbeGuess::Doubt::RecognitionDrops:
        // doubtFrom is an ordinal, not a file record, and has a meaning only for this kind of
        // doubt; in the others it stays at -1.
        return QCoreApplication::translate("quorvane-font", "From %1 on, far fewer characters are recognised than before it: a zone of the table may be left out just before %1 (every later code then opens a wrong record), or another font may start there. Compare glyphs on both sides of %1 before trusting guess #1.\n")
            .arg(codeOfOrdinal(guess.encoding, guess.doubtFrom));
    case ProbeGuess::Doubt::StrayBytesMakeARecord:
        return QCoreApplication::translate("quorvane-font", "Guess #1's header and trailer add up to whole records: the file may as well be whole records from its first byte, every glyph a line or two higher or lower. Compare both before trusting it.\n");
    }
    return QString();
}

// The doubt as the JSON report names it.
QJsonValue doubtJson(const ProbeGuess &guess)
{
    // Without a doubt the value is JSON null, so the "doubt" key is still present in a guess. The
    // kinds are not translated, which lets a program compare them.
    switch (guess.doubt) {
    case ProbeGuess::Doubt::None:
        break;
    case ProbeGuess::Doubt::RecognitionDrops:
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("recognition drops")},
                           {QStringLiteral("from"), codeOfOrdinal(guess.encoding, guess.doubtFrom)}};
    case ProbeGuess::Doubt::StrayBytesMakeARecord:
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("stray bytes make a record")}};
    }
    return QJsonValue();
}

// The locate rule comes first, then the commands in the order they must be run: the viewer command
// opens the file that the conversion writes. Without a conversion the viewer command stands alone
// under its own heading.
QString adviceText(const ProbeAdvice &advice)
{
    QString text;
    if (!advice.locateRule.isEmpty())
        text += QCoreApplication::translate("quorvane-font", "Codes do not line up with records: in 定位 mode the record to type is %1.\n")
                    .arg(advice.locateRule);
    if (!advice.convertCommand.isEmpty())
        text += QCoreApplication::translate("quorvane-font", "To turn it into the viewer's layout, then open it:\n  %1\n").arg(advice.convertCommand);
    else
        text += QCoreApplication::translate("quorvane-font", "To open it:\n");
    return text + QStringLiteral("  ") + advice.viewerCommand + QLatin1Char('\n');
}

// Describes a reading without its advice, which callers add where it applies. Zones are listed
// with inclusive first and last codes, and the list is an empty array when the file follows one
// offset.
QJsonObject guessJson(const ProbeGuess &guess)
{
    QJsonArray segments;
    for (const ProbeSegment &segment : guess.segments) {
        segments.append(QJsonObject{
            {QStringLiteral("fileRecord"), segment.fileRecord},
            {QStringLiteral("records"), segment.records},
            {QStringLiteral("firstCode"), codeOfOrdinal(guess.encoding, segment.firstOrdinal)},
            {QStringLiteral("lastCode"), codeOfOrdinal(guess.encoding, segment.firstOrdinal + segment.records - 1)},
        });
    }
    // Confidence and score are rounded to three decimals: 0.98765 becomes 988 / 1000.0 = 0.988.
    // "firstRecord" is the ordinal of the first record in the code order (its code in a
    // single-byte font), whereas "fileRecord" in a segment is a position in the file. "encoding"
    // is null for a single-byte font, where the text report writes a name.
    return QJsonObject{
        {QStringLiteral("confidence"), qRound(guess.confidence * 1000) / 1000.0},
        {QStringLiteral("width"), guess.layout.width},
        {QStringLiteral("height"), guess.layout.height},
        {QStringLiteral("recordSize"), qint64(guess.recordSize())},
        {QStringLiteral("records"), guess.records},
        {QStringLiteral("encoding"), guess.encoding ? QJsonValue(guess.encoding->displayName()) : QJsonValue()},
        {QStringLiteral("firstCode"), codeOfOrdinal(guess.encoding, guess.firstOrdinal)},
        {QStringLiteral("lastCode"), codeOfOrdinal(guess.encoding, guess.lastOrdinal())},
        {QStringLiteral("firstRecord"), guess.firstOrdinal},
        {QStringLiteral("pastStandardEnd"), guess.pastStandardEnd()},
        {QStringLiteral("segments"), segments},
        {QStringLiteral("doubt"), doubtJson(guess)},
        {QStringLiteral("headerBytes"), guess.headerBytes},
        {QStringLiteral("trailerBytes"), guess.trailerBytes},
        {QStringLiteral("scan"), scanName(guess.layout.scan)},
        {QStringLiteral("bitOrder"), bitOrderName(guess.layout.bitOrder)},
        {QStringLiteral("ink"), guess.layout.inkIsOne ? 1 : 0},
        {QStringLiteral("judgedBy"), guess.byReference ? QStringLiteral("reference") : QStringLiteral("smoothness")},
        {QStringLiteral("compared"), guess.compared},
        {QStringLiteral("recognised"), guess.recognised},
        {QStringLiteral("score"), qRound(guess.score * 1000) / 1000.0},
    };
}

// Only "viewer" is certain to be there; "convert" and "locate" are left out when empty, so a
// reader of the JSON has to test for the keys.
QJsonObject adviceJson(const ProbeAdvice &advice)
{
    QJsonObject json{{QStringLiteral("viewer"), advice.viewerCommand}};
    if (!advice.convertCommand.isEmpty())
        json.insert(QStringLiteral("convert"), advice.convertCommand);
    if (!advice.locateRule.isEmpty())
        json.insert(QStringLiteral("locate"), advice.locateRule);
    return json;
}

const QString kNoConfidentGuess = QStringLiteral("no confident guess");

QString sectionsText(const ProbeResult &result, const QString &path)
{
    // The count passed last replaces %n and also lets a translation choose its plural form.
    QString text = QCoreApplication::translate("quorvane-font", "The file holds %n fonts back to back, each to be opened on its own:\n", nullptr, int(result.sections.size()));
    for (const ProbeGuess &section : result.sections)
        text += probeSectionText(section, path);
    return text;
}

QJsonArray sectionsJson(const ProbeResult &result, const QString &path)
{
    QJsonArray sections;
    for (const ProbeGuess &section : result.sections)
        sections.append(probeSectionJson(section, path));
    return sections;
}

} // namespace

// One section of a file of several fonts: where it lies, what it is, how
// to open it.
QString probeSectionText(const ProbeGuess &section, const QString &path)
{
    // `end` is exclusive, so the last byte printed is end - 1: a section at 1024 with 94 records
    // of 32 bytes ends at 4032 and is shown as bytes 1024-4031.
    const qint64 end = section.headerBytes + section.records * section.recordSize();
    QString text = QCoreApplication::translate("quorvane-font", "Bytes %1-%2: %3, %4, %5 records, %6 sure\n")
                       .arg(section.headerBytes)
                       .arg(end - 1)
                       .arg(layoutDescription(section.layout), codeRange(section))
                       .arg(section.records)
                       .arg(percent(section.confidence));
    // The section's header is its offset in the whole file, so `path` can stay the whole file. An
    // offset of whole records, in the viewer's layout, is opened by record number; other sections
    // are cut out with --skip, and with --count where bytes follow them.
    const ProbeAdvice advice = adviseFor(section, path);
    if (!advice.convertCommand.isEmpty())
        text += QStringLiteral("  ") + advice.convertCommand + QLatin1Char('\n');
    text += QStringLiteral("  ") + advice.viewerCommand + QLatin1Char('\n');
    if (!advice.locateRule.isEmpty())
        text += QCoreApplication::translate("quorvane-font", "  in 定位 mode the record to type is %1\n").arg(advice.locateRule);
    return text;
}

QJsonObject probeSectionJson(const ProbeGuess &section, const QString &path)
{
    // "offset" repeats headerBytes, and "length" covers the records alone, without the trailer
    // that reaches to the end of the whole file. Advice is added whatever the section's
    // confidence, so a reader should weigh that too.
    QJsonObject json = guessJson(section);
    json.insert(QStringLiteral("offset"), section.headerBytes);
    json.insert(QStringLiteral("length"), section.records * section.recordSize());
    json.insert(QStringLiteral("advice"), adviceJson(adviseFor(section, path)));
    return json;
}

QString probeReportText(const ProbeResult &result, const QString &path)
{
    // The C locale keeps the size written the same way whatever the user's locale is.
    QString text = QCoreApplication::translate("quorvane-font", "%1: %2 bytes, ").arg(path, QLocale::c().toString(result.fileSize));
    text += result.referenceName.isEmpty()
        ? QCoreApplication::translate("quorvane-font", "no reference font: judged by the look of the dots alone\n")
        : QCoreApplication::translate("quorvane-font", "compared with %1\n").arg(result.referenceName);
    // Tested before the guesses: a result may hold both, and the sections then replace the table,
    // the details and the advice for the first guess.
    if (!result.sections.empty())
        return text + sectionsText(result, path);
    // Has to come before the code below, which calls front() on the guesses in both of its
    // branches.
    if (result.guesses.empty())
        return text + QCoreApplication::translate("quorvane-font", "No confident guess: nothing in it repeats like records of glyphs.\n");
    // The headings go through tableRow like the guesses, so translated ones are padded by their
    // width in the terminal. Their order must match the cells of guessRow.
    text += tableRow({QStringLiteral("#"), QCoreApplication::translate("quorvane-font", "conf."), QCoreApplication::translate("quorvane-font", "cell"), QCoreApplication::translate("quorvane-font", "record"),
                      QCoreApplication::translate("quorvane-font", "codes"), QCoreApplication::translate("quorvane-font", "records"), QCoreApplication::translate("quorvane-font", "header"),
                      QCoreApplication::translate("quorvane-font", "trailer"), QCoreApplication::translate("quorvane-font", "layout"), QCoreApplication::translate("quorvane-font", "recognised")});
    int rank = 0;
    for (const ProbeGuess &guess : result.guesses)
        text += guessRow(++rank, guess);
    // Without confidence no command is offered: the report ends with the doubt, if there is one,
    // and the verdict. The runner-up is mentioned only when a second guess exists.
    if (!result.confident) {
        return text + doubtText(result.guesses.front()) + (result.guesses.size() > 1
            ? QCoreApplication::translate("quorvane-font", "No confident guess: the content does not decide between readings (the runner-up is #2).\n")
            : QCoreApplication::translate("quorvane-font", "No confident guess: the content does not decide between readings.\n"));
    }
    const ProbeGuess &best = result.guesses.front();
    return text + details(best) + adviceText(adviseFor(best, path));
}

QJsonObject probeReportJson(const ProbeResult &result, const QString &path)
{
    QJsonArray guesses;
    for (const ProbeGuess &guess : result.guesses)
        guesses.append(guessJson(guess));
    // "guesses" is present even when empty, and "reference" is null when no font was compared. In
    // the verdict, sections win over confidence.
    QJsonObject json{
        {QStringLiteral("file"), path},
        {QStringLiteral("size"), result.fileSize},
        {QStringLiteral("reference"), result.referenceName.isEmpty() ? QJsonValue() : QJsonValue(result.referenceName)},
        {QStringLiteral("verdict"), !result.sections.empty() ? QStringLiteral("sections")
                                    : result.confident     ? QStringLiteral("confident")
                                                           : kNoConfidentGuess},
        {QStringLiteral("guesses"), guesses},
    };
    // A confident result must hold at least one guess, as front() is taken without a test. This
    // check does not look at the sections, so advice for the whole file can stand beside them when
    // the result has both; in the text report the sections alone are shown.
    if (result.confident)
        json.insert(QStringLiteral("advice"), adviceJson(adviseFor(result.guesses.front(), path)));
    if (!result.sections.empty())
        json.insert(QStringLiteral("sections"), sectionsJson(result, path));
    return json;
}
