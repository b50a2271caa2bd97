#include "settingspath.h"

#include <QCoreApplication>

QString settingsFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/DSET.ini");
}
