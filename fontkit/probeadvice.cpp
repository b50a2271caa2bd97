/*
 * Turns the probe's guess about a font file into what the user can do with it: open it as it is,
 * type shifted record numbers, or run a conversion command. The guess is first held against what
 * the viewer reads directly, and the other two answers are worked out only when it falls short of
 * that. They are decided separately, so a file may get both, one or neither. The command is only
 * put together as text, and no helper keeps state between calls.
 */
#include "probeadvice.h"

#include "model/codeorder.h"
#include "encodings.h"
#include "glyphposition.h"
#include "probereference.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// All three traits must match; the cell's width and height play no part, so a file of any glyph
// size can pass.
bool isViewerLayout(const RecordLayout &layout)
{
    return layout.scan == Scan::Rows && layout.bitOrder == BitOrder::MsbFirst && layout.inkIsOne;
}

QString shellQuoted(const QString &text)
{
    static const QString safe = QStringLiteral("-_./=+:,@%");
    // Empty text counts as not plain, so it comes out as '' and stays a word of its own on the
    // command line. Letters of any script pass unquoted.
    const bool plain = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetterOrNumber() || safe.contains(c);
    });
    if (plain)
        return text;
    QString quoted = text;
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Where the converted file goes: beside the input, named for its layout.
QString convertedPath(const QString &path, const ProbeGuess &guess)
{
    const QFileInfo info(path);
    // Only the last suffix is dropped: fonts/a.b.bin at 16 x 16 gives fonts/a.b-viewer-16x16.bin.
    const QString name = QStringLiteral("%1-viewer-%2x%3.bin")
                             .arg(info.completeBaseName())
                             .arg(guess.layout.width)
                             .arg(guess.layout.height);
    return info.path() == QLatin1String(".") ? name : info.path() + QLatin1Char('/') + name;
}

// An example for 定位 mode: the first reference character in the file.
QString locateExample(const RecordRun &run, qint32 headerRecords)
{
    const std::vector<ReferenceSample> samples = referenceSamples(run);
    if (samples.empty())
        return QCoreApplication::translate("quorvane-font", "%1 for the file's first record").arg(headerRecords);
    const ReferenceSample &sample = samples.front();
    const QString character = QString::fromUcs4(&sample.character, 1);
    // Samples count from the run's first record, while the number shown counts from the start of
    // the file, so the header's records are added here. The code lookup below needs the place in
    // the encoding instead, and adds the run's first record.
    const qint32 shown = sample.record + headerRecords;
    if (!run.encoding)
        return QCoreApplication::translate("quorvane-font", "%1 for %2").arg(shown).arg(character);
    const std::optional<quint16> code = CodeOrder::ofEncoding(*run.encoding).codeAt(sample.record + run.firstRecord());
    return QCoreApplication::translate("quorvane-font", "%1 for %2 (%3)").arg(shown).arg(character, code ? codeText(*code) : QString());
}

// How a record number follows from a code, in words.
QString locateRule(const RecordRun &run, qint32 offset)
{
    const QString order = run.encoding ? QCoreApplication::translate("quorvane-font", "the code's %1 record number").arg(run.encoding->displayName())
                                       : QCoreApplication::translate("quorvane-font", "the character's code");
    if (offset == 0)
        return order;
    // The wording carries the sign, so the number is shown without it: -1410 reads "less 1410".
    return (offset < 0 ? QCoreApplication::translate("quorvane-font", "%1 less %2")
                       : QCoreApplication::translate("quorvane-font", "%1 plus %2"))
        .arg(order)
        .arg(qAbs(offset));
}

// The options that describe the file, then those that differ in the
// viewer's layout; convert keeps the cell and code order.
QStringList convertOptions(const ProbeGuess &guess)
{
    const RecordLayout &layout = guess.layout;
    const RecordRun &run = guess.placement.run;
    QStringList options{QStringLiteral("--width"), QString::number(layout.width),
                        QStringLiteral("--height"), QString::number(layout.height),
                        QStringLiteral("--scan"), scanName(layout.scan),
                        QStringLiteral("--bit-order"), bitOrderName(layout.bitOrder),
                        QStringLiteral("--ink"), QString::number(layout.inkIsOne ? 1 : 0),
                        QStringLiteral("--encoding"),
                        run.encoding ? QString(run.encoding->displayName()) : QStringLiteral("record")};
    // A first code is named only for a run that starts past the beginning of its encoding.
    if (run.encoding && run.firstRecord() > 0)
        options << QStringLiteral("--first-code") << codeText(quint16(run.firstCode));
    if (layout.scan != Scan::Rows)
        options << QStringLiteral("--to-scan") << scanName(Scan::Rows);
    if (layout.bitOrder != BitOrder::MsbFirst)
        options << QStringLiteral("--to-bit-order") << bitOrderName(BitOrder::MsbFirst);
    if (!layout.inkIsOne)
        options << QStringLiteral("--to-ink") << QStringLiteral("1");
    return options;
}

QString convertCommand(const ProbeGuess &guess, const QString &path)
{
    QStringList words = {QStringLiteral("quorvane-font"), QStringLiteral("convert"), QStringLiteral("-i"),
                         shellQuoted(path)};
    // The header is passed in bytes, so it need not be a whole number of records.
    const qsizetype header = guess.placement.headerBytes;
    if (header > 0)
        words << QStringLiteral("--skip") << QString::number(header);
    words += convertOptions(guess);
    // Only the two paths are quoted; every other word must be free of spaces and shell characters.
    words << QStringLiteral("-o") << shellQuoted(convertedPath(path, guess));
    return words.join(QLatin1Char(' '));
}

} // namespace

ProbeAdvice adviseFor(const ProbeGuess &guess, const QString &path)
{
    ProbeAdvice advice;
    const Placement &placement = guess.placement;
    const RecordRun &run = placement.run;
    advice.width = guess.layout.width;
    advice.height = guess.layout.height;
    advice.encoding = run.encoding ? QString(run.encoding->displayName()) : QString();
    const bool viewerLayout = isViewerLayout(guess.layout);
    advice.viewerReady = viewerLayout && placement.headerBytes == 0 && run.encoding && run.firstRecord() == 0;
    // A header of whole records only moves the record numbers.
    if (viewerLayout && !advice.viewerReady && placement.headerBytes % placement.recordSize == 0) {
        const qint32 headerRecords = qint32(placement.headerBytes / placement.recordSize);
        // GB2312 from B0A1 with no header gives 0 - 1410 = -1410, so D2BB, record 4632 of the
        // encoding, is found at 3222.
        const qint32 offset = headerRecords - (run.encoding ? run.firstRecord() : run.firstCode);
        advice.locateOffset = offset;
        advice.locateExample = locateRule(run, offset) + QCoreApplication::translate("quorvane-font", ", e.g. ") + locateExample(run, headerRecords);
    }
    // A numbered file already in the viewer's layout gets no command, even when its header rules
    // out an offset too.
    if (!advice.viewerReady && (run.encoding || !viewerLayout))
        advice.convertCommand = convertCommand(guess, path);
    return advice;
}
