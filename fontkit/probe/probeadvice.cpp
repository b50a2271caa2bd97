/*
 * Turns a reading of a font file into the shell commands that open it. adviseFor chooses between
 * two paths: a viewer command on the file itself, or a conversion followed by a viewer command on
 * its output. For the second it edits a copy of the reading to describe the converted file, then
 * hands that copy to the same helpers. They map an ordinal, a number in the code order, to a
 * record, so a reading's firstOrdinal, records, headerBytes and segments have to agree before a
 * helper is called.
 */
#include "probe/probe.h"

#include "encodings.h"
#include "model/shellwords.h"
#include "probe/references.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

// All three must hold, since the viewer command has no option for scan, bit order or ink; a layout
// that differs in one of them is converted first.
bool isViewerLayout(const RecordLayout &layout)
{
    return layout.scan == Scan::Rows && layout.bitOrder == BitOrder::MsbFirst && layout.inkIsOne;
}

// The file's record (from its first, after the header) of an ordinal;
// -1 when the file does not hold it.
qint64 recordOfOrdinal(const ProbeGuess &guess, qint64 ordinal)
{
    // One offset serves the whole file: with firstOrdinal 1410, ordinal 4632 is record 3222, while
    // ordinal 0 gives -1410 and so -1.
    if (guess.segments.empty()) {
        const qint64 record = ordinal - guess.firstOrdinal;
        return record >= 0 && record < guess.records ? record : -1;
    }
    // The guess's own firstOrdinal and records are not consulted here; an ordinal that falls
    // between two zones matches neither and ends at -1.
    for (const ProbeSegment &segment : guess.segments) {
        const qint64 record = ordinal - segment.firstOrdinal;
        if (record >= 0 && record < segment.records)
            return segment.fileRecord + record;
    }
    return -1;
}

// A character worth showing first: the first reference character the
// file holds (一 in CJK fonts, a letter in single-byte ones), else the
// first record.
qint64 shownOrdinal(const ProbeGuess &guess)
{
    const CodeOrder order = orderOf(guess.encoding);
    // The first character held wins, so the list's order is the order of preference. Its entries
    // are indexes into referenceCharacters(), not ordinals.
    for (int index : charactersOfOrder(order)) {
        const qint64 ordinal = referenceCharacters()[size_t(index)].ordinalIn(order);
        if (recordOfOrdinal(guess, ordinal) >= 0)
            return ordinal;
    }
    return guess.firstOrdinal;
}

// Reading fonts/a.bin as 16x16 gives fonts/a-viewer-16x16.bin. The conversion's -o and the viewer
// command both take the name from here, which keeps them on the same file.
QString convertedPath(const QString &path, const ProbeGuess &guess)
{
    const QFileInfo info(path);
    const QString name = QStringLiteral("%1-viewer-%2x%3.bin")
                             .arg(info.completeBaseName())
                             .arg(guess.layout.width)
                             .arg(guess.layout.height);
    return info.path() == QLatin1String(".") ? name : info.path() + QLatin1Char('/') + name;
}

// Whether the viewer's code mode finds each code at its record: the
// file starts at the table's first code, with no header and no zone left
// out.
bool codesLineUp(const ProbeGuess &guess)
{
    // The trailer is not tested, because bytes after the last record move no code.
    return guess.encoding && guess.headerBytes == 0 && guess.firstOrdinal == 0 && guess.segments.empty();
}

// `record` is used only when codeMode is off; callers pass 0 otherwise, and turn codeMode on only
// for a reading that has an encoding.
QStringList viewerWords(const ProbeGuess &guess, const QString &file, bool codeMode, qint64 record)
{
    QStringList words{QStringLiteral("quorvane"), QStringLiteral("--width"), QString::number(guess.layout.width),
                      QStringLiteral("--height"), QString::number(guess.layout.height)};
    if (guess.encoding)
        words << QStringLiteral("--encoding") << QString(guess.encoding->displayName());
    const qint64 shown = shownOrdinal(guess);
    if (codeMode)
        words << QStringLiteral("--code") << codeOfOrdinal(guess.encoding, shown);
    else
        words << QStringLiteral("--record") << QString::number(record);
    words << fileArgument(file);
    return words;
}

// The records a conversion keeps: whole records of the table (or all of
// a single-byte font), from the first.
qint64 convertedCount(const ProbeGuess &guess)
{
    if (!guess.encoding)
        return guess.records;
    // With a table of 8836 records and a file of 8000 starting at 1410, 7426 are kept. A file that
    // starts at or past the table's end would give zero or less, hence the floor of 1.
    return qMax<qint64>(1, qMin<qint64>(guess.records, guess.encoding->recordCount() - guess.firstOrdinal));
}

QString convertCommand(const ProbeGuess &guess, const QString &path, bool keepOrder)
{
    const RecordLayout &layout = guess.layout;
    QStringList words{QStringLiteral("quorvane-font"), QStringLiteral("convert"), QStringLiteral("-i"), fileArgument(path)};
    if (guess.headerBytes > 0)
        words << QStringLiteral("--skip") << QString::number(guess.headerBytes);
    words << QStringLiteral("--width") << QString::number(layout.width) << QStringLiteral("--height")
          << QString::number(layout.height) << QStringLiteral("--scan") << scanName(layout.scan)
          << QStringLiteral("--bit-order") << bitOrderName(layout.bitOrder) << QStringLiteral("--ink")
          << QString::number(layout.inkIsOne ? 1 : 0);
    // A single-byte font has no encoding to name, so it is converted by record number, as a file
    // with zones left out is.
    const bool codes = keepOrder && guess.encoding;
    words << QStringLiteral("--encoding") << (codes ? QString(guess.encoding->displayName()) : QStringLiteral("record"));
    if (codes && guess.firstOrdinal > 0)
        words << QStringLiteral("--first-code") << codeOfOrdinal(guess.encoding, guess.firstOrdinal);
    const qint64 count = codes ? convertedCount(guess) : guess.records;
    // Needed when the table's end cuts the records short or a trailer follows them; otherwise
    // everything after the header is records to convert.
    if (count != guess.records || guess.trailerBytes > 0)
        words << QStringLiteral("--count") << QString::number(count);
    if (layout.scan != Scan::Rows)
        words << QStringLiteral("--to-scan") << scanName(Scan::Rows);
    if (layout.bitOrder != BitOrder::MsbFirst)
        words << QStringLiteral("--to-bit-order") << bitOrderName(BitOrder::MsbFirst);
    if (!layout.inkIsOne)
        words << QStringLiteral("--to-ink") << QStringLiteral("1");
    words << QStringLiteral("-o") << fileArgument(convertedPath(path, guess));
    return words.join(QLatin1Char(' '));
}

// The rule is one sum, record = ordinal + offset. A GB2312 file starting at B0A1 (1410) has offset
// -1410, worded as "less 1410"; one header record makes it "less 1409".
QString locateRule(const ProbeGuess &guess, qint64 headerRecords)
{
    const qint64 shown = shownOrdinal(guess);
    const qint64 record = headerRecords + recordOfOrdinal(guess, shown);
    const QString example = QCoreApplication::translate("quorvane-font", "%1 for %2").arg(record).arg(codeOfOrdinal(guess.encoding, shown));
    if (!guess.segments.empty())
        return QCoreApplication::translate("quorvane-font", "zone by zone (see the zones above), e.g. %1").arg(example);
    const qint64 offset = headerRecords - guess.firstOrdinal;
    const QString order = guess.encoding
        ? QCoreApplication::translate("quorvane-font", "the code's %1 record number").arg(guess.encoding->displayName())
        : QCoreApplication::translate("quorvane-font", "the character's code");
    // Reached by a single-byte font that starts at code 0, or when the header holds exactly
    // firstOrdinal records.
    if (offset == 0)
        return QCoreApplication::translate("quorvane-font", "%1, e.g. %2").arg(order, example);
    const QString rule = offset < 0 ? QCoreApplication::translate("quorvane-font", "%1 less %2, e.g. %3") : QCoreApplication::translate("quorvane-font", "%1 plus %2, e.g. %3");
    return rule.arg(order).arg(qAbs(offset)).arg(example);
}

} // namespace

ProbeAdvice adviseFor(const ProbeGuess &guess, const QString &path)
{
    ProbeAdvice advice;
    const qsizetype size = guess.recordSize();
    // A header of whole records can be counted as records: 64 bytes before 32-byte records are 2
    // of them, while 40 bytes leave 8 over and lead to a conversion with --skip. The record size
    // must not be zero.
    const bool wholeHeader = guess.headerBytes % size == 0;
    const qint64 headerRecords = guess.headerBytes / size;
    if (isViewerLayout(guess.layout) && wholeHeader) {
        if (codesLineUp(guess))
            advice.viewerCommand = viewerWords(guess, path, true, 0).join(QLatin1Char(' '));
        else {
            const qint64 record = headerRecords + recordOfOrdinal(guess, shownOrdinal(guess));
            advice.viewerCommand = viewerWords(guess, path, false, record).join(QLatin1Char(' '));
            advice.locateRule = locateRule(guess, headerRecords);
        }
        return advice;
    }
    // Not the viewer's layout, or a header of part of a record: rewritten
    // first. Zones left out cannot be put back, so such files keep their
    // records as they are, numbered.
    const bool keepOrder = guess.segments.empty();
    advice.convertCommand = convertCommand(guess, path, keepOrder);
    ProbeGuess converted = guess;
    converted.layout.scan = Scan::Rows;
    converted.layout.bitOrder = BitOrder::MsbFirst;
    converted.layout.inkIsOne = true;
    converted.headerBytes = 0;
    converted.trailerBytes = 0;
    if (keepOrder && guess.encoding) {
        // The converted reading starts at the table's first code, so the records before the old
        // first code are added to the count: 1410 + 7426 = 8836.
        converted.firstOrdinal = 0;
        converted.records = convertedCount(guess) + guess.firstOrdinal;
        advice.viewerCommand = viewerWords(converted, convertedPath(path, guess), true, 0).join(QLatin1Char(' '));
    } else {
        // Zones and firstOrdinal are still those of the source, but the header is gone, so the
        // record needs nothing added to it.
        const qint64 record = recordOfOrdinal(converted, shownOrdinal(converted));
        advice.viewerCommand = viewerWords(converted, convertedPath(path, guess), false, record).join(QLatin1Char(' '));
        // The converted file is read by record too: which code is where.
        advice.locateRule = locateRule(converted, 0);
    }
    return advice;
}
