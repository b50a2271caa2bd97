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

// The user's own folder for the settings: quorvane in $XDG_CONFIG_HOME
// (~/.config when unset). Empty when the system names no such place.
QString userSettingsFolder();

// The settings of the executable `executable`: DSET.ini beside it when its
// folder accepts files (a portable copy in a user's folder), else DSET.ini
// in `userFolder`, starting from the one beside the executable (a
// system-wide install, whose /usr/bin no user may write).
SettingsLocation settingsLocationFor(const QByteArray &executable,
                                     const std::function<bool(const QString &folder)> &acceptsFiles,
                                     const QString &userFolder);

// The settings of this program, as /proc/self/exe names its executable.
SettingsLocation settingsLocation();

#endif
