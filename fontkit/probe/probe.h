#ifndef QUORVANE_PROBE_PROBE_H
#define QUORVANE_PROBE_PROBE_H

// Guessing what an unknown raw font file is, from its content: the record
// size, the cell and layout, the code order and the code of the first
// record, the record count, any header or trailer, records past the code
// table's end, and zones of the table the file leaves out. Records are
// compared with reference glyphs of the same characters drawn from a font
// on this machine; with none, only the look of the dots judges.
//
// The steps, in order: what each decides, from what evidence, and where.
//
//  1. Sample (bytesource): every file is read through one input, in
//     chunks spread over it, so that a file of any size costs the same.
//  2. Font or not, and record sizes (recordsizes): the ink of each sampled
//     byte. A file with almost no blank byte (0x00, or 0xFF where ink is
//     0) is no font: glyphs leave lines blank, text leaves none. The
//     periods whose phase means explain the ink's variance well beyond
//     noise are the sizes to try (at most five, the record's half and
//     double among them); none: the file repeats nothing, no guess. A
//     file that repeats one record exactly is no font either.
//  3. Packings (packings): per size, the cells and layouts whose sampled
//     records look like strokes (neighbouring dots inked together far more
//     often than chance), at the phases that gather the ink in the middle
//     of the cell. Mirror images and transposes stay together here.
//  4. Alignment (alignment): per packing, records' ink counts are scanned
//     against the references'; good matches propose offsets in each code
//     order (each encoding's CodeOrder, or record numbers for single-byte
//     fonts), and each offset is checked at every reference, which turns
//     down mirrored and transposed readings. Two offsets that agree on
//     either side of a record make two zones (a zone left out) when the
//     later zone holds later codes and hanzi confirm each zone (symbols
//     are drawn too differently by different fonts to be trusted alone);
//     the split between them is placed where the records change from
//     looking like one offset's characters to the other's. Work is
//     bounded (kWorkBudget and the allowances beside it): sizes are tried
//     in the order step 2 ranks them until one is read decisively.
//  5. Guesses (probe.cpp): each alignment becomes a reading (readings:
//     header, first code, record count, trailer, records past the table's
//     end); stray bytes at both ends are settled from where records have
//     ink (strayedges, inkprofile), and a cell narrower than its bytes is
//     widened to them where records ink the bits it would pad with.
//     Readings are ranked, here as in step 4, by one key: their score less
//     small priors against the unusual (rankingKey), alike ones merged,
//     and each is given a share of belief from the references it
//     recognises (rateConfidence); confident from kConfidentAt.
//     Consistency (continuity, Aligner::bridgeDrop): where the best
//     readings' references are recognised up to a record and hardly ever
//     after it, the records there are compared with the characters each
//     count of rows left out would put there, which finds a zone the
//     matches missed; a drop nothing explains, or stray bytes at both ends
//     that make a whole record, caps the reading at kDoubtedCeiling.
//  6. Sections (sections): a file not read with confidence as one font,
//     or whose reading puts glyphs on codes without characters, may be
//     several back to back: windows are given the record size their
//     content points to, runs of one size are probed as files of their
//     own, and boundaries are placed at codes files start at.
//  7. Report and advice (probereport, probeadvice): the table of guesses
//     or the sections, and the viewer's or the converter's command line
//     for the best or for each.

#include "model/recordlayout.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class GlyphBitmap;
struct ComparableGlyph;
struct Encoding;

// ---- Reference glyphs

// Draws a character into a cell of the given size; nothing when the font
// has no glyph for it.
using GlyphSource = std::function<std::optional<GlyphBitmap>(char32_t character, int width, int height)>;

// A font to compare against: its name for the report, and how to draw it.
struct ReferenceFont
{
    QString name;
    GlyphSource draw;
};

// Reference glyphs drawn once per character and cell size: keep one for
// many probes and each glyph is drawn once.
class ReferenceGlyphs
{
public:
    explicit ReferenceGlyphs(ReferenceFont font);
    ~ReferenceGlyphs();

    const QString &name() const { return m_font.name; }

    // The character's glyph in a width x height cell; a blank one when the
    // font cannot draw it. The reference stays valid as more are drawn.
    const ComparableGlyph &glyph(char32_t character, int width, int height);

private:
    ReferenceFont m_font;
    std::unordered_map<quint64, std::unique_ptr<ComparableGlyph>> m_drawn;
};

// The font at `path` (any font FreeType reads); a ToolError, one line,
// when it cannot be read.
ReferenceFont openReferenceFont(const QString &path);

// The first reference font found on this machine (a CJK TrueType font,
// then GNU Unifont), or nothing.
std::optional<ReferenceFont> findReferenceFont();

// ---- What is probed

// The bytes of the probed file, read where the probe asks: a file is
// sampled, never read whole, so its size costs no memory.
class ProbeInput
{
public:
    virtual ~ProbeInput() = default;
    virtual qint64 size() const = 0;
    // Up to `length` bytes from `offset`; fewer past the end.
    virtual QByteArray read(qint64 offset, qint64 length) const = 0;
};

// A regular file, opened without waiting (a named pipe, a device, a
// directory are refused at once: a ToolError with the reason).
std::unique_ptr<ProbeInput> openProbeInput(const QString &path);

// Part of an input, from `offset`, `length` bytes (cut to the input);
// the whole must outlive it.
std::unique_ptr<ProbeInput> rangeInput(const ProbeInput &whole, qint64 offset, qint64 length);

// Bytes in memory; they must outlive the input.
std::unique_ptr<ProbeInput> memoryInput(QByteArrayView data);

// ---- The result

// Records of one zone of the file: from record `fileRecord` (counted from
// the first record, after any header), `records` of them, the first
// holding the order's record number `firstOrdinal`.
struct ProbeSegment
{
    qint64 fileRecord = 0;
    qint64 records = 0;
    qint64 firstOrdinal = 0;
};

struct ProbeGuess
{
    RecordLayout layout;
    const Encoding *encoding = nullptr;  // nullptr: a single-byte font, record n is code n + firstOrdinal
    qint64 headerBytes = 0;              // before the first record: every record is shifted by it
    qint64 trailerBytes = 0;             // after the last whole record: shifts nothing
    // Record counts and numbers are 64-bit: a file of more than 2^31
    // records (a sparse or a wrong file of tens of GiB) is read like any.
    qint64 records = 0;                  // whole records between them
    // The first record's record number in the encoding's order (0 for
    // A1A1 in GB2312, 1410 for B0A1), or its code in a single-byte font.
    qint64 firstOrdinal = 0;
    // Two or more when zones of the file follow the order at different
    // offsets (a zone of the table left out); empty otherwise.
    std::vector<ProbeSegment> segments;

    // Why a reading the references support is still not trusted.
    enum class Doubt {
        None,
        // From the order's record number doubtFrom on, the references are
        // recognised hardly ever (a zone left out just before it, unseen,
        // or another font from there).
        RecognitionDrops,
        // A header and a trailer that add up to whole records: the file may
        // as well be whole records from its first byte, a line apart.
        StrayBytesMakeARecord,
    };
    Doubt doubt = Doubt::None;
    qint64 doubtFrom = -1;

    double score = 0;          // what the ranking is by; about 0 for noise
    double confidence = 0;     // 0 to 1
    int compared = 0;          // reference characters whose record was compared
    int recognised = 0;        // of them, those nearer their own character than any other
    bool byReference = false;  // false: judged by the look of the dots alone

    qsizetype recordSize() const { return layout.recordSize(); }
    // The order's record number of the last record.
    qint64 lastOrdinal() const;
    // Records past the standard end of the encoding's table (user-defined
    // rows, vendor glyphs); 0 for single-byte fonts.
    qint64 pastStandardEnd() const;
};

struct ProbeResult
{
    qint64 fileSize = 0;
    std::vector<ProbeGuess> guesses;  // best first
    bool confident = false;           // the first guess can be trusted
    // A file of several fonts back to back (a font pack, the dump of a font
    // chip): each section's best reading, in file order, placed in the
    // whole file (its header is the bytes before the section, its trailer
    // those after its last record). Empty: one font, or nothing found.
    std::vector<ProbeGuess> sections;
    QString referenceName;            // the font compared with; empty: none
};

// How many guesses a result lists at most.
constexpr int kMaxGuesses = 5;
// A first guess at least this confident is called confident.
constexpr double kConfidentAt = 0.9;

// Probes a font. `reference` may be nullptr: then only the look of the
// dots judges, which finds the cell but not the code order.
ProbeResult probeFont(const ProbeInput &input, ReferenceGlyphs *reference);
ProbeResult probeFont(QByteArrayView data, ReferenceGlyphs *reference);

// The code of an order's record number, as the report writes it: "B0A1",
// or "U+0041" for single-byte fonts and UNICODE. A record past every code
// the order can have (lead byte FF, U+10FFFF) is written as that last
// code and how many records further it is: "FFFE+12", "U+10FFFF+3".
QString codeOfOrdinal(const Encoding *encoding, qint64 ordinal);

// ---- What to do with it

struct ProbeAdvice
{
    // The command that rewrites the file in the viewer's layout first;
    // empty when the viewer opens it as it is.
    QString convertCommand;
    // The viewer's command line that shows a glyph of the file (of the
    // converted file, after convertCommand).
    QString viewerCommand;
    // In words, how a code becomes the record to type in 定位 mode when
    // codes do not line up; empty when they do.
    QString locateRule;
};

ProbeAdvice adviseFor(const ProbeGuess &guess, const QString &path);

// ---- Reports

// Lines of text for the terminal, ending in a newline.
QString probeReportText(const ProbeResult &result, const QString &path);

// One JSON object: the same guesses, verdict and advice.
QJsonObject probeReportJson(const ProbeResult &result, const QString &path);

// One font of a file that holds more than one, its reading placed in the
// whole file (its header: the bytes before it): where it lies, what it is,
// and the commands that open it from the whole file, as text and as JSON.
QString probeSectionText(const ProbeGuess &section, const QString &path);
QJsonObject probeSectionJson(const ProbeGuess &section, const QString &path);

#endif
