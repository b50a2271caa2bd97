#include "model/charset.h"

#include "encodings.h"

#include <iconv.h>

namespace {

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

void *openIconv(const char *to, const QByteArray &from)
{
    const iconv_t cd = iconv_open(to, from.constData());
    return cd == kNoIconv ? nullptr : static_cast<void *>(cd);
}

bool isSurrogate(char32_t codePoint)
{
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

// Converts `in` whole, from the initial shift state (an earlier invalid
// input may have left the converter in the middle of a sequence), and
// flushes; the bytes written, or nothing when iconv refused any of it.
// `out` has room for more than one character so that an input standing
// for a sequence of characters is seen as such, not as a lack of room.
std::optional<int> convertWhole(void *handle, char *in, size_t inSize, char *out, size_t outSize)
{
    const iconv_t cd = static_cast<iconv_t>(handle);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *inPtr = in;
    size_t inLeft = inSize;
    char *outPtr = out;
    size_t outLeft = outSize;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
        return std::nullopt;
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
        return std::nullopt;
    return int(outSize - outLeft);
}

} // namespace

QByteArray charsetFor(const Encoding &encoding, const QByteArray &override)
{
    if (!override.isEmpty())
        return override;
    return encoding.charset ? QByteArray(encoding.charset) : QByteArray();
}

CodeConverter::CodeConverter(const QByteArray &charset)
    : m_charset(charset)
{
    if (!m_charset.isEmpty()) {
        m_toUnicode = openIconv("UTF-32LE", m_charset);
        m_fromUnicode = openIconv(m_charset.constData(), QByteArrayLiteral("UTF-32LE"));
    }
}

CodeConverter::~CodeConverter()
{
    if (m_toUnicode)
        iconv_close(static_cast<iconv_t>(m_toUnicode));
    if (m_fromUnicode)
        iconv_close(static_cast<iconv_t>(m_fromUnicode));
}

bool CodeConverter::isValid() const
{
    return m_charset.isEmpty() || (m_toUnicode && m_fromUnicode);
}

std::optional<char32_t> CodeConverter::toCodePoint(int lead, int trail)
{
    if (lead < 0 || lead > 0xFF || trail < 0 || trail > 0xFF)
        return std::nullopt;
    if (m_charset.isEmpty()) {
        const char32_t codePoint = char32_t(lead) << 8 | char32_t(trail);
        return isSurrogate(codePoint) ? std::nullopt : std::optional<char32_t>(codePoint);
    }
    if (!m_toUnicode)
        return std::nullopt;

    char in[2] = {char(lead), char(trail)};
    unsigned char out[8] = {};
    const std::optional<int> written =
        convertWhole(m_toUnicode, in, sizeof in, reinterpret_cast<char *>(out), sizeof out);
    if (written != 4)
        return std::nullopt;
    return char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16
           | char32_t(out[3]) << 24;
}

std::optional<quint16> CodeConverter::fromCodePoint(char32_t codePoint)
{
    if (codePoint > 0x10FFFF || isSurrogate(codePoint))
        return std::nullopt;
    if (m_charset.isEmpty())
        return codePoint <= 0xFFFF ? std::optional<quint16>(quint16(codePoint)) : std::nullopt;
    if (!m_fromUnicode)
        return std::nullopt;

    char in[4] = {char(codePoint & 0xFF), char(codePoint >> 8 & 0xFF),
                  char(codePoint >> 16 & 0xFF), char(codePoint >> 24 & 0xFF)};
    unsigned char out[8] = {};
    const std::optional<int> written =
        convertWhole(m_fromUnicode, in, sizeof in, reinterpret_cast<char *>(out), sizeof out);
    if (written != 2)
        return std::nullopt;
    return quint16(out[0] << 8 | out[1]);
}
