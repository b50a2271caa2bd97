/*
 * Reads a font written as text lines of a hex code point, a colon and a hex bitmap. readHexFont()
 * cuts the device's data into lines, and addLine() has parseHexLine() decode each and stores the
 * glyph. A line that does not parse is only counted, so it does not stop the reading; a device
 * error does, and the glyphs read before it are still returned.
 */
#include "hexfont.h"

#include <QCryptographicHash>
#include <QIODevice>

namespace {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of a run of hex digits, or nothing if any character is not one.
std::optional<quint32> hexNumber(QByteArrayView digits)
{
    // Nothing checks for overflow: the callers pass at most 6 digits, and more than 8 would wrap.
    quint32 value = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + quint32(digit);
    }
    return value;
}

bool isTrailingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr int kHexGlyphHeight = 16;

void addLine(HexFont &font, QByteArrayView line)
{
    // Blank lines are passed over without counting as skipped.
    if (line.trimmed().isEmpty())
        return;
    std::optional<HexLine> parsed = parseHexLine(line);
    // The first glyph of a code point wins; a later duplicate is dropped and not counted.
    if (!parsed)
        ++font.skippedLines;
    else if (!font.glyphs.contains(parsed->codePoint))
        font.glyphs.insert(parsed->codePoint, std::move(parsed->glyph));
}

} // namespace

std::optional<HexLine> parseHexLine(QByteArrayView line)
{
    qsizetype end = line.size();
    while (end > 0 && isTrailingSpace(line.at(end - 1)))
        --end;
    line = line.first(end);
    const qsizetype colon = line.indexOf(':');
    // The colon's index is also the number of code point digits before it.
    if (colon < 4 || colon > 6 || line.lastIndexOf(':') != colon)
        return std::nullopt;
    const std::optional<quint32> codePoint = hexNumber(line.first(colon));
    if (!codePoint || *codePoint > 0x10FFFF)
        return std::nullopt;

    const QByteArrayView digits = line.sliced(colon + 1);
    if (digits.size() != 32 && digits.size() != 64)
        return std::nullopt;
    // 32 digits are 16 rows of one byte, 8 dots wide; 64 are 16 rows of two bytes, 16 dots wide.
    const int bytesPerRow = int(digits.size() / 32);

    HexLine parsed{char32_t(*codePoint), GlyphBitmap(8 * bytesPerRow, kHexGlyphHeight)};
    for (int row = 0; row < kHexGlyphHeight; ++row) {
        for (int b = 0; b < bytesPerRow; ++b) {
            // Two digits a byte: row 3, byte 1 of a wide glyph starts at digit 2 * (3 * 2 + 1) =
            // 14.
            const std::optional<quint32> byte = hexNumber(digits.sliced(2 * (row * bytesPerRow + b), 2));
            if (!byte)
                return std::nullopt;
            // The highest bit is the dot with the lowest x: 0x81 inks dots 0 and 7 of its byte.
            for (int bit = 0; bit < 8; ++bit)
                parsed.glyph.setDot(8 * b + bit, row, *byte & (0x80u >> bit));
        }
    }
    return parsed;
}

HexFont readHexFont(QIODevice &device, QCryptographicHash *hash)
{
    HexFont font;
    QByteArray pending;
    char chunk[65536];
    for (;;) {
        const qint64 got = device.read(chunk, sizeof chunk);
        if (got < 0) {
            font.error = device.errorString();
            break;
        }
        // Nothing now: the end of a file, or a process or socket that has
        // not written yet (waitForReadyRead() is false once it is closed).
        if (got == 0 && !device.waitForReadyRead(-1))
            break;
        // The hash takes the bytes as read, skipped lines and line ends included.
        if (hash)
            hash->addData(QByteArrayView(chunk, got));
        pending.append(chunk, got);
        qsizetype start = 0;
        for (qsizetype newline; (newline = pending.indexOf('\n', start)) >= 0; start = newline + 1)
            addLine(font, QByteArrayView(pending).sliced(start, newline - start));
        // An unfinished line stays for the next chunk to complete. The lines above are views into
        // `pending`, so it is cut only after the loop.
        pending.remove(0, start);
    }
    addLine(font, pending);  // a last line without a newline
    return font;
}
