#include "probelines.h"

#include "builtfonts.h"
#include "probe/probe.h"
#include "recordlayout.h"

#include <QFile>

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
// printing: the reference font of this machine, its glyphs drawn afresh.
void probeFile(const QString &path)
{
    const QByteArray bytes = wholeFile(path);
    std::optional<ReferenceFont> font = findReferenceFont();
    std::optional<ReferenceGlyphs> glyphs;
    if (font)
        glyphs.emplace(std::move(*font));
    const ProbeResult result = probeFont(bytes, glyphs ? &*glyphs : nullptr);
    if (result.guesses.empty())
        throw std::runtime_error("the probe made no guess");
    sink = sink + result.guesses.front().score;
}

// The floor: every record looked at once, as the viewer reads it.
void unpackEveryRecord(const QString &path)
{
    const QByteArray bytes = wholeFile(path);
    const RecordLayout layout;
    for (qsizetype at = 0; at + layout.recordSize() <= bytes.size(); at += layout.recordSize())
        sink = sink + unpackGlyph(QByteArrayView(bytes).sliced(at, layout.recordSize()), layout).dot(7, 7);
}

} // namespace

Measurement measureProbe(const BenchContext &context)
{
    const QString path = unifontBuiltFont(context.scratchDir, QStringLiteral("UNICODE"));
    if (QFile(path).size() != 65536 * RecordLayout().recordSize())
        throw std::runtime_error("the UNICODE font is not 65,536 records of 16 x 16");

    const auto probe = [&](int) { probeFile(path); };
    const auto floor = [&](int) { unpackEveryRecord(path); };
    // A probe of 2 MiB costs about a second at most: few runs, one each.
    const Measurement microseconds = compareSlowCalls(context.options, 5, probe, floor);
    return {microseconds.figure / 1e6, microseconds.floor / 1e6};
}
