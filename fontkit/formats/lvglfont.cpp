#include "formats/lvglfont.h"

#include "formats/lvglboxdots.h"
#include "formats/msbbits.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <tuple>
#include <vector>
#include <limits>
#include <memory>

namespace {

LvglCmap mapOf(const QList<char32_t> &codes, const LvglMapRange &range)
{
    const qsizetype first = range.first, last = range.last;
    LvglCmap map{range.type, codes.at(first), int(codes.at(last) - codes.at(first) + 1), int(first + 1), {}, {}};
    if (range.type == LvglCmapType::SparseTiny) {
        map.codeOffsets.reserve(last - first + 1);
        for (qsizetype k = first; k <= last; ++k)
            map.codeOffsets << quint16(codes.at(k) - codes.at(first));
    } else if (range.type == LvglCmapType::Format0Full) {
        map.glyphOffsets = QList<quint16>(map.rangeLength, 0);
        for (qsizetype k = first; k <= last; ++k)
            map.glyphOffsets[codes.at(k) - codes.at(first)] = quint16(k - first);
    }
    return map;
}

} // namespace

QList<LvglCmap> lvglCmaps(const QList<char32_t> &codePoints, const std::vector<LvglMapRange> &ranges)
{
    QList<LvglCmap> maps;
    maps.reserve(qsizetype(ranges.size()));
    for (const LvglMapRange &range : ranges)
        maps << mapOf(codePoints, range);
    return maps;
}

QList<LvglCmap> lvglCmaps(const QList<char32_t> &codePoints)
{
    return lvglCmaps(codePoints, lvglMapRanges(codePoints.constData(), qint32(codePoints.size())));
}

bool lvglFitsOrdinaryDescription(const LvglGlyph &glyph)
{
    return lvglFitsOrdinaryDescription(glyph.boxWidth, glyph.boxHeight, glyph.offsetX, glyph.offsetY, glyph.advance);
}

namespace {

// `bytes` bytes for a glyph's bits, with room for MsbBits past them: its
// own, or lent from `store`.
char *bitsFor(LvglGlyph &glyph, qsizetype bytes, LvglBitmapStore *store)
{
    if (!store) {
        glyph.bits = QByteArray(bytes + MsbBits::kRoomPast, '\0');
        glyph.bits.truncate(bytes);
        return glyph.bits.data();
    }
    char *bits = store->take(bytes);
    glyph.bits = QByteArray::fromRawData(bits, bytes);
    return bits;
}

} // namespace

LvglGlyph lvglGlyph(char32_t codePoint, const LvglBox &box, const char *boxRows, int rowBytes, int width, int ascent,
                    LvglBitmapStore *store)
{
    LvglGlyph glyph{codePoint, box.width, box.height, 0, 0, width, {}};
    if (box.width == 0)
        return glyph;  // blank: no box, no bitmap, only its advance
    glyph.offsetX = box.left;
    glyph.offsetY = ascent - (box.top + box.height);
    MsbBits bits(bitsFor(glyph, (box.width * box.height + 7) / 8, store));
    lvglPutBoxDots(bits, boxRows, rowBytes, box);
    return glyph;
}

LvglGlyph lvglGlyph(char32_t codePoint, const char *rows, int width, int height, int ascent, LvglBitmapStore *store)
{
    const LvglBox box = lvglInkBox(rows, width, height);
    const int rowBytes = (width + 7) / 8;
    return lvglGlyph(codePoint, box, rows + box.top * rowBytes, rowBytes, width, ascent, store);
}

// Each chunk has room past its end: the bits of the last glyph taken
// from it are written, and the rows kept in it read, a word at a time.
// That room is cleared: what is read of it is dropped, but read all the
// same.
static_assert(LvglBitmapStore::kRoomPast >= MsbBits::kRoomPast && LvglBitmapStore::kRoomPast >= 8);

void LvglBitmapStore::grow(qsizetype bytes)
{
    constexpr qsizetype kChunk = 64 * 1024;
    m_size = std::max(kChunk, bytes);
    m_chunks.push_back(std::make_unique_for_overwrite<char[]>(size_t(m_size + kRoomPast)));
    std::memset(m_chunks.back().get() + m_size, 0, kRoomPast);
    m_used = 0;
}
