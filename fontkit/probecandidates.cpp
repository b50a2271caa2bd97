#include "probecandidates.h"

#include "encodings.h"
#include "glyphposition.h"

#include <QStringView>

namespace {

struct KnownRun
{
    const char *encoding;  // nullptr: numbered records
    int firstCode;
    qint32 count;  // 0: to the end of the encoding's table
};

// Counts found in the files people hold. GB2312 comes whole (A1A1-F7FE),
// over the full 94 x 94 square, or as hanzi only from B0A1; BIG5 whole or
// from its first hanzi A440; SJIS whole or kanji only from 889F. Single-
// byte fonts hold the printable ASCII, seven or eight bits of codes.
constexpr KnownRun kKnownRuns[] = {
    {"GB2312", 0xA1A1, 8178},
    {"GB2312", 0xA1A1, 94 * 94},
    {"GB2312", 0xB0A1, 0},
    {"GBK", 0x8140, 23940},
    {"BIG5", 0xA140, 13973},
    {"BIG5", 0xA440, 0},
    {"BIG5", 0xA440, 13094},
    {"SJIS", 0x8140, 11280},
    {"SJIS", 0x889F, 0},
    {"UNICODE", 0x0000, 65536},
    {nullptr, 0x20, 95},
    {nullptr, 0x20, 96},
    {nullptr, 0x00, 128},
    {nullptr, 0x00, 256},
};

std::vector<RecordRun> makeKnownRuns()
{
    std::vector<RecordRun> runs;
    for (const KnownRun &known : kKnownRuns) {
        const Encoding *encoding = known.encoding
            ? findEncoding(QString::fromLatin1(known.encoding)) : nullptr;
        if (known.encoding && !encoding)
            continue;
        RecordRun run{encoding, known.firstCode, known.count};
        if (run.count == 0)
            run.count = encoding->recordCount() - run.firstRecord();
        runs.push_back(run);
    }
    return runs;
}

bool plausibleCell(int width, int height)
{
    return width >= kMinCellSide && height >= kMinCellSide
        && width <= kMaxCellSide && height <= kMaxCellSide
        && width <= 2 * height && height <= 2 * width;
}

// With one byte per line a band scan stores what the plain scan does.
bool duplicatesPlainScan(Scan scan, int bytesPerLine)
{
    return bytesPerLine == 1 && (scan == Scan::RowBands || scan == Scan::ColumnBands);
}

void addLayouts(std::vector<RecordLayout> &layouts, int width, int height, Scan scan)
{
    for (BitOrder order : {BitOrder::MsbFirst, BitOrder::LsbFirst}) {
        for (bool inkIsOne : {true, false})
            layouts.push_back(RecordLayout{width, height, scan, order, inkIsOne});
    }
}

} // namespace

bool bytesAlongRows(Scan scan)
{
    return scan == Scan::Rows || scan == Scan::RowBands;
}

qint32 RecordRun::firstRecord() const
{
    return encoding ? glyphIndex(*encoding, firstCode >> 8, firstCode & 0xFF) : 0;
}

const std::vector<RecordRun> &knownRuns()
{
    static const std::vector<RecordRun> runs = makeKnownRuns();
    return runs;
}

std::vector<RecordLayout> layoutsForRecordSize(qsizetype recordSize)
{
    std::vector<RecordLayout> layouts;
    for (Scan scan : {Scan::Rows, Scan::Columns, Scan::ColumnBands, Scan::RowBands}) {
        for (int bytesPerLine = 1; bytesPerLine * 8 <= kMaxCellSide; ++bytesPerLine) {
            if (recordSize % bytesPerLine != 0 || duplicatesPlainScan(scan, bytesPerLine))
                continue;
            const qsizetype lines = recordSize / bytesPerLine;
            if (lines > kMaxCellSide)
                continue;
            const int exact = int(lines);
            const int padded = bytesPerLine * 8;
            std::vector<int> acrossSides{padded};
            if (exact < padded && exact > padded - 8)
                acrossSides.push_back(exact);  // a square cell, padded to whole bytes
            for (int across : acrossSides) {
                const int width = bytesAlongRows(scan) ? across : exact;
                const int height = bytesAlongRows(scan) ? exact : across;
                if (plausibleCell(width, height))
                    addLayouts(layouts, width, height, scan);
            }
        }
    }
    return layouts;
}

std::vector<Placement> placementsForSize(qsizetype fileSize)
{
    std::vector<Placement> placements;
    for (const RecordRun &run : knownRuns()) {
        // Largest record first, so the smallest header comes first.
        for (qsizetype recordSize = fileSize / run.count; recordSize > 0; --recordSize) {
            const qsizetype header = fileSize - recordSize * run.count;
            if (header > kMaxHeaderBytes)
                break;
            if (!layoutsForRecordSize(recordSize).empty())
                placements.push_back({run, header, recordSize});
        }
    }
    return placements;
}
