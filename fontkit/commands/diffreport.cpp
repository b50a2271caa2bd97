// `quorvane-font diff`'s report: a line per code whose glyphs differ or
// that one font holds alone, then the summary.

#include "commands/diff.h"
#include "model/toolmessages.h"

#include "model/charset.h"

#include "encodings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// "B0A1 啊" for a code (its character through A's encoding, or B's when
// A's has none there), "record 12" for a record number.
class KeyNames
{
public:
    // The character set asked for goes to A's converter alone; B's gets the one of its own
    // encoding.
    explicit KeyNames(const DiffOptions &options)
        : m_a(charsetOf(options.a.order, options.charset)), m_b(charsetOf(options.b.order, QByteArray()))
    {
    }

    QString operator()(qint32 key)
    {
        // Record numbers must be taken out before the cast to quint16 below: record 12 has the key
        // 65548, which the cast would turn into code 000C.
        if (key >= kPastCodes)
            return toolMessage(ToolMessage::RecordNumber).arg(key - kPastCodes);
        QString text = codeText(quint16(key));
        // The high byte is the lead and the low byte the trail, so B0A1 is looked up as B0 and A1.
        std::optional<char32_t> character = m_a.toCodePoint(key >> 8, key & 0xFF);
        if (!character)
            character = m_b.toCodePoint(key >> 8, key & 0xFF);
        if (character) {
            const QString shown = QString::fromUcs4(&*character, 1);
            // An unprintable character, such as a control, is left out and the code stands by
            // itself, so that it cannot disturb the line.
            if (!shown.isEmpty() && shown.at(0).isPrint())
                text += QLatin1Char(' ') + shown;
        }
        return text;
    }

private:
    static QByteArray charsetOf(const CodeOrder &order, const QByteArray &charset)
    {
        // An order by record number has no encoding to dereference. Its keys all start at
        // kPastCodes, so the converter made here is not asked for a character.
        return order.encoding() ? charsetFor(*order.encoding(), charset) : QByteArray();
    }

    CodeConverter m_a;
    CodeConverter m_b;
};

} // namespace

// Lines come in three runs, codes that differ, those only in A and those only in B, each in the
// order runDiff() found them. Fonts that are the same give the summary alone.
QString diffText(const DiffOptions &options, const DiffResult &result)
{
    KeyNames name(options);
    const QString a = QFileInfo(options.a.path).fileName();
    const QString b = QFileInfo(options.b.path).fileName();
    QString text;
    for (const GlyphDifference &difference : result.differing) {
        text += (difference.dots == 1 ? QCoreApplication::translate("quorvane-font", "%1: 1 dot differs").arg(name(difference.key))
                                      : QCoreApplication::translate("quorvane-font", "%1: %2 dots differ").arg(name(difference.key)).arg(difference.dots))
                + QLatin1Char('\n');
    }
    for (const auto &[only, file] : {std::pair(&result.onlyInA, a), std::pair(&result.onlyInB, b)}) {
        for (qint32 key : *only)
            text += QCoreApplication::translate("quorvane-font", "%1: only in %2").arg(name(key), file) + QLatin1Char('\n');
    }
    // Keys held by one font alone are not in `compared`, so 10 compared with 3 differing leaves 7
    // the same.
    const qint64 same = result.compared - result.differing.size();
    const QString summary = options.a.order.hasCodes()
        ? QCoreApplication::translate("quorvane-font", "%1 against %2: %3 codes compared, %4 the same, %5 differ (%6 dots), %7 only in %1, %8 only in %2")
        : QCoreApplication::translate("quorvane-font", "%1 against %2: %3 records compared, %4 the same, %5 differ (%6 dots), %7 only in %1, %8 only in %2");
    // Both %1 and %2 stand twice in the text and are filled in both places. Each later arg() takes
    // the lowest marker left, so the counts must stay in the order %3 to %8.
    text += summary.arg(a, b)
                .arg(result.compared).arg(same).arg(result.differing.size()).arg(result.differingDots)
                .arg(result.onlyInA.size()).arg(result.onlyInB.size());
    return text + QLatin1Char('\n');
}
