#ifndef QUORVANE_SETTINGSFILE_H
#define QUORVANE_SETTINGSFILE_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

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

// Converts a stored value to an integer. After any leading spaces the text
// must be either an optional '+' or '-' and decimal digits within the
// signed 32-bit range, or one of the prefixes "$", "x", "X", "0x", "0X" and
// hexadecimal digits that fit 32 bits, taken as a two's-complement pattern
// ("$FFFFFFFF" is -1). Nothing may follow the digits, not even a space.
// nullopt when the text is not such an integer.
std::optional<qint32> parseIniInteger(const QString &text);

// Loads the settings from the INI file at path. Never fails, never waits
// and never creates the file: a missing or unreadable file, anything at
// path that is not a regular file (a named pipe, a link to a device), a
// missing section or key, an empty value or a value that is not an
// integer gives that key's default.
Settings ReadIni(const QString &path);

// The settings that ReadIni() finds in a file holding `text`.
Settings ReadIniText(const QByteArray &text);

// Stores the five settings, one key at a time in the order width, height,
// rad, HW, BM; each key is a complete replacement of the file, so the file
// on disk is never half written. Other sections, keys and lines of the
// file are kept as they are. A write that cannot be made throws
// UserError::unableToWrite(path) and the keys
// after it are not written. Something at path that is not a regular file
// counts as a write that cannot be made; it is left as it is.
void SaveIni(const QString &path, const Settings &values);

#endif
