#include "commands/subsetchoice.h"
#include "model/toolmessages.h"

#include "model/textcharacters.h"
#include "model/toolerror.h"

#include "filereader.h"
#include "filename.h"

#include <QCoreApplication>

namespace {

// The largest character list read: the interface texts of a firmware are
// kilobytes, and every character of the largest encoding once is 200 KB of
// UTF-8. A file of more is some other file named by mistake, and reading
// it whole would only fill the memory.
constexpr qint64 kLargestCharacterList = 4 * 1024 * 1024;

// A --chars-from file read whole, through the same checks as a font: a
// device, a named pipe, a directory are refused at once (a pipe without a
// writer would wait forever, /dev/zero never ends).
QByteArray readCharacterList(const QString &path)
{
    FileReader file;
    QString reason;
    if (!file.open(nativeFileName(path), Devices::AreRefused, &reason))
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, reason));
    if (file.size() > kLargestCharacterList)
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is %2 bytes, too large for a list of characters (at most %3)")
                            .arg(path).arg(file.size()).arg(kLargestCharacterList));
    int error = 0;
    const QByteArray text = file.readAt(0, file.size(), &error);
    if (error)
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, systemReason(error)));
    return text;
}

// The text asked for as UTF-8 and where it came from.
std::pair<QByteArray, QString> requestedText(const SubsetOptions &options)
{
    if (options.chars)
        return std::pair{options.chars->toUtf8(), QStringLiteral("--chars")};
    const QByteArray text = readCharacterList(*options.charsFrom);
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
