/*
 * Builds a raw 16 x 16 font from Unifont text. Lines are parsed into a hash of 32-byte glyphs
 * keyed by code point; a converter then maps lead and trail bytes to code points, and the layout
 * step copies the matching glyphs to the offsets the address functions give. The converter holds
 * one iconv descriptor for its whole life, with shift state inside it, so it must not be used from
 * two threads at once. Encoding names should be made canonical before the charset lookup and the
 * layout.
 */
#include "fontbuilder.h"

#include "codelists.h"
#include "encodings.h"
#include "glyphposition.h"

#include <QIODevice>

#include <cerrno>
#include <iconv.h>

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
std::optional<quint32> hexNumber(const char *digits, qsizetype count)
{
    // The value fits as long as count is at most 8; the callers pass 4 to 6 digits for a code
    // point and 2 for a glyph byte. "4E" gives 4 * 16 + 14 = 78.
    quint32 value = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int digit = hexDigitValue(digits[i]);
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

iconv_t toIconv(void *handle)
{
    return static_cast<iconv_t>(handle);
}

// iconv_open reports failure as -1 cast to a descriptor, not as null, so a failed open has to be
// compared with this value.
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

} // namespace

std::optional<UnifontLine> parseUnifontLine(const QByteArray &line)
{
    qsizetype end = line.size();
    while (end > 0 && isTrailingSpace(line.at(end - 1)))
        --end;
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || colon >= end || line.indexOf(':', colon + 1) >= 0)
        return std::nullopt;

    const char *text = line.constData();
    if (colon < 4 || colon > 6)
        return std::nullopt;
    const std::optional<quint32> codePoint = hexNumber(text, colon);
    if (!codePoint || *codePoint > 0x10FFFF)
        return std::nullopt;

    const char *digits = text + colon + 1;
    const qsizetype digitCount = end - colon - 1;
    if (digitCount != 32 && digitCount != 64)
        return std::nullopt;
    const int bytesPerRow = digitCount == 64 ? 2 : 1;

    UnifontLine parsed{*codePoint, {}};
    for (int row = 0; row < kBuiltGlyphHeight; ++row) {
        for (int b = 0; b < bytesPerRow; ++b) {
            // With 64 digits, row 3 and b 1 read digits 14 and 15 into record[7]; with 32 digits,
            // row 3 reads digits 6 and 7 into record[6].
            const std::optional<quint32> byte = hexNumber(digits + 2 * (row * bytesPerRow + b), 2);
            if (!byte)
                return std::nullopt;
            // An 8-dot glyph sits at the left of the row; its right byte stays 0.
            parsed.record[row * 2 + b] = quint8(*byte);
        }
    }
    return parsed;
}

UnifontFile readUnifont(QIODevice &device)
{
    UnifontFile file;
    while (!device.atEnd()) {
        const QByteArray line = device.readLine();
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<UnifontLine> parsed = parseUnifontLine(line);
        if (!parsed) {
            ++file.skippedLines;
            continue;
        }
        if (!file.glyphs.contains(parsed->codePoint))
            file.glyphs.insert(parsed->codePoint, parsed->record);
    }
    return file;
}

QString canonicalEncoding(const QString &name)
{
    const Encoding *encoding = findEncodingIgnoringCase(name);
    return encoding ? QString(encoding->displayName()) : QString();
}

// An unknown encoding and one without a charset both give an empty result, which CodeConverter
// takes to mean direct code points. Check the name with canonicalEncoding first.
QByteArray defaultCharset(const QString &encoding)
{
    const Encoding *known = findEncoding(encoding);
    return known && known->charset ? QByteArray(known->charset) : QByteArray();
}

CodeConverter::CodeConverter(const QByteArray &charset)
    : m_charset(charset)
{
    if (!m_charset.isEmpty()) {
        // UTF-32LE fixes the byte order, so iconv writes no byte order mark to upset the length
        // check in toCodePoint. A failed open leaves m_handle null, which isValid and the
        // destructor rely on.
        const iconv_t cd = iconv_open("UTF-32LE", m_charset.constData());
        if (cd != kNoIconv)
            m_handle = cd;
    }
}

CodeConverter::~CodeConverter()
{
    if (m_handle)
        iconv_close(toIconv(m_handle));
}

bool CodeConverter::isValid() const
{
    return m_charset.isEmpty() || m_handle != nullptr;
}

std::optional<quint32> CodeConverter::toCodePoint(int lead, int trail)
{
    if (lead < 0 || lead > 0xFF || trail < 0 || trail > 0xFF)
        return std::nullopt;

    if (m_charset.isEmpty()) {
        const quint32 codePoint = quint32(lead) << 8 | quint32(trail);
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            return std::nullopt;
        return codePoint;
    }
    if (!m_handle)
        return std::nullopt;

    // Start from the initial shift state; an earlier invalid code may have
    // left the converter in the middle of a sequence.
    iconv(toIconv(m_handle), nullptr, nullptr, nullptr, nullptr);

    char in[2] = {char(lead), char(trail)};
    char *inPtr = in;
    size_t inLeft = sizeof in;
    // Room for two characters, so that a code standing for a sequence of
    // characters is seen as such rather than as a lack of room.
    unsigned char out[8] = {};
    char *outPtr = reinterpret_cast<char *>(out);
    size_t outLeft = sizeof out;

    errno = 0;
    const size_t result = iconv(toIconv(m_handle), &inPtr, &inLeft, &outPtr, &outLeft);
    if (result == size_t(-1) || inLeft != 0)
        return std::nullopt;
    // Flush, for stateful character sets; adds nothing for the ones used here.
    if (iconv(toIconv(m_handle), nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
        return std::nullopt;
    // One character is exactly 4 bytes of UTF-32. In GBK, 0x41 0x42 is two one-byte characters,
    // fills 8 bytes and is refused here.
    if (sizeof out - outLeft != 4)
        return std::nullopt;

    const quint32 codePoint = quint32(out[0]) | quint32(out[1]) << 8
                              | quint32(out[2]) << 16 | quint32(out[3]) << 24;
    return codePoint;
}

BuiltFont buildFont(const QString &encoding, CodeConverter &converter,
                    const UnifontGlyphs &glyphs)
{
    const qint32 recordSize = glyphSize(kBuiltGlyphWidth, kBuiltGlyphHeight);
    const QList<int> leads = leadBytes(encoding);
    const QList<int> trails = trailBytes(encoding);

    BuiltFont font;
    // Starting from -1 makes an empty code list give 0 records and empty data. The highest index
    // is searched for, so the size does not depend on the order of the lists.
    qint32 lastIndex = -1;
    for (int lead : leads) {
        for (int trail : trails)
            lastIndex = qMax(lastIndex, glyphIndex(encoding, lead, trail));
    }
    font.records = lastIndex + 1;
    font.data = QByteArray(qsizetype(font.records) * recordSize, '\0');

    for (int lead : leads) {
        for (int trail : trails) {
            const std::optional<quint32> codePoint = converter.toCodePoint(lead, trail);
            if (!codePoint)
                continue;
            // Counted before the glyph lookup, so characters minus inked is the number of codes
            // whose character has no glyph.
            ++font.characters;
            const auto glyph = glyphs.constFind(*codePoint);
            if (glyph == glyphs.constEnd())
                continue;
            // GetBeginAddr must agree with glyphIndex and recordSize: the 32 bytes copied below
            // have to end inside font.data, which was sized from the highest index.
            const qint32 offset = GetBeginAddr(encoding, lead, trail,
                                               kBuiltGlyphWidth, kBuiltGlyphHeight);
            std::copy(glyph->begin(), glyph->end(), font.data.begin() + offset);
            ++font.inked;
        }
    }
    return font;
}
