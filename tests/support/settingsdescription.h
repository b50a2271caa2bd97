#ifndef QUORVANE_SETTINGSDESCRIPTION_H
#define QUORVANE_SETTINGSDESCRIPTION_H

#include "settingsfile.h"

#include <QString>

// The five settings as one line of text: compared as text, a failure shows
// every value.
inline QString describe(const Settings &s)
{
    return QStringLiteral("width=%1 height=%2 rad=%3 HW=%4 BM=%5")
        .arg(s.width).arg(s.height).arg(s.rad).arg(s.hw ? "true" : "false").arg(s.bm);
}

#endif
