#ifndef QUORVANE_PROBE_ALIGNMENT_H
#define QUORVANE_PROBE_ALIGNMENT_H

#include "probe/packings.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class RecordReader;
class ReferenceGlyphs;

// Which record holds which character. Records are matched against
// reference glyphs of known characters; each good match proposes an
// offset (record r holds the character of record number r + offset in a
// code order), and the best few offsets are decided between by checking
// every reference at the record the offset predicts: that check, not a
// count of votes, is what turns down mirrored and transposed readings.

// Where the records of a file stand in a code order: record i (counted
// from the packing's phase) holds ordinal i + offset; when a zone of the
// order is left out, records from `split` on hold i + laterOffset.
struct Alignment
{
    Packing packing;
    int order = 0;  // see references.h
    // 64-bit: a file can hold more than 2^31 records.
    qint64 offset = 0;
    qint64 split = -1;  // -1: one zone
    qint64 laterOffset = 0;

    double score = 0;   // mean lead of each compared record over others
    int compared = 0;   // references whose record was compared
    int matched = 0;    // of them, those nearer their own character
    int clear = 0;      // of them, those by a wide margin

    // Whether it reads the file beyond doubt: many references matched by
    // a wide margin, and a fair share of those compared.
    bool decisive() const { return clear >= 10 && clear >= 0.1 * compared; }

    qint64 ordinalOf(qint64 record) const
    {
        return split >= 0 && record >= split ? record + laterOffset : record + offset;
    }
};

// The record numbers where files of an order usually start: the table's
// first, its usual first code (B0A1 ...), 0 or the space for single-byte
// fonts.
std::vector<qint64> usualFirstOrdinals(int order);

class Aligner
{
public:
    Aligner(const RecordReader &reader, ReferenceGlyphs &reference);

    // The best alignments of the packings of one record size, best first.
    std::vector<Alignment> align(qsizetype recordSize, const std::vector<Packing> &packings);

    // Of the references an alignment compared, how many are nearer their
    // own character than every other of the order's references.
    int recognised(const Alignment &alignment, int *compared);

    ~Aligner();

private:
    struct Features;
    const Features &featuresIn(const RecordLayout &layout);
    void addWholeRecordTwins(std::vector<Alignment> &alignments, qsizetype recordSize);

    const RecordReader &m_reader;
    ReferenceGlyphs &m_reference;
    std::vector<std::pair<RecordLayout, std::unique_ptr<Features>>> m_features;
};

#endif
