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
};

static_assert(std::size(kMessages) == std::size_t(ToolMessage::UnknownCharset) + 1, "a row for every message");

} // namespace

QString toolMessage(ToolMessage message)
{
    const MessageRow &row = kMessages[std::size_t(message)];
    Q_ASSERT(row.id == message);
    return QCoreApplication::translate("quorvane-font", row.text);
}

QString orList(QStringList items)
{
    if (items.isEmpty())
        return {};
    const QString last = items.takeLast();
    return items.isEmpty() ? last
                           : items.join(QCoreApplication::translate("quorvane-font", ", "))
                                 + QCoreApplication::translate("quorvane-font", " or ") + last;
}
