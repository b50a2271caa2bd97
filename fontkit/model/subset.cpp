/*
 * Splits characters into those an encoding has a code for and those it lacks, and words the
 * message about the latter. The map both sorts the codes and drops repeated ones.
 */
#include "model/subset.h"

#include "model/charset.h"

#include <QCoreApplication>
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
    // Both lists come out in the map's key order, so the same index in each belongs to the same
    // code.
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
    const QString line = subset.missing.size() == 1
        ? QCoreApplication::translate("quorvane-font", "%1 character has no %2 code: %3")
        : QCoreApplication::translate("quorvane-font", "%1 characters have no %2 code: %3");
    // The name and the characters go in by one call, so a percent sign in the name is not taken
    // for a place marker.
    return line.arg(subset.missing.size()).arg(encodingName, shown.join(QLatin1Char(' ')));
}
