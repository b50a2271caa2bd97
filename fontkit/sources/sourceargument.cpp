/*
 * Splits one command-line word into a path, a kind and, for a raw font, a layout and an order. The
 * text is cut at its last colon; the first word after it must be the cell, which sets the whole
 * layout, and the later words then adjust that layout or set the order. The helpers report a bad
 * word by an empty or false result, which the parser turns into a usage error.
 */
#include "sources/sourceargument.h"

#include "model/toolerror.h"
#include "encodings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "16x16": the cell, the first word of a raw file's layout.
std::optional<RecordLayout> cellOf(const QString &word)
{
    // At most three digits, so toInt() cannot overflow; 0 and 257 to 999 still match and are
    // refused by the range check.
    static const QRegularExpression size(QStringLiteral("^([0-9]{1,3})[xX]([0-9]{1,3})$"));
    const QRegularExpressionMatch match = size.match(word);
    if (!match.hasMatch())
        return std::nullopt;
    RecordLayout layout;
    layout.width = match.captured(1).toInt();
    layout.height = match.captured(2).toInt();
    if (layout.width < 1 || layout.width > 256 || layout.height < 1 || layout.height > 256)
        return std::nullopt;
    return layout;
}

// One word after the cell: a scan, a bit order, an ink or an order. False
// when it is none of them.
bool takeWord(const QString &word, SourceArgument &given)
{
    // The first match wins. Words may come in any sequence, and a later one of the same sort
    // replaces an earlier: "ink-1,ink-0" ends as ink-0.
    if (const std::optional<Scan> scan = scanFromName(word)) {
        given.layout.scan = *scan;
    } else if (const std::optional<BitOrder> order = bitOrderFromName(word)) {
        given.layout.bitOrder = *order;
    } else if (word.compare(QLatin1String("ink-1"), Qt::CaseInsensitive) == 0
               || word.compare(QLatin1String("ink-0"), Qt::CaseInsensitive) == 0) {
        given.layout.inkIsOne = word.endsWith(QLatin1Char('1'));
    } else if (word.compare(QLatin1String("record"), Qt::CaseInsensitive) == 0) {
        given.order = CodeOrder::byRecordNumber();
    } else if (const Encoding *encoding = findEncodingIgnoringCase(word)) {
        given.order = CodeOrder::ofEncoding(*encoding);
    } else {
        return false;
    }
    return true;
}

SourceKind kindOfFile(const QString &path)
{
    return path.endsWith(QLatin1String(".hex"), Qt::CaseInsensitive) ? SourceKind::Hex : SourceKind::FreeType;
}

} // namespace

SourceArgument parseSourceArgument(const QString &text)
{
    // The last colon, so a path may hold others: "a:b.bin:16x16" gives "a:b.bin".
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0 || QFileInfo::exists(text))
        return SourceArgument{text, kindOfFile(text), {}, std::nullopt};
    SourceArgument given{text.left(colon), SourceKind::Raw, {}, std::nullopt};
    const QStringList words = text.mid(colon + 1).split(QLatin1Char(','));
    // split() keeps empty parts, so there is a first word even for "a.bin:"; it is empty and
    // cellOf() refuses it.
    const std::optional<RecordLayout> cell = cellOf(words.constFirst());
    if (!cell)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "\"%1\": a raw font's layout after the colon starts "
                                                           "with its cell, 1x1 to 256x256, such as %2:16x16")
                                   .arg(text, given.path));
    given.layout = *cell;
    for (const QString &word : words.mid(1)) {
        if (!takeWord(word, given))
            throw ToolError::usage(QCoreApplication::translate("quorvane-font", "\"%1\": \"%2\" is no scan, bit order (msb, lsb), "
                                                               "ink (ink-1, ink-0) or encoding")
                                       .arg(text, word));
    }
    return given;
}
