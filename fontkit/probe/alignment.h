#ifndef QUORVANE_PROBE_ALIGNMENT_H
#define QUORVANE_PROBE_ALIGNMENT_H

#include "probe/continuity.h"
#include "probe/packings.h"
#include "model/codeorder.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class RecordReader;
class ReferenceGlyphs;

// Which record holds which character. Records are matched against
// reference glyphs of known characters; each good match proposes an
// offset (record r holds the character of record number r + offset in a
// code order), and the best few offsets are decided between by checking
// every reference at the record the offset predicts: that check, not a
// count of votes, is what turns down mirrored and transposed readings.

// A reading is decisive with this many references matched by a wide
// margin, and this share of those compared: beyond doubt, so that other
// phases and sizes need not be compared.
constexpr int kDecisiveClear = 10;
constexpr double kDecisiveShare = 0.1;

// A mean over few references is pulled towards nothing by counting this
// many more, matched by nothing: an offset that explains more references
// wins over one that explains few, and three recognised of five says less
// than sixty of a hundred.
constexpr double kPriorComparisons = 10;

// Where the records of a file stand in a code order: record i (counted
// from the packing's phase) holds ordinal i + offset; when a zone of the
// order is left out, records from `split` on hold i + laterOffset.
struct Alignment
{
    Packing packing;
    CodeOrder order = CodeOrder::byRecordNumber();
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
    bool decisive() const { return clear >= kDecisiveClear && clear >= kDecisiveShare * compared; }

    qint64 ordinalOf(qint64 record) const
    {
        return split >= 0 && record >= split ? record + laterOffset : record + offset;
    }
};

// The record numbers where files of an order usually start: the table's
// first, its usual first code (B0A1 ...), 0 or the space for single-byte
// fonts.
std::vector<qint64> usualFirstOrdinals(const CodeOrder &order);

// What a reading may be. Headers are short: the longest a reading may
// have before its first record, or (in whole records) before a usual
// first code, is this.
constexpr qint64 kMaxHeaderBytes = 1024;

// Glyph comparisons one probe may spend (a scan of a record against a
// reference counts as a share of one). A font is read decisively within
// the smaller budget of its record size (a 16 x 16 GB2312 or UNICODE font spends 130,000 to
// 160,000; no new packing is started past it, and a Unicode font from
// U+4E00 ends its last one at 340,000), and one whose readings match
// many references clearly may go on to the whole budget; a file that is
// no font (text, one record repeated) stops at the smaller one, where it
// once compared every size, phase and layout that looked a little like
// glyphs, for seconds.
constexpr qint64 kWorkBudget = 1500000;
constexpr qint64 kUnpromisingBudget = 300000;
// Sizes after the first get less: the first size the content points to is
// the record, or its half (a band scan's two alike halves), and a band
// scan's record shows its promise within this (a 16 x 16 row-band font
// with ink 0 needs more than 150,000).
constexpr qint64 kLaterSizeBudget = 200000;
// Record sizes that each get the smaller budget afresh: the first three
// the content points to (a 16-dot band scan's two alike halves make half
// the record look like one, and its double may come before the record).
constexpr int kSizesWithAllowance = 3;
// References matched by a wide margin that make a reading worth more work:
// as many as a decisive reading has, whatever their share.
constexpr int kPromisingClear = kDecisiveClear;

class Aligner
{
public:
    Aligner(const RecordReader &reader, ReferenceGlyphs &reference);

    // The best alignments of the packings of one record size, best first.
    std::vector<Alignment> align(qsizetype recordSize, const std::vector<Packing> &packings);

    // Of the references an alignment compared, how many are nearer their
    // own character than every other of the order's references.
    int recognised(const Alignment &alignment, int *compared);
    // Each of the order's references the alignment puts on a record of the
    // file (blank ones aside), and whether it is recognised there.
    std::vector<Recognition> recognitions(const Alignment &alignment);

    // The same reading with the zone left out that it missed, when its
    // references are recognised up to a record and hardly ever after it,
    // and the two zones are recognised all through.
    std::optional<Alignment> bridgeDrop(const Alignment &alignment);

    // Whether the work spent (glyph comparisons, and scans counted as their
    // share of one) has passed the budget: a font is read decisively long
    // before, while a file that is no font (text, a program, one record
    // repeated) would otherwise be compared at every size, phase and layout
    // that looks a little like glyphs. No further packing is aligned then.
    bool exhausted() const { return m_work > (m_promising ? kWorkBudget : m_allowance); }
    // Whether another record size may be aligned: one that gets the
    // smaller budget afresh, or while work is left.
    bool mayAlignAnotherSize() const
    {
        return m_work <= kWorkBudget && (m_sizesAligned < kSizesWithAllowance || !exhausted());
    }

    ~Aligner();

    // How far the work has gone: what decides which packings and sizes
    // are aligned next. Set back to it, the aligner aligns the next sizes
    // as it would have right after it, whatever was asked of it since.
    struct Progress
    {
        qint64 work = 0;
        bool promising = false;
        qint64 allowance = 0;
        int sizesAligned = 0;
    };
    Progress progress() const { return {m_work, m_promising, m_allowance, m_sizesAligned}; }
    void resume(const Progress &progress)
    {
        m_work = progress.work;
        m_promising = progress.promising;
        m_allowance = progress.allowance;
        m_sizesAligned = progress.sizesAligned;
    }

    struct ScannedRecords;

private:
    struct Features;
    const Features &featuresIn(const RecordLayout &layout);
    const ScannedRecords &scannedAt(const Packing &packing);
    void addWholeRecordTwins(std::vector<Alignment> &alignments, qsizetype recordSize);
    void notePromising(const std::vector<Alignment> &alignments);

    const RecordReader &m_reader;
    ReferenceGlyphs &m_reference;
    qint64 m_work = 0;
    bool m_promising = false;  // a reading so far matched a few references clearly
    qint64 m_allowance = 0;    // work allowed while none has
    int m_sizesAligned = 0;
    std::vector<std::pair<RecordLayout, std::unique_ptr<Features>>> m_features;
    std::unique_ptr<ScannedRecords> m_scanned;  // the last phase scanned
};

#endif
