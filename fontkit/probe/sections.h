#ifndef QUORVANE_PROBE_SECTIONS_H
#define QUORVANE_PROBE_SECTIONS_H

#include "probe/alignment.h"
#include "probe/probe.h"

#include <memory>
#include <vector>

class RecordReader;

// Files of several fonts back to back: a font pack (256 ASCII glyphs of
// 8 x 16, then GB2312 at 16 x 16), or the dump of a font chip (ASCII in two
// or three sizes and a hanzi set at fixed addresses, erased flash between
// them). Read as one font, such a file is none.
//
// Where the record period changes, so does the font: windows spread over
// the file are each given the record size their content points to, runs of
// windows of one size are probed as files of their own, and the boundary
// between two runs is placed where the later font's reading puts a code
// files start at (its first code, the space, B0A1 ...), past any filler.

// The whole file probed as one font (the steps mapped in probe.h), at the
// record sizes given, or (none given) at those its content points to.
ProbeResult probeOneFont(const ProbeInput &input, ReferenceGlyphs *reference, const std::vector<qsizetype> &sizes = {});

// A file probed as one font that may be asked again at more record sizes
// (a run of a pack, first at the size its windows point to): the sizes
// aligned are kept, and a question whose sizes start with them aligns only
// the sizes after them, with the budget left where the first one left it,
// so that its answer is the one a fresh probe would give.
class OneFontProbe
{
public:
    OneFontProbe(const ProbeInput &input, ReferenceGlyphs *reference);
    ~OneFontProbe();
    OneFontProbe(const OneFontProbe &) = delete;
    OneFontProbe &operator=(const OneFontProbe &) = delete;

    // As probeOneFont() answers.
    ProbeResult probe(const std::vector<qsizetype> &sizes = {});
    // How far the work had gone when the last question's sizes were
    // aligned (none without a reference): a question that took up an
    // earlier one's sizes ends where a fresh one ends, whatever the
    // readings of the earlier answer cost in between.
    Aligner::Progress progress() const;

private:
    struct Aligned;
    const ProbeInput &m_input;
    ReferenceGlyphs *m_reference;
    std::unique_ptr<RecordReader> m_reader;
    std::unique_ptr<Aligned> m_aligned;
};

// Whether the first records of a reading hold ink on codes the order has
// no character for: the glyphs of another font before this one (a reading
// of the whole that took them for codes of an empty row), or a font's own
// glyphs on codes left to vendors, which the sections then show are one
// font.
bool inksCodesWithoutCharacters(const ProbeInput &input, const ProbeGuess &guess);

// Each section's best reading in file order, placed in the whole file;
// empty when the file is one font, or when fewer than two sections are
// read with confidence (no guessed sections in a file that is no font).
std::vector<ProbeGuess> findSections(const ProbeInput &input, ReferenceGlyphs &reference);

#endif
