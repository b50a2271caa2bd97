#ifndef QUORVANE_PROBEADVICE_H
#define QUORVANE_PROBEADVICE_H

#include "probe.h"

#include <QString>

#include <optional>

// What a user can do with a file once the probe has guessed what it is.
struct ProbeAdvice
{
    // The viewer opens the file as it is, in code mode.
    bool viewerReady = false;
    int width = 0;
    int height = 0;
    QString encoding;  // the viewer's encoding name; empty: records are numbered

    // The viewer shows the file's records, but only in 定位 mode: the
    // record to type is this number plus the encoding's record number of
    // the code (or, for numbered files, plus the character).
    std::optional<qint32> locateOffset;
    // The rule and an example: "the code's GB2312 record number less 1410,
    // e.g. 3222 for 一 (D2BB)".
    QString locateExample;

    // The command that rewrites the file in the viewer's layout; empty
    // when the file needs none.
    QString convertCommand;
};

// Advice for the guess, for a file the user names `path`.
ProbeAdvice adviseFor(const ProbeGuess &guess, const QString &path);

#endif
