#ifndef QUORVANE_SETTINGSSTORE_H
#define QUORVANE_SETTINGSSTORE_H

#include "settingsfile.h"
#include "settingspath.h"

// The settings kept at `location`: its file, or while there is none the
// file it starts from, or the defaults. Never fails and creates nothing.
Settings loadSettings(const SettingsLocation &location);

// Stores `values` at `location`, making the folder of a user's own
// settings file the first time (never the executable's folder). Throws UserError::unableToWrite() naming
// the file as the user knows it when the save cannot be made, or when the
// location has no path at all.
void storeSettings(const SettingsLocation &location, const Settings &values);

#endif
