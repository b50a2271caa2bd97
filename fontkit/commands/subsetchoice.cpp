#include "commands/subsetchoice.h"

#include <QCoreApplication>

#include "model/textcharacters.h"

#include <QFile>

namespace {

// The text asked for as UTF-8 and where it came from, or an error line.
std::optional<std::pair<QByteArray, QString>> requestedText(const SubsetOptions &options, QString *error)
{
    if (options.chars)
        return std::pair{options.chars->toUtf8(), QStringLiteral("--chars")};
    QFile file(*options.charsFrom);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QCoreApplication::translate("quorvane-font", "cannot read %1: %2").arg(*options.charsFrom, file.errorString());
        return std::nullopt;
    }
    const QByteArray text = file.readAll();
    if (text.isEmpty()) {
        *error = QCoreApplication::translate("quorvane-font", "%1 is empty: no characters to put in the font").arg(*options.charsFrom);
        return std::nullopt;
    }
    return std::pair{text, *options.charsFrom};
}

} // namespace

SubsetChoice chooseSubset(const SubsetOptions &options, CodeConverter &converter, const QString &encodingName)
{
    SubsetChoice choice;
    const auto text = requestedText(options, &choice.error);
    if (!text)
        return choice;
    QString problem;
    const std::optional<QList<char32_t>> characters = charactersOfText(text->first, options.keepSpace, &problem);
    if (!characters) {
        choice.error = QStringLiteral("%1: %2").arg(text->second, problem);
        return choice;
    }
    if (characters->isEmpty()) {
        choice.error = (options.keepSpace
                            ? QCoreApplication::translate("quorvane-font", "%1 holds no characters (line ends do not count)")
                            : QCoreApplication::translate("quorvane-font", "%1 holds no characters (line ends and spaces do not count)"))
                           .arg(text->second);
        return choice;
    }
    choice.subset = subsetOf(*characters, converter);
    choice.missing = missingLine(choice.subset, encodingName);
    if (choice.subset.codes.isEmpty())
        choice.error = QCoreApplication::translate("quorvane-font", "none of the characters of %1 has a %2 code").arg(text->second, encodingName);
    else if (options.strict && !choice.missing.isEmpty())
        choice.error = QCoreApplication::translate("quorvane-font", "%1 (--strict)").arg(choice.missing);
    return choice;
}
