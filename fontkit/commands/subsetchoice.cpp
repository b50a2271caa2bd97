#include "commands/subsetchoice.h"

#include "model/textcharacters.h"
#include "model/toolerror.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// The text asked for as UTF-8 and where it came from.
std::pair<QByteArray, QString> requestedText(const SubsetOptions &options)
{
    if (options.chars)
        return std::pair{options.chars->toUtf8(), QStringLiteral("--chars")};
    QFile file(*options.charsFrom);
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError(QCoreApplication::translate("quorvane-font", "cannot read %1: %2").arg(*options.charsFrom, file.errorString()));
    const QByteArray text = file.readAll();
    if (text.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is empty: no characters to put in the font").arg(*options.charsFrom));
    return std::pair{text, *options.charsFrom};
}

} // namespace

SubsetChoice chooseSubset(const SubsetOptions &options, CodeConverter &converter, const QString &encodingName)
{
    const auto [text, textName] = requestedText(options);
    const QList<char32_t> characters = charactersOfText(text, options.keepSpace, textName);
    if (characters.isEmpty())
        throw ToolError((options.keepSpace
                             ? QCoreApplication::translate("quorvane-font", "%1 holds no characters (line ends do not count)")
                             : QCoreApplication::translate("quorvane-font", "%1 holds no characters (line ends and spaces do not count)"))
                            .arg(textName));
    SubsetChoice choice;
    choice.subset = subsetOf(characters, converter);
    choice.missing = missingLine(choice.subset, encodingName);
    if (choice.subset.codes.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "none of the characters of %1 has a %2 code").arg(textName, encodingName));
    if (options.strict && !choice.missing.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 (--strict)").arg(choice.missing));
    return choice;
}
