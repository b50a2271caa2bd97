#ifndef QUORVANE_FONTXPROBE_H
#define QUORVANE_FONTXPROBE_H

#include <QJsonObject>
#include <QString>

#include <optional>

// What `quorvane-font probe` says of a FONTX2 font: no guess, since its
// header says what it is, but what the header says and how to open it.
// The probe's guessing (fontkit/probe/) is for files that say nothing.

struct FontxHeader;

// The report of a file whose header is `header`, as text and as JSON.
QString fontxProbeText(const FontxHeader &header, const QString &path);
QJsonObject fontxProbeJson(const FontxHeader &header, const QString &path);

#endif
