// The probe on any bytes (at most 1 KiB: a file that looks like a font
// is read all the way to its alignment, which takes milliseconds even
// so), compared with a drawn stand-in for a reference font (one bar
// across and one down per character, drawn once per process) or with
// none: whatever the file, every guess accounts for every byte of it as
// header, whole records and a trailer shorter than a record, its zones
// cover its records; confidences are shares; a second probe, when the
// first byte asks for it, says the same (what the first left in the
// process's caches changes nothing); and both reports give the same
// verdict.
//
// The first byte: bit 0 compares with the stand-in, bit 1 probes twice,
// bit 2 puts the bytes at the start of a file of 2 GiB to 2 TiB, the rest
// a hole of zeros (a sparse file: the fuzzer caps its inputs far below
// the sizes where record counts and offsets pass 2^31), its bits 3 to 5
// choosing the size.

// The seeds named bars-* are fonts of the stand-in's own glyphs, so that
// the fuzzer starts from files the probe reads as fonts.

#include "fuzzsupport.h"
#include "bars.h"
#include "probe/probe.h"
#include "sparseinput.h"

#include <QJsonObject>

#include <memory>

namespace {

constexpr qsizetype kMaxInput = 1024;

// 2 GiB and a little to 2 TiB and a little: past 2^31 records of a few
// bytes, and of every record size at the top.
qint64 sparseSize(quint8 selector, qsizetype start)
{
    const int bits = (selector >> 3) & 7;
    return qMax<qint64>(start, (qint64(1) << (31 + bits + bits / 2)) + selector);
}

bool sameGuesses(const ProbeResult &a, const ProbeResult &b)
{
    if (a.guesses.size() != b.guesses.size() || a.confident != b.confident)
        return false;
    for (size_t i = 0; i < a.guesses.size(); ++i) {
        const ProbeGuess &x = a.guesses[i];
        const ProbeGuess &y = b.guesses[i];
        if (!(x.layout == y.layout) || x.headerBytes != y.headerBytes || x.encoding != y.encoding
            || x.firstOrdinal != y.firstOrdinal || x.confidence != y.confidence)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const quint8 selector = input.byte();
    const bool withReference = selector & 1;
    const bool twice = selector & 2;
    const bool sparse = selector & 4;
    const QByteArray file = input.rest().left(kMaxInput);
    static ReferenceGlyphs reference(ReferenceFont{QStringLiteral("bars"), drawBars});
    ReferenceGlyphs *used = withReference ? &reference : nullptr;

    const std::unique_ptr<ProbeInput> probed = sparse ? std::make_unique<SparseInput>(file, sparseSize(selector, file.size()))
                                                      : memoryInput(file);
    const qint64 fileSize = probed->size();
    const ProbeResult result = probeFont(*probed, used);
    FUZZ_CHECK(result.fileSize == fileSize);
    FUZZ_CHECK(result.guesses.size() <= size_t(kMaxGuesses));
    FUZZ_CHECK(!result.confident || result.guesses.front().confidence >= kConfidentAt);
    for (const ProbeGuess &guess : result.guesses) {
        const qsizetype size = guess.recordSize();
        FUZZ_CHECK(guess.headerBytes >= 0 && guess.trailerBytes >= 0 && guess.trailerBytes < size);
        FUZZ_CHECK(guess.records >= 0 && guess.firstOrdinal >= 0);
        FUZZ_CHECK(guess.headerBytes + guess.records * size + guess.trailerBytes == fileSize);
        FUZZ_CHECK(guess.confidence >= 0 && guess.confidence <= 1);
        FUZZ_CHECK(guess.recognised >= 0 && guess.recognised <= guess.compared);
        FUZZ_CHECK(guess.byReference == false || withReference);
        qint64 covered = 0;
        for (const ProbeSegment &segment : guess.segments) {
            FUZZ_CHECK(segment.fileRecord == covered && segment.records > 0);
            covered += segment.records;
        }
        FUZZ_CHECK(guess.segments.empty() || covered == guess.records);
    }
    FUZZ_CHECK(!twice || sameGuesses(result, probeFont(*probed, used)));

    const QString path = QStringLiteral("fuzzed.bin");
    const QJsonObject json = probeReportJson(result, path);
    const QString text = probeReportText(result, path);
    FUZZ_CHECK((json.value(QStringLiteral("verdict")).toString() == QLatin1String("confident")) == result.confident);
    FUZZ_CHECK(text.contains(QLatin1String("No confident guess")) == (!result.confident && result.sections.empty()));
    return 0;
}
