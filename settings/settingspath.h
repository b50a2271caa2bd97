#ifndef QUORVANE_SETTINGSPATH_H
#define QUORVANE_SETTINGSPATH_H

#include <QByteArray>
#include <QString>

// Where DSET.ini is read from and saved to.
struct SettingsLocation
{
    // The path to open, usable by Qt and POSIX alike. Empty when the folder
    // cannot be named at all: then the defaults are used and no save is made.
    QString path;
    // The path as the user is told it, in error messages.
    QString shownPath;
};

// DSET.ini in the folder of the executable whose absolute path the system
// gives as the bytes `executable`. A folder whose name is not valid UTF-8
// (say a GBK-named one) is reached through a descriptor held open for the
// rest of the program, so the settings still land beside the executable;
// never anywhere else.
SettingsLocation settingsLocationBeside(const QByteArray &executable);

// DSET.ini beside this program's executable, as /proc/self/exe names it.
SettingsLocation settingsLocation();

#endif
