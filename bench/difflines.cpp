/*
 * Times runDiff() plus its text report on two 8 MiB fonts that differ in known records, against a
 * floor that just reads both files. The fonts are made before the timing starts, and later calls
 * find them in the scratch directory.
 */
#include "difflines.h"

#include "benchfiles.h"

#include "commands/diff.h"
#include "encodings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <stdexcept>

namespace {

volatile qint64 sink = 0;

const RecordLayout kLayout{32, 32, Scan::Rows, BitOrder::MsbFirst, true};
constexpr int kRecords = 65536;  // the whole UNICODE table: 8 MiB at 32 x 32

// The two fonts, made once in the scratch directory: random dots, so that
// no record is like another, and every 64th record of the second changed
// in one byte.
void makeFonts(const QString &a, const QString &b)
{
    if (QFile::exists(a) && QFile::exists(b))
        return;
    // Can start uninitialized because fillRange() overwrites it whole: 65536 records of 128 bytes
    // divide into 2,097,152 four-byte words with nothing left over.
    QByteArray font(qsizetype(kRecords) * kLayout.recordSize(), Qt::Uninitialized);
    QRandomGenerator random(27);
    random.fillRange(reinterpret_cast<quint32 *>(font.data()), font.size() / 4);
    QByteArray changed = font;
    // XOR with a nonzero mask always alters the byte, so records 0, 64, 128 and so on differ,
    // 65536 / 64 = 1024 in all.
    for (qsizetype record = 0; record < kRecords; record += 64)
        changed[record * kLayout.recordSize() + 5] = char(changed.at(record * kLayout.recordSize() + 5) ^ 0x18);
    replaceFile(a, font);
    replaceFile(b, changed);
}

} // namespace

Measurement measureDiff(const BenchContext &context)
{
    const QString a = QDir(context.scratchDir).filePath(QStringLiteral("diff-a-unicode-32x32.bin"));
    const QString b = QDir(context.scratchDir).filePath(QStringLiteral("diff-b-unicode-32x32.bin"));
    makeFonts(a, b);
    DiffOptions options;
    options.a = {a, CodeOrder::ofEncoding(*findEncoding(QStringLiteral("UNICODE"))), kLayout, 0};
    options.b = {b, options.a.order, kLayout, 0};
    const auto figure = [&](int) {
        const DiffResult result = runDiff(options);
        // A wrong count throws, so a diff that misses records shows as a failed row and not as a
        // fast time.
        if (result.differing.size() != kRecords / 64)
            throw std::runtime_error("diff did not find the changed records");
        sink = sink + diffText(options, result).size();
    };
    const auto floor = [&](int) { sink = sink + fileContents(a).size() + fileContents(b).size(); };
    const Measurement microseconds = compareSlowCalls(context.options, 7, figure, floor);
    return {microseconds.figure / 1e3, microseconds.floor / 1e3};
}
