#include "usererror.h"

UserError::UserError(const QString &message)
    : std::runtime_error(message.toUtf8().toStdString())
{
}

UserError UserError::outOfResources()
{
    return UserError(QStringLiteral("Out of system resources"));
}

UserError UserError::unableToWrite(const QString &path)
{
    return UserError(QStringLiteral("Unable to write to ") + path);
}

UserError UserError::cannotOpenFontFile(const QString &path, const QString &reason)
{
    return UserError(QStringLiteral("Cannot open font file \"%1\": %2").arg(path, reason));
}

UserError UserError::unreadableFontFileName(const QString &path, const QString &name)
{
    return cannotOpenFontFile(path, QStringLiteral("the name \"%1\" is not valid UTF-8 and cannot be "
                                                   "read here; rename it, or name the file on the "
                                                   "command line: quorvane FILE").arg(name));
}
