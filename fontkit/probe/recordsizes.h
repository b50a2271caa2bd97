#ifndef QUORVANE_PROBE_RECORDSIZES_H
#define QUORVANE_PROBE_RECORDSIZES_H

#include <QtGlobal>

#include <vector>

class RecordReader;

// The record sizes a file's content points to. The ink of each byte
// (its count of set bits) follows the record: the top rows of a glyph are
// mostly paper, its middle ink, and so on, whatever the layout. The sizes
// whose period explains most of the variance of that count, beyond what
// so many phases explain of noise, are the candidates.

struct SizeCandidate
{
    qsizetype recordSize = 0;
    double explained = 0;  // adjusted share of variance the period explains
};

// Best first; empty when the content repeats nothing (one repeated byte,
// too few bytes).
std::vector<SizeCandidate> recordSizeCandidates(const RecordReader &reader);

#endif
