/*
 * Builds the header of a FONTX2 font and the code blocks it lists. fontxBlocks() finds the runs of
 * codes and joins some until a byte can count them; fontxHeaderBytes() writes them after the name
 * and cell size. Width, height and block count must each fit a byte there.
 */
#include "formats/fontx.h"

#include <QString>

#include <algorithm>

namespace {

constexpr int kMostBlocks = 255;  // the header counts them in one byte

// Runs of consecutive codes, as blocks.
QList<FontxBlock> runsOf(const QList<quint16> &codes)
{
    QList<FontxBlock> runs;
    for (qsizetype first = 0, end = 0; first < codes.size(); first = end) {
        // The sum is an int, so 0xFFFF + 1 does not wrap to 0. Codes 0x8140, 0x8141 and 0x8143
        // give two runs.
        for (end = first + 1; end < codes.size() && codes.at(end) == codes.at(end - 1) + 1;)
            ++end;
        runs.append({codes.at(first), codes.at(end - 1)});
    }
    return runs;
}

void putLittleEndian16(QByteArray &bytes, quint16 value)
{
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

} // namespace

QList<FontxBlock> fontxBlocks(const QList<quint16> &codes)
{
    const QList<FontxBlock> runs = runsOf(codes);
    if (runs.size() <= kMostBlocks)
        return runs;
    // Gap i lies between run i and run i + 1; the shortest are joined.
    QList<qsizetype> gaps(runs.size() - 1);
    for (qsizetype i = 0; i < gaps.size(); ++i)
        gaps[i] = i;
    const auto gapSize = [&](qsizetype i) { return runs.at(i + 1).first - runs.at(i).last; };
    std::stable_sort(gaps.begin(), gaps.end(), [&](qsizetype a, qsizetype b) { return gapSize(a) < gapSize(b); });
    QList<bool> joined(runs.size() - 1, false);
    // Each join removes one block: of 300 runs, the 45 shortest of 299 gaps are joined, leaving
    // 255. Equal gaps are joined from the lowest codes up.
    for (qsizetype i = 0; i < runs.size() - kMostBlocks; ++i)
        joined[gaps.at(i)] = true;
    QList<FontxBlock> blocks{runs.front()};
    for (qsizetype i = 1; i < runs.size(); ++i) {
        if (joined.at(i - 1))
            blocks.back().last = runs.at(i).last;
        else
            blocks.append(runs.at(i));
    }
    return blocks;
}

QByteArray fontxName(const QString &name)
{
    QByteArray bytes;
    for (QChar c : name) {
        // Spaces are dropped too: "My Font" becomes MyFont and two spaces of padding.
        if (bytes.size() < kFontxNameSize && c.unicode() > 0x20 && c.unicode() < 0x7F)
            bytes += char(c.unicode());
    }
    return bytes.leftJustified(kFontxNameSize, ' ');
}

QByteArray fontxHeaderBytes(const QByteArray &name, int width, int height, bool doubleByte, const QList<FontxBlock> &blocks)
{
    QByteArray header(kFontxMagic);
    // The last argument also cuts a longer name, which keeps the field's size fixed.
    header += name.leftJustified(kFontxNameSize, ' ', true);
    header += char(width);
    header += char(height);
    header += char(doubleByte ? 1 : 0);
    if (!doubleByte)
        return header;
    header += char(blocks.size());
    for (const FontxBlock &block : blocks) {
        putLittleEndian16(header, block.first);
        putLittleEndian16(header, block.last);
    }
    return header;
}
