#ifndef QUORVANE_PROBEREPORT_H
#define QUORVANE_PROBEREPORT_H

#include "probe.h"

#include <QJsonObject>
#include <QString>

// The probe's result as a person reads it and as a script does: the same
// guesses, verdict and advice.

// Lines of text for the terminal, ending in a newline.
QString probeReportText(const ProbeResult &result, const QString &path);

// One JSON object.
QJsonObject probeReportJson(const ProbeResult &result, const QString &path);

// How a guess names its code order and first record: "GB2312 from B0A1",
// "records from U+0020".
QString describeRun(const RecordRun &run);

#endif
