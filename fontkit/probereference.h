#ifndef QUORVANE_PROBEREFERENCE_H
#define QUORVANE_PROBEREFERENCE_H

#include "probecandidates.h"
#include "probescore.h"

#include <QString>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class GlyphBitmap;

// The characters the probe looks for in a file, and their glyphs drawn
// from a font on this machine.

// A character whose record number in the file is known for a run.
struct ReferenceSample
{
    qint32 record;      // in the file, counted from its first record
    char32_t character;
};

// Simple, distinct characters of the run's script that lie in the run:
// hanzi and kanji for the code orders (through the encoding's character
// set), Latin letters and digits that are not mirror images of themselves
// for numbered runs and for UNICODE.
std::vector<ReferenceSample> referenceSamples(const RecordRun &run);

// Draws a character into a cell of the given size; nothing when the font
// has no glyph for it.
using GlyphSource = std::function<std::optional<GlyphBitmap>(char32_t character, int width, int height)>;

// A font to compare against: its name for the report, and how to draw it.
struct ReferenceFont
{
    QString name;
    GlyphSource draw;
};

// Reference glyphs drawn once per character and cell size.
class ReferenceGlyphs
{
public:
    explicit ReferenceGlyphs(ReferenceFont font);

    const QString &name() const { return m_font.name; }

    // The character's glyph in a width x height cell; a blank one when the
    // font cannot draw it. The reference stays valid as more are drawn.
    const ComparableGlyph &glyph(char32_t character, int width, int height);

private:
    ReferenceFont m_font;
    std::unordered_map<quint64, ComparableGlyph> m_drawn;
};

// The font at `path` (any font FreeType reads); nothing, with `error` set
// to one line, when it cannot be read.
std::optional<ReferenceFont> openReferenceFont(const QString &path, QString *error);

// The first reference font found on this machine (a CJK TrueType font,
// then GNU Unifont), or nothing.
std::optional<ReferenceFont> findReferenceFont();

#endif
