#include "probe/strayedges.h"

#include "probe/bytesource.h"
#include "probe/inkprofile.h"
#include "probe/probe.h"

#include <bit>

namespace {

// Ink at a place where at most this share of the records have any is
// out of place.
constexpr double kRareInk = 0.02;
// A place this many dots cleaner than the reading's own is clearly so.
constexpr int kClearlyCleaner = 3;

// The bytes of one line of the cell: a row, a column, or the byte a band
// scan steps by.
qsizetype lineBytes(const RecordLayout &layout)
{
    switch (layout.scan) {
    case Scan::Rows: return (layout.width + 7) / 8;
    case Scan::Columns: return (layout.height + 7) / 8;
    case Scan::ColumnBands:
    case Scan::RowBands: return 1;
    }
    return 1;
}

// Dots of the record at `offset` inked where the file's records almost
// never are.
int outOfPlace(const RecordReader &reader, const InkProfile &profile, bool inkIsOne, qint64 offset)
{
    const qsizetype size = profile.recordSize();
    const QByteArrayView bytes = reader.bytes(offset, size);
    int dots = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const size_t place = size_t((offset + i) % size);
        const double seen = double(qMax<qint64>(1, profile.seen[place]));
        const quint8 ink = inkIsOne ? quint8(bytes[i]) : quint8(~quint8(bytes[i]));
        for (quint8 bits = ink; bits != 0; bits &= quint8(bits - 1)) {
            const int bit = std::countr_zero(bits);
            dots += profile.ink(place, bit, inkIsOne) / seen <= kRareInk ? 1 : 0;
        }
    }
    return dots;
}

} // namespace

void settleStrayBytes(const RecordReader &reader, const InkProfile &profile, ProbeGuess &guess)
{
    const qsizetype size = guess.recordSize();
    if (!guess.segments.empty() || profile.recordSize() != size || guess.records < 2)
        return;
    // The same records, moved: the first and last hold the same glyphs.
    const auto edges = [&](qint64 header) {
        return outOfPlace(reader, profile, guess.layout.inkIsOne, header)
            + outOfPlace(reader, profile, guess.layout.inkIsOne, header + qint64(guess.records - 1) * size);
    };
    const qsizetype line = lineBytes(guess.layout);
    const int own = edges(guess.headerBytes);
    qint64 bestHeader = guess.headerBytes;
    int best = own;
    for (qint64 move = -size / 4 / line * line; move <= size / 4; move += line) {
        const qint64 header = guess.headerBytes + move;
        // Still whole records between a header and a trailer shorter than one.
        if (move == 0 || header < 0 || move > guess.trailerBytes || guess.trailerBytes - move >= size)
            continue;
        const int dots = edges(header);
        const bool nearer = qAbs(move) < qAbs(bestHeader - guess.headerBytes);
        if (dots + kClearlyCleaner <= own && (dots < best || (dots == best && nearer))) {
            best = dots;
            bestHeader = header;
        }
    }
    if (bestHeader == guess.headerBytes)
        return;
    guess.trailerBytes -= bestHeader - guess.headerBytes;
    guess.headerBytes = bestHeader;
}
