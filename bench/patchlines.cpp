#include "patchlines.h"

#include "benchfiles.h"

#include "commands/patch.h"
#include "encodings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <stdexcept>

namespace {

volatile qint64 sink = 0;

const RecordLayout kLayout{32, 32, Scan::Rows, BitOrder::MsbFirst, true};
constexpr int kRecords = 65536;  // the whole UNICODE table: 8 MiB at 32 x 32
constexpr int kEvery = 1024;     // one record patched in this many

// The font patched and the font its glyphs come from, made once in the
// scratch directory: random dots, so that no record is blank.
void makeFonts(const QString &font, const QString &glyphs)
{
    if (QFile::exists(font) && QFile::exists(glyphs))
        return;
    QByteArray bytes(qsizetype(kRecords) * kLayout.recordSize(), Qt::Uninitialized);
    QRandomGenerator random(31);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    replaceFile(font, bytes);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    replaceFile(glyphs, bytes);
}

} // namespace

Measurement measurePatch(const BenchContext &context)
{
    const QString font = QDir(context.scratchDir).filePath(QStringLiteral("patch-unicode-32x32.bin"));
    const QString glyphs = QDir(context.scratchDir).filePath(QStringLiteral("patch-glyphs-unicode-32x32.bin"));
    const QString output = QDir(context.scratchDir).filePath(QStringLiteral("patched-unicode-32x32.bin"));
    makeFonts(font, glyphs);
    PatchOptions options;
    options.fontPath = font;
    options.order = CodeOrder::ofEncoding(*findEncoding(QStringLiteral("UNICODE")));
    options.layout = kLayout;
    // CJK ideographs from U+4E00: codes with a character, which the raw
    // source finds by code in the same order.
    for (int code = 0x4E00; code < 0x4E00 + kRecords / kEvery * 16; code += 16)
        options.codes.append(quint16(code));
    options.from = glyphs + QStringLiteral(":32x32");
    options.outputPath = output;
    const auto figure = [&](int) {
        const PatchReport report = runPatch(options);
        if (report.patched.size() != options.codes.size())
            throw std::runtime_error("patch did not replace every record named");
        sink = sink + report.patched.size();
    };
    const auto floor = [&](int) { replaceFile(output, fileContents(font)); };
    const Measurement microseconds = compareSlowCalls(context.options, 7, figure, floor);
    return {microseconds.figure / 1e3, microseconds.floor / 1e3};
}
