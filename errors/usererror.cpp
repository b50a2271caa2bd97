/*
 * Builds the program's user-facing errors: each function puts its details into a fixed sentence
 * and returns the exception by value, leaving the throw to its caller. The text is kept as UTF-8
 * in the runtime_error base, from which message() decodes it again.
 */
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

UserError UserError::nowhereToSaveSettings(const QString &path)
{
    return UserError(QStringLiteral("Unable to write to %1, and the settings have no other place: neither "
                                    "XDG_CONFIG_HOME nor HOME names an absolute folder").arg(path));
}

UserError UserError::cannotOpenFontFile(const QString &path, const QString &reason)
{
    // Both values go in with one arg() call: chained calls would also replace a "%2" that happened
    // to be in the path.
    return UserError(QStringLiteral("Cannot open font file \"%1\": %2").arg(path, reason));
}

UserError UserError::unreadableFontFileName(const QString &path, const QString &name)
{
    return cannotOpenFontFile(path, QStringLiteral("the name \"%1\" is not valid UTF-8 and cannot be "
                                                   "read here; rename it, or name the file on the "
                                                   "command line: quorvane FILE").arg(name));
}

UserError UserError::notACode(int code, const QString &encoding)
{
    // At least four hexadecimal digits, padded with zeros and in capitals: 0xA1 is shown as 00A1.
    const QString shown = QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
    if (encoding.isEmpty())
        return UserError(QStringLiteral("No encoding is chosen, so there is no code %1").arg(shown));
    return UserError(QStringLiteral("%1 is not a %2 code").arg(shown, encoding));
}
