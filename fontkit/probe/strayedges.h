#ifndef QUORVANE_PROBE_STRAYEDGES_H
#define QUORVANE_PROBE_STRAYEDGES_H

struct InkProfile;
struct ProbeGuess;
class RecordReader;

// Stray bytes at both ends of a file: a header and a trailer together.
// Neither the file's size nor the glyphs tell how many bytes each holds
// when the records could start a line or two earlier or later: a font
// compared with another is no surer of its glyphs' place than that. The
// stray bytes tell: a reading a line off takes a line of the header into
// its first record, or of the trailer into its last, and puts ink where
// the file's records almost never have any.
//
// Moves the guess's records (its header, record count and trailer) by
// whole lines, up to a quarter of a record either way, to where its first
// and last records have clearly the least such ink; leaves it as it is
// when no place is clearly better, or when it has zones.
void settleStrayBytes(const RecordReader &reader, const InkProfile &profile, ProbeGuess &guess);

#endif
