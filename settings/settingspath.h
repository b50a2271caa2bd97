#ifndef QUORVANE_SETTINGSPATH_H
#define QUORVANE_SETTINGSPATH_H

#include <QString>

// DSET.ini in the directory of the executable (needs a QCoreApplication).
QString settingsFilePath();

#endif
