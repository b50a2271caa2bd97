#include "model/subset.h"

#include "model/charset.h"

#include <QMap>

Subset subsetOf(const QList<char32_t> &characters, CodeConverter &converter)
{
    Subset subset;
    QMap<quint16, char32_t> byCode;  // sorted by code
    for (char32_t character : characters) {
        const std::optional<quint16> code = converter.fromCodePoint(character);
        if (!code)
            subset.missing.append(character);
        else if (!byCode.contains(*code))
            byCode.insert(*code, character);
    }
    subset.codes = byCode.keys();
    subset.characters = byCode.values();
    return subset;
}

QString missingLine(const Subset &subset, const QString &encodingName)
{
    if (subset.missing.isEmpty())
        return {};
    QStringList shown;
    for (char32_t character : subset.missing)
        shown << QString::fromUcs4(&character, 1);
    return QStringLiteral("%1 character%2 ha%3 no %4 code: %5")
        .arg(subset.missing.size())
        .arg(subset.missing.size() == 1 ? QString() : QStringLiteral("s"))
        .arg(subset.missing.size() == 1 ? QStringLiteral("s") : QStringLiteral("ve"))
        .arg(encodingName, shown.join(QLatin1Char(' ')));
}
