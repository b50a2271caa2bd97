#ifndef QUORVANE_PROBE_READINGS_H
#define QUORVANE_PROBE_READINGS_H

#include "probe/alignment.h"
#include "probe/probe.h"

#include <vector>

// A reading: what an alignment says of the whole file (its header, first
// code, records, trailer and zones), and the one ranking of readings that
// every step uses, from the best alignments of a packing to the guesses
// of the report.

// The file's records as the alignment reads them: a negative offset means
// the records before the order's first code are a header, and so do a
// few records before a code where files usually start.
ProbeGuess readingOf(const Alignment &alignment, qint64 fileSize);

// What readings are ranked by: their score (how far the records lead the
// characters they should hold over others, or, judged by the look of the
// dots, how glyph-like they are), less small priors against the unusual
// (another layout than the viewer's, a header, a trailer, part of a code
// table, a cell that is not square), which tell equal scores apart.
double rankingKey(const ProbeGuess &reading);

// Best first, by rankingKey(); equals keep their order.
void rankReadings(std::vector<ProbeGuess> &readings);
// The same for alignments, by the readings they make of a file of
// `fileSize` bytes.
void rankAlignments(std::vector<Alignment> &alignments, qint64 fileSize);

#endif
