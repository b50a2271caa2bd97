#ifndef QUORVANE_SETTINGSPATH_H
#define QUORVANE_SETTINGSPATH_H

#include <QByteArray>
#include <QString>

#include <functional>

// Where DSET.ini is read from and saved to.
struct SettingsLocation
{
    // The path to open, usable by Qt and POSIX alike. Empty when the folder
    // cannot be named at all: then the defaults are used and no save is made.
    QString path;
    // The path as the user is told it, in error messages.
    QString shownPath;
    // Read in place of `path` while no file is there, and the text that the
    // first save there starts from: the DSET.ini an administrator put beside
    // the executable of a system-wide install. Empty when there is none.
    QString startingPath;
    // Whether path is in the user's own folder (not the executable's),
    // which the first save makes when it is missing.
    bool inUserFolder;
    // The executable's folder takes no files and the system names no folder
    // of the user's (HOME unset): a save has nowhere to go, and says so.
    bool nowhereToSave = false;
};

// The user's own folder for the settings.
struct UserFolder
{
    // Usable by Qt and POSIX alike; empty when the folder cannot be reached.
    QString path;
    // As the user is told it; empty when the system names no such folder.
    QString shownPath;

    UserFolder() = default;
    // A folder whose name is text: reached and shown by that name.
    UserFolder(const QString &folder)  // NOLINT(google-explicit-constructor): a plain folder
        : path(folder)
        , shownPath(folder)
    {
    }
};

// DSET.ini in the folder of the executable whose absolute path the system
// gives as the bytes `executable`. A folder whose name is not valid UTF-8
// (say a GBK-named one) is reached through a descriptor held open for the
// rest of the program, so the settings still land beside the executable;
// never anywhere else.
SettingsLocation settingsLocationBeside(const QByteArray &executable);

// Whether a file can be made in `folder` now, as this process: tried with
// a temporary file, unnamed where the file system has them, and removed,
// so nothing is left behind and root is judged as the system treats it (a
// read-only mount or /proc refuses even root).
bool folderAcceptsFiles(const QString &folder);

// The user's own folder for the settings, by the XDG base directory rules,
// from the values of XDG_CONFIG_HOME and HOME as the system gives them:
// quorvane in $XDG_CONFIG_HOME when that is an absolute path (a relative
// one is ignored, as the rules say), else in $HOME/.config when HOME is an
// absolute path. None when neither is: with HOME unset, ~ is no folder, and
// taking "/" for it would put settings at the file system's root. A name
// that is not valid UTF-8 is used as its bytes: the folder is made (0700,
// as the rules ask) and reached through a descriptor held open for good.
UserFolder userSettingsFolder(const QByteArray &xdgConfigHome, const QByteArray &home);

// The same, from this process's environment.
UserFolder userSettingsFolder();

// The settings of the executable `executable`: DSET.ini beside it when its
// folder accepts files (a portable copy in a user's folder), else DSET.ini
// in the user's folder, starting from the one beside the executable (a
// system-wide install, whose /usr/bin no user may write). `userFolder` is
// asked only then.
SettingsLocation settingsLocationFor(const QByteArray &executable,
                                     const std::function<bool(const QString &folder)> &acceptsFiles,
                                     const std::function<UserFolder()> &userFolder);
SettingsLocation settingsLocationFor(const QByteArray &executable,
                                     const std::function<bool(const QString &folder)> &acceptsFiles,
                                     const UserFolder &userFolder);

// The settings of this program, as /proc/self/exe names its executable.
SettingsLocation settingsLocation();

#endif
