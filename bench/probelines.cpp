#include "probelines.h"

#include "builtfonts.h"
#include "commands/convert.h"
#include "encodings.h"
#include "commands/build.h"
#include "probe/probe.h"
#include "model/recordlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// Keeps the compiler from dropping work nobody looks at.
volatile double sink = 0;

QByteArray wholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// What `quorvane-font probe FILE` does between reading its arguments and
// printing: the file opened for sampling, the reference font of this
// machine, its glyphs drawn afresh.
void probeFile(const QString &path, bool isFont)
{
    const std::unique_ptr<ProbeInput> input = openProbeInput(path);
    std::optional<ReferenceFont> font = findReferenceFont();
    std::optional<ReferenceGlyphs> glyphs;
    if (font)
        glyphs.emplace(std::move(*font));
    const ProbeResult result = probeFont(*input, glyphs ? &*glyphs : nullptr);
    if (isFont && result.guesses.empty())
        throw std::runtime_error("the probe made no guess");
    sink = sink + (result.guesses.empty() ? 0 : result.guesses.front().score);
}

// The floor: every record looked at once, as the viewer reads it.
void unpackEveryRecord(const QString &path, const RecordLayout &layout)
{
    const QByteArray bytes = wholeFile(path);
    for (qsizetype at = 0; at + layout.recordSize() <= bytes.size(); at += layout.recordSize())
        sink = sink + unpackGlyph(QByteArrayView(bytes).sliced(at, layout.recordSize()), layout).dot(7, 7);
}

Measurement probeAgainstUnpacking(const BenchContext &context, const QString &path, const RecordLayout &layout,
                                  bool isFont = true)
{
    const auto probe = [&](int) { probeFile(path, isFont); };
    const auto floor = [&](int) { unpackEveryRecord(path, layout); };
    // A probe costs about a second at most: few runs, one each.
    const Measurement microseconds = compareSlowCalls(context.options, 5, probe, floor);
    return {microseconds.figure / 1e6, microseconds.floor / 1e6};
}

// 8 MiB: the whole UNICODE table at 32 x 32 from AR PL UMing, which the
// probe's reference font is not.
const RecordLayout kLargeLayout{32, 32, Scan::Rows, BitOrder::MsbFirst, true};

// With the smallest counts (the ctest case), the 8 MiB file is the 2 MiB
// one padded to 32 x 32: rendering 65,536 glyphs would take minutes under
// the sanitizers.
constexpr int kRenderedFromCount = 50;

QString paddedFont(const QString &dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("unifont-unicode-32x32.bin"));
    if (QFile::exists(path))
        return path;
    ConvertOptions options;
    options.inputPath = unifontBuiltFont(dir, QStringLiteral("UNICODE"));
    options.outputPath = path;
    options.to = kLargeLayout;
    runConvert(options);
    return path;
}

QString largeFont(const QString &dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("uming-unicode-32x32.bin"));
    if (QFile::exists(path))
        return path;
    BuildOptions options;
    options.fonts = {QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc")};
    options.encoding = findEncoding(QStringLiteral("UNICODE"));
    options.layout = kLargeLayout;
    options.outputPath = path;
    runBuild(options);
    return path;
}

// 8 MiB of this very program: machine code, tables and strings, which
// repeat a little like records without being glyphs.
QString programFile(const QString &dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("program-8m.bin"));
    if (QFile::exists(path))
        return path;
    const QByteArray program = wholeFile(QCoreApplication::applicationFilePath());
    QByteArray bytes;
    while (bytes.size() < 8 * 1024 * 1024)
        bytes += program;
    bytes.truncate(8 * 1024 * 1024);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

} // namespace

Measurement measureProbe(const BenchContext &context)
{
    const QString path = unifontBuiltFont(context.scratchDir, QStringLiteral("UNICODE"));
    if (QFile(path).size() != 65536 * RecordLayout().recordSize())
        throw std::runtime_error("the UNICODE font is not 65,536 records of 16 x 16");

    return probeAgainstUnpacking(context, path, RecordLayout{});
}

Measurement measureLargeProbe(const BenchContext &context)
{
    const QString path = context.options.count < kRenderedFromCount ? paddedFont(context.scratchDir)
                                                                    : largeFont(context.scratchDir);
    return probeAgainstUnpacking(context, path, kLargeLayout);
}

Measurement measureProgramProbe(const BenchContext &context)
{
    return probeAgainstUnpacking(context, programFile(context.scratchDir), RecordLayout{}, false);
}

Measurement measureShellProbe(const BenchContext &context)
{
    return probeAgainstUnpacking(context, QStringLiteral("/bin/bash"), RecordLayout{}, false);
}

Measurement measureInterpreterProbe(const BenchContext &context)
{
    // The system's own, not a wrapper a user's PATH may put first.
    const QString python = QFileInfo(QStringLiteral("/usr/bin/python3")).canonicalFilePath();
    if (python.isEmpty())
        throw std::runtime_error("no /usr/bin/python3");
    return probeAgainstUnpacking(context, python, RecordLayout{}, false);
}
