#ifndef QUORVANE_SOURCECHAIN_H
#define QUORVANE_SOURCECHAIN_H

#include "sources/fontsource.h"

#include <QList>

#include <memory>
#include <vector>

// Several sources as one: each glyph from the first that has it (ASCII
// from an 8 x 16 raw file, hanzi from an HZK16 file, the rest from a
// TrueType font), counting how many each gave.
class SourceChain : public FontSource
{
public:
    explicit SourceChain(std::vector<FontSource *> sources);

    // The first source's glyph for `wanted`; a code without a character is
    // asked of the sources that find glyphs by code only.
    std::optional<SourceGlyph> glyph(const WantedGlyph &wanted) override;
    bool findsByCode() const override;

    // How many glyphs each source gave, in the order of the sources.
    const QList<int> &given() const { return m_given; }

private:
    std::vector<FontSource *> m_sources;
    QList<int> m_given;
};

#endif
