#ifndef QUORVANE_PROBE_SECTIONS_H
#define QUORVANE_PROBE_SECTIONS_H

#include "probe/probe.h"

#include <vector>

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
