/*
 * Holds the shared messages in one table and translates them when they are asked for. The enum
 * value is the index into the table, so a new message needs its enumerator and its row at the same
 * position.
 */
#include "model/toolmessages.h"

#include <QCoreApplication>

#include <iterator>

namespace {

struct MessageRow
{
    ToolMessage id;
    const char *text;
};

// The list: one row a message, in the order of the enum.
constexpr MessageRow kMessages[] = {
    {ToolMessage::CannotRead, QT_TRANSLATE_NOOP("quorvane-font", "cannot read %1: %2")},
    {ToolMessage::UnknownCharset, QT_TRANSLATE_NOOP("quorvane-font", "iconv does not know the character set \"%1\"")},
    {ToolMessage::NotACode, QT_TRANSLATE_NOOP("quorvane-font", "%1 is not a %2 code")},
    {ToolMessage::NoCodeFor, QT_TRANSLATE_NOOP("quorvane-font", "%1 (U+%2) has no code in %3")},
    {ToolMessage::RecordNumber, QT_TRANSLATE_NOOP("quorvane-font", "record %1")},
    {ToolMessage::CannotMakePng, QT_TRANSLATE_NOOP("quorvane-font", "cannot make a PNG of the sheet")},
    {ToolMessage::NotEnoughMemory, QT_TRANSLATE_NOOP("quorvane-font", "%1: not enough memory for this work")},
    // The text's name comes first, as in every message about a file.
    {ToolMessage::TextNotUtf8, QT_TRANSLATE_NOOP("quorvane-font", "%1: %2 text, not UTF-8 (convert it first: iconv -f %2 -t UTF-8)")},
    {ToolMessage::NotUtf8AtByte, QT_TRANSLATE_NOOP("quorvane-font", "%1: not UTF-8 at byte %2 (0x%3)")},
};

// Compares the number of rows with the last enumerator, so a message added after NotUtf8AtByte
// must take its place here. Swapped rows still pass; the assertion in toolMessage catches those in
// debug builds.
static_assert(std::size(kMessages) == std::size_t(ToolMessage::NotUtf8AtByte) + 1, "a row for every message");

} // namespace

QString toolMessage(ToolMessage message)
{
    const MessageRow &row = kMessages[std::size_t(message)];
    Q_ASSERT(row.id == message);
    return QCoreApplication::translate("quorvane-font", row.text);
}

// The list is taken by value, so removing its last item leaves the caller's list alone. From a, b
// and c, the last is set aside, the rest join as "a, b", and the result is "a, b or c".
QString orList(QStringList items)
{
    if (items.isEmpty())
        return {};
    const QString last = items.takeLast();
    return items.isEmpty() ? last
                           : items.join(QCoreApplication::translate("quorvane-font", ", "))
                                 + QCoreApplication::translate("quorvane-font", " or ") + last;
}
