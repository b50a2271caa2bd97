#include "glyphposition.h"

#include "encodings.h"
#include "wrapping.h"

qint32 rowBytes(qint32 width)
{
    // C++ division truncates toward zero and the remainder takes the sign
    // of the dividend, so this rounds up for every width, negative included.
    return width / 8 + (width % 8 > 0 ? 1 : 0);
}

qint32 glyphSize(qint32 width, qint32 height)
{
    return wrappingMul(rowBytes(width), height);
}

qint32 glyphIndex(const Encoding &encoding, qint32 lead, qint32 trail)
{
    return wrappingAdd(wrappingMul(encoding.lead.ordinal(lead), encoding.recordsPerLead()),
                       encoding.trail.ordinal(trail));
}

qint32 glyphIndex(const QString &encoding, qint32 lead, qint32 trail)
{
    const Encoding *known = findEncoding(encoding);
    return known ? glyphIndex(*known, lead, trail) : 0;
}

qint32 GetBeginAddr(const QString &encoding, qint32 lead, qint32 trail,
                    qint32 width, qint32 height)
{
    return wrappingMul(glyphIndex(encoding, lead, trail), glyphSize(width, height));
}

qint32 indexOffset(qint32 glyphNumber, qint32 width, qint32 height)
{
    return wrappingMul(glyphSize(width, height), glyphNumber);
}
