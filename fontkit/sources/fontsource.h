#ifndef QUORVANE_FONTSOURCE_H
#define QUORVANE_FONTSOURCE_H

#include "model/glyphbitmap.h"
#include "model/recordlayout.h"

#include <QByteArrayView>

#include <optional>

// Where the glyphs of a font being made come from: a source gives the
// glyph of a character or code, or says it has none. FreeType
// (glyphrenderer.h), Unifont's .hex (hexfont.h) and a raw font file
// (rawfont.h) are sources; build and convert make their records from one
// through a RecordMaker (recordmaker.h), which counts what it drew, what
// the source lacked and what the cell clipped the same way for all.

// What a record of the font being made stands for.
struct WantedGlyph
{
    qint32 record = 0;                  // its place in the font being made
    quint16 code = 0;                   // its code there, in a code order
    std::optional<char32_t> character;  // the code's character, when it has one
};

// A glyph as a source gives it: dots from the top left of the cell, any
// size (a larger one loses what is outside the cell). A source that places
// glyphs in the cell itself (FreeType, on its baseline) says whether dots
// fell outside it.
struct SourceGlyph
{
    GlyphBitmap dots;
    bool clipped = false;
    int clippedDots = 0;  // how many inked dots it lost, when it says so
};

class FontSource
{
public:
    virtual ~FontSource() = default;

    // The glyph for `wanted`; nothing when the source has none.
    virtual std::optional<SourceGlyph> glyph(const WantedGlyph &wanted) = 0;

    // Whether glyphs are found by code (a font's own code table, a raw
    // font's records) rather than by character: a code that stands for no
    // character is asked for all the same, where otherwise its record is
    // blank without asking.
    virtual bool findsByCode() const { return false; }

    // The record of `wanted` as it is, when the source holds it in
    // `layout` already and nothing need be unpacked; empty otherwise. Valid
    // until the next call.
    virtual QByteArrayView recordAsIs(const WantedGlyph &wanted, const RecordLayout &layout)
    {
        Q_UNUSED(wanted);
        Q_UNUSED(layout);
        return {};
    }

    // The records of glyphs wanted by their records alone (no character),
    // `first` and up to `count` - 1 records after it, as they are, when the
    // source holds them in `layout` one after another: the first at least,
    // perhaps fewer than `count`. Empty otherwise (ask recordAsIs() for
    // each). Valid until the next call. A whole font converted record by
    // record costs a call a window of them, not a call each.
    virtual QByteArrayView recordsAsIs(qint32 first, qint32 count, const RecordLayout &layout)
    {
        Q_UNUSED(first);
        Q_UNUSED(count);
        Q_UNUSED(layout);
        return {};
    }
};

#endif
