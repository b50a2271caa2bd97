// Reading unifont.hex from any bytes.
//
// Invariants: every glyph read is 8 or 16 dots wide and 16 high, under a
// code point of at most U+10FFFF; glyphs plus skipped lines never exceed
// the non-blank lines; a glyph written back as a .hex line reads back the
// same; reading the bytes in one piece or line by line gives the same font;
// the first line longer than kLongestHexLine stops the reading with a
// ToolError that names it, and the bytes before that line read as the same
// font line by line.

#include "fuzzsupport.h"

#include "model/toolerror.h"
#include "sources/hexfont.h"

#include <QBuffer>

#include <algorithm>

namespace {

QByteArray hexLineOf(char32_t codePoint, const GlyphBitmap &glyph)
{
    QByteArray line = QByteArray::number(uint(codePoint), 16).rightJustified(4, '0') + ':';
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x0 = 0; x0 < glyph.width(); x0 += 8) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit)
                byte = byte << 1 | (glyph.dot(x0 + bit, y) ? 1 : 0);
            line += QByteArray::number(byte, 16).rightJustified(2, '0');
        }
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> read = bytes.split('\n');
    const auto tooLong = std::find_if(read.cbegin(), read.cend(),
                                      [](const QByteArray &line) { return line.size() > kLongestHexLine; });
    if (tooLong != read.cend()) {
        const qsizetype number = tooLong - read.cbegin() + 1;
        QBuffer whole(&bytes);
        FUZZ_CHECK(whole.open(QIODevice::ReadOnly));
        QString error;
        try {
            readHexFont(whole, QStringLiteral("fuzz.hex"));
        } catch (const ToolError &thrown) {
            error = thrown.message();
        }
        FUZZ_CHECK(error == QStringLiteral("cannot read fuzz.hex: line %1 is longer than a glyph line can be (over %2 bytes)")
                                .arg(number).arg(kLongestHexLine));
        // What comes before that line is a font of its own.
        read.resize(number - 1);
        bytes = read.join('\n');
    }
    QBuffer buffer(&bytes);
    FUZZ_CHECK(buffer.open(QIODevice::ReadOnly));
    const HexFont font = readHexFont(buffer, QStringLiteral("fuzz.hex"));

    qsizetype lines = 0;
    HexFont byLine;
    for (const QByteArray &line : std::as_const(read)) {
        if (line.trimmed().isEmpty())
            continue;
        ++lines;
        if (const std::optional<HexLine> parsed = parseHexLine(line)) {
            if (!byLine.glyphs.contains(parsed->codePoint))
                byLine.glyphs.insert(parsed->codePoint, parsed->glyph);
        } else {
            ++byLine.skippedLines;
        }
    }
    FUZZ_CHECK(font.glyphs.size() + font.skippedLines <= lines);
    FUZZ_CHECK(font.skippedLines == byLine.skippedLines);
    FUZZ_CHECK(font.glyphs == byLine.glyphs);

    for (auto it = font.glyphs.cbegin(); it != font.glyphs.cend(); ++it) {
        FUZZ_CHECK(it.key() <= 0x10FFFF);
        FUZZ_CHECK(it->height() == 16);
        FUZZ_CHECK(it->width() == 8 || it->width() == 16);
        const std::optional<HexLine> again = parseHexLine(hexLineOf(it.key(), *it));
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->codePoint == it.key());
        FUZZ_CHECK(again->glyph == *it);
    }
    return 0;
}
