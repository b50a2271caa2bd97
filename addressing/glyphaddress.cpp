/*
 * Picks the offset formula by mode: index mode ignores the encoding and code bytes, code mode the
 * glyph number.
 */
#include "glyphaddress.h"

#include "glyphposition.h"

qint32 recordOffset(const GlyphAddress &address, qint32 width, qint32 height)
{
    if (address.mode == AddressMode::Index)
        return indexOffset(address.glyphNumber, width, height);
    return GetBeginAddr(address.encoding, address.lead, address.trail, width, height);
}
