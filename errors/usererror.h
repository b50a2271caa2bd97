#ifndef QUORVANE_USERERROR_H
#define QUORVANE_USERERROR_H

#include <QString>

#include <stdexcept>

// A failure the user can do something about: the window shows its message
// in the error box. Anything else that is thrown is a fault of the program.
// Every message the program gives is made by one of the functions below.
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString &message);

    QString message() const { return QString::fromUtf8(what()); }

    // A picture too large to make.
    static UserError outOfResources();
    // The settings file cannot be written.
    static UserError unableToWrite(const QString &path);
    // The settings cannot be saved beside the executable (`path`), and the
    // system names no folder of the user's: HOME is not set.
    static UserError nowhereToSaveSettings(const QString &path);
    // A font file cannot be opened; `reason` says why.
    static UserError cannotOpenFontFile(const QString &path, const QString &reason);
    // A font file chosen by a name that was not valid UTF-8: Qt shows its
    // unreadable bytes as U+FFFD, so `path` leads nowhere. `name` is the
    // part of the path that could not be read.
    static UserError unreadableFontFileName(const QString &path, const QString &name);
    // A code asked for that the code lists of `encoding` do not hold.
    static UserError notACode(int code, const QString &encoding);
};

#endif
