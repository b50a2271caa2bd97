/*
 * Quotes words for printed command lines; a file name gets its ./ before quoting, so that the
 * prefix is inside the quotes.
 */
#include "model/shellwords.h"

#include <algorithm>

QString shellQuoted(const QString &text)
{
    static const QString safe = QStringLiteral("-_./=+:,@%");
    const bool plain = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || safe.contains(c);
    });
    if (plain)
        return text;
    QString quoted = text;
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString fileArgument(const QString &path)
{
    return shellQuoted(path.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + path : path);
}
