#ifndef QUORVANE_SETTINGSTEXT_H
#define QUORVANE_SETTINGSTEXT_H

#include "settingsfile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// The settings in the bytes of a settings file.
Settings settingsInText(QByteArrayView bytes);

// One change a save makes to a settings file: its bytes [begin, end) are
// replaced by `bytes`.
struct TextEdit
{
    qsizetype begin;
    qsizetype end;
    QByteArray bytes;
};

// The changes, in the order of the file, that store `values` in a settings
// file holding `bytes`; every byte outside them stays as it is.
std::vector<TextEdit> editsToStore(QByteArrayView bytes, const Settings &values);

#endif
