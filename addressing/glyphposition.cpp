#include "glyphposition.h"

namespace {

// Signed overflow is undefined in C++; products are taken modulo 2^32 in
// unsigned arithmetic and converted back, which C++20 defines as wrapping.
qint32 wrappingMul(qint32 a, qint32 b)
{
    return static_cast<qint32>(static_cast<quint32>(a) * static_cast<quint32>(b));
}

qint32 wrappingAdd(qint32 a, qint32 b)
{
    return static_cast<qint32>(static_cast<quint32>(a) + static_cast<quint32>(b));
}

qint32 wrappingSub(qint32 a, qint32 b)
{
    return static_cast<qint32>(static_cast<quint32>(a) - static_cast<quint32>(b));
}

// Record order of the encodings that store each lead byte as one block of
// glyphs, the trail bytes numbered from a base with one optional gap.
struct BlockLayout
{
    const char *name;
    qint32 leadBase;
    qint32 glyphsPerLead;
    qint32 lowTrailBase;   // trail bytes below 0x7F
    qint32 highTrailBase;  // trail bytes from 0x7F on
};

constexpr BlockLayout blockLayouts[] = {
    {"GB2312", 0xA1, 94, 0xA1, 0xA1},
    {"GBK", 0x81, 190, 0x40, 0x41},   // trail 0x80 continues at 63
    {"BIG5", 0xA1, 157, 0x40, 0x62},  // trail 0xA1 continues at 63
    {"UNICODE", 0x00, 256, 0x00, 0x00},
};

qint32 blockIndex(const BlockLayout &layout, qint32 lead, qint32 trail)
{
    const qint32 trailBase = trail < 0x7F ? layout.lowTrailBase : layout.highTrailBase;
    return wrappingAdd(wrappingMul(wrappingSub(lead, layout.leadBase), layout.glyphsPerLead),
                       wrappingSub(trail, trailBase));
}

// Shift JIS stores 188 glyphs per lead byte, in the order of its code lists:
// lead bytes 0x81-0x9F then 0xE0-0xFC (0xE0 continues at ordinal 31), trail
// bytes 0x40-0x7E then 0x80-0xFC (0x80 continues at ordinal 63).
qint32 sjisIndex(qint32 lead, qint32 trail)
{
    const qint32 leadOrdinal = wrappingSub(lead, lead < 0xE0 ? 0x81 : 0xC1);
    const qint32 trailOrdinal = wrappingSub(trail, trail < 0x7F ? 0x40 : 0x41);
    return wrappingAdd(wrappingMul(leadOrdinal, 188), trailOrdinal);
}

} // namespace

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

qint32 glyphIndex(const QString &encoding, qint32 lead, qint32 trail)
{
    for (const BlockLayout &layout : blockLayouts) {
        if (encoding == QLatin1String(layout.name))
            return blockIndex(layout, lead, trail);
    }
    if (encoding == QLatin1String("SJIS"))
        return sjisIndex(lead, trail);
    return 0;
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
