/*
 * Asks its sources in order, stops at the first glyph found and counts it for that source. The
 * chain does not own the sources, so they must outlive it.
 */
#include "sources/sourcechain.h"

#include <algorithm>

// The counts are sized from m_sources, declared before m_given, because `sources` has been moved
// from.
SourceChain::SourceChain(std::vector<FontSource *> sources)
    : m_sources(std::move(sources)), m_given(qsizetype(m_sources.size()), 0)
{
}

std::optional<SourceGlyph> SourceChain::glyph(const WantedGlyph &wanted)
{
    for (size_t i = 0; i < m_sources.size(); ++i) {
        FontSource &source = *m_sources[i];
        if (!wanted.character && !source.findsByCode())
            continue;
        std::optional<SourceGlyph> found = source.glyph(wanted);
        if (found) {
            ++m_given[qsizetype(i)];
            return found;
        }
    }
    return std::nullopt;
}

bool SourceChain::findsByCode() const
{
    return std::any_of(m_sources.begin(), m_sources.end(), [](const FontSource *source) { return source->findsByCode(); });
}
