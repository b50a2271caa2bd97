#ifndef QUORVANE_PROBE_PSFPROBE_H
#define QUORVANE_PROBE_PSFPROBE_H

#include "probe/probe.h"
#include "sources/psfheader.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// What `quorvane-font probe` says of a PSF console font: no guess, since
// its header says what it is, but what the header says and the commands
// that take its glyphs out, in the font's own order (its Unicode table,
// not an encoding, says which character each glyph draws). Bytes after
// the font's end (after its table) may be another font: they are probed
// as a file of their own and reported where they lie in the whole file.

// Fewer bytes than this after the font are padding, not probed: they hold
// no font's records (a record of 8x8 dots alone is 8 bytes).
constexpr qint64 kPsfRestWorthProbing = 64;

struct PsfProbe
{
    PsfHeader header;
    // What follows the font, probed, its readings and sections placed in
    // the whole file (their headers count from the file's start); nothing
    // when too few bytes follow.
    std::optional<ProbeResult> rest;
};

// Whether the bytes after the font are worth probing (and a reference
// font worth finding for them).
bool psfRestWorthProbing(const PsfHeader &header);

// The font at `whole`, whose header is `header`, and what follows it,
// probed against `reference` (nullptr: by the look of the dots alone).
PsfProbe probePsf(const PsfHeader &header, const ProbeInput &whole, ReferenceGlyphs *reference);

// The report, as text and as JSON.
QString psfProbeText(const PsfProbe &probe, const QString &path);
QJsonObject psfProbeJson(const PsfProbe &probe, const QString &path);

#endif
