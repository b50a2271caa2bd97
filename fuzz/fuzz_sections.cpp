// The section finder on any bytes (at most 24 KiB: enough for the short
// windows at a file's start and a few sections of small fonts), compared
// with GNU Unifont's glyphs (the stand-in of bars where it is missing): whatever the file, it finds no
// sections or two and more, each of whole records inside the file, in
// file order and apart, with its header, records and trailer adding up
// to the file; their confidences are shares; and the report lists them.
//
// The seeds are packs and chip-like dumps of Unifont's glyphs (ASCII at
// 8 x 16 and hanzi from U+4E00 at 16 x 16, erased flash between them), so
// that the fuzzer starts from files with sections to find.

#include "bars.h"
#include "fuzzsupport.h"
#include "probe/probe.h"
#include "probe/sections.h"
#include "sources/hexfont.h"

#include <QFile>

#include <memory>

namespace {

constexpr qsizetype kMaxInput = 24 * 1024;

ReferenceFont referenceFont()
{
    const QString path = QStringLiteral(QUORVANE_UNIFONT_HEX);
    if (path.isEmpty() || !QFile::exists(path))
        return ReferenceFont{QStringLiteral("bars"), drawBars};
    auto unifont = std::make_shared<HexFont>(readHexFile(path));
    return ReferenceFont{QStringLiteral("unifont"), [unifont](char32_t character, int width, int height) -> std::optional<GlyphBitmap> {
        const auto found = unifont->glyphs.constFind(character);
        if (found == unifont->glyphs.constEnd())
            return std::nullopt;
        return found->resized(width, height);
    }};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).left(kMaxInput);
    static ReferenceGlyphs reference(referenceFont());
    const std::unique_ptr<ProbeInput> input = memoryInput(file);
    ProbeResult result;
    result.fileSize = file.size();
    result.sections = findSections(*input, reference);
    FUZZ_CHECK(result.sections.empty() || result.sections.size() >= 2);
    qint64 free = 0;  // the first byte no section before holds
    for (const ProbeGuess &section : result.sections) {
        const qsizetype record = section.recordSize();
        FUZZ_CHECK(record > 0 && section.records > 0);
        FUZZ_CHECK(section.headerBytes >= free && section.trailerBytes >= 0);
        FUZZ_CHECK(section.headerBytes + section.records * record + section.trailerBytes == file.size());
        FUZZ_CHECK(section.confidence >= 0 && section.confidence <= 1);
        FUZZ_CHECK(section.segments.empty() && section.firstOrdinal >= 0);
        free = section.headerBytes + section.records * record;
    }
    const QString text = probeReportText(result, QStringLiteral("fuzzed.bin"));
    FUZZ_CHECK(result.sections.empty() || text.contains(QLatin1String("back to back")));
    return 0;
}
