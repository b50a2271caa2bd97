// The probe on any bytes, compared with a drawn stand-in for a reference
// font (one bar across and one down per character) or with none: whatever
// the file, every guess accounts for every byte of it, in a layout of its
// record size; confidences are shares; a second probe says the same; and
// both reports give the same verdict.

#include "fuzzsupport.h"
#include "glyphbitmap.h"
#include "probe/probe.h"

#include <QJsonObject>

namespace {

std::optional<GlyphBitmap> drawBars(char32_t character, int width, int height)
{
    GlyphBitmap glyph(width, height);
    const int row = int(character % quint32(height));
    const int column = int((character / 7) % quint32(width));
    for (int x = 0; x < width; ++x)
        glyph.setDot(x, row, true);
    for (int y = 0; y < height; ++y)
        glyph.setDot(column, y, true);
    return glyph;
}

bool sameGuesses(const ProbeResult &a, const ProbeResult &b)
{
    if (a.guesses.size() != b.guesses.size() || a.confident != b.confident)
        return false;
    for (size_t i = 0; i < a.guesses.size(); ++i) {
        const ProbeGuess &x = a.guesses[i];
        const ProbeGuess &y = b.guesses[i];
        if (!(x.layout == y.layout) || x.placement.headerBytes != y.placement.headerBytes
            || x.placement.run.encoding != y.placement.run.encoding
            || x.placement.run.firstCode != y.placement.run.firstCode || x.confidence != y.confidence)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const bool withReference = input.byte() & 1;
    const QByteArray file = input.rest();
    ReferenceGlyphs reference(ReferenceFont{QStringLiteral("bars"), drawBars});
    ReferenceGlyphs *used = withReference ? &reference : nullptr;

    const ProbeResult result = probeFont(file, used);
    FUZZ_CHECK(result.fileSize == file.size());
    FUZZ_CHECK(result.guesses.size() <= size_t(kMaxGuesses));
    FUZZ_CHECK(!result.confident || !result.guesses.empty());
    for (const ProbeGuess &guess : result.guesses) {
        const Placement &placement = guess.placement;
        FUZZ_CHECK(placement.headerBytes >= 0 && placement.headerBytes <= kMaxHeaderBytes);
        FUZZ_CHECK(placement.headerBytes + placement.recordSize * placement.run.count == file.size());
        FUZZ_CHECK(guess.layout.recordSize() == placement.recordSize);
        FUZZ_CHECK(guess.confidence >= 0 && guess.confidence <= 1);
        FUZZ_CHECK(guess.recognised >= 0 && guess.recognised <= guess.compared);
        FUZZ_CHECK(guess.byReference == false || withReference);
    }
    FUZZ_CHECK(sameGuesses(result, probeFont(file, used)));

    const QString path = QStringLiteral("fuzzed.bin");
    const QJsonObject json = probeReportJson(result, path);
    const QString text = probeReportText(result, path);
    FUZZ_CHECK((json.value(QStringLiteral("verdict")).toString() == QLatin1String("confident")) == result.confident);
    FUZZ_CHECK(text.contains(QLatin1String("No confident guess")) == (!result.confident && !result.guesses.empty()));
    return 0;
}
