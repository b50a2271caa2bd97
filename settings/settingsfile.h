#ifndef QUORVANE_SETTINGSFILE_H
#define QUORVANE_SETTINGSFILE_H

#include "iniinteger.h"  // parseIniInteger(), the rule the values are read by

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The five settings kept between runs, with their defaults. They are
// stored in section [Set] of DSET.ini under the keys width, height, rad,
// HW and BM. bm is the position of the selected encoding, -1 for none.
struct Settings
{
    qint32 width = 16;
    qint32 height = 16;
    qint32 rad = 5;
    bool hw = true;
    qint32 bm = 0;
};

// The largest settings file that is read; a real one is under 1 KiB.
// Anything larger reads as the defaults and is not saved over, so that a
// huge or sparse file cannot stall start-up or a save.
constexpr qint64 kMaxSettingsFileBytes = 16 * 1024 * 1024;

// Loads the settings from the INI file at path, 8-bit (UTF-8) or UTF-16
// with a byte order mark. Never fails, never waits and never creates the
// file: a missing or unreadable file, anything at path that is not a
// regular file (a named pipe, a link to a device), a file larger than
// kMaxSettingsFileBytes, a missing section or key, an empty value or a
// value that is not an integer gives that key's default. While no file is
// at path, the file at startingPath is read in its place, by the same rules.
Settings readSettings(const QString &path, const QString &startingPath = QString());

// The settings that readSettings() finds in a file holding `text`.
Settings readSettingsText(const QByteArray &text);

// Stores the five settings, keys width, height, rad, HW and BM, with one
// replacement of the file: either all five are written or the file stays
// as it was, never half written. Other sections, keys and lines of the
// file are kept byte for byte, its encoding too, and the new file gets
// the old one's mode (and owner, where the process may set it). Throws
// UserError::unableToWrite(path), leaving the path as it was, when the
// write cannot be made, when something at path is not a regular file or
// is larger than kMaxSettingsFileBytes, and when the file's owner has no
// write permission on it (even when running as root). A file made new at
// path starts from the text of the file at startingPath, if one is there.
void saveSettings(const QString &path, const Settings &values, const QString &startingPath = QString());

#endif
