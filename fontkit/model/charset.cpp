#include "model/charset.h"

#include "encodings.h"


#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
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

// Codes are read into glibc's own 4-byte characters (WCHAR_T, host order):
// one step of iconv, where UTF-32 would add a second after it. What that
// step would refuse, a surrogate or a value past U+10FFFF, is no
// character here either.
constexpr char kCharacters[] = "WCHAR_T";

std::optional<char32_t> characterOf(quint32 value)
{
    if (value > 0x10FFFF || isSurrogate(char32_t(value)))
        return std::nullopt;
    return char32_t(value);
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
        m_toUnicode = openIconv(kCharacters, m_charset);
        m_fromUnicode = openIconv(m_charset.constData(), QByteArrayLiteral("UTF-32LE"));
    }
}

CodeConverter::~CodeConverter()
{
    for (void *handle : {m_toUnicode, m_fromUnicode, m_skipping}) {
        if (handle)
            iconv_close(static_cast<iconv_t>(handle));
    }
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
    char in[2] = {char(lead), char(trail)};
    return decode(in, sizeof in);
}

QList<std::optional<char32_t>> CodeConverter::toCodePoints(const QList<quint16> &codes)
{
    QList<std::optional<char32_t>> characters(codes.size());
    if (m_charset.isEmpty() || !decodeRun(characters, codes)) {
        for (qsizetype i = 0; i < codes.size(); ++i)
            characters[i] = toCodePoint(codes.at(i) >> 8, codes.at(i) & 0xFF);
    }
    return characters;
}

// iconv over all the codes' bytes at once: a code it refuses has no
// character, and it goes on from the next code. False, for the caller to
// go code by code, when a code did not give exactly one character (a
// sequence of characters, or a character set whose codes are not two
// bytes), which would put the answers out of step. The converter starts
// from its initial state once: the codes of a font's character sets carry
// no state from one code to the next (a code that shifts, giving no
// character, puts the answers out of step), and a refused code costs a
// call of iconv, which a reset would double.
bool CodeConverter::decodeRun(QList<std::optional<char32_t>> &characters, const QList<quint16> &codes)
{
    if (!m_toUnicode)
        return false;
    const iconv_t cd = static_cast<iconv_t>(m_toUnicode);
    const qsizetype count = codes.size();
    QByteArray in(count * 2, Qt::Uninitialized);
    char *bytes = in.data();
    for (quint16 code : codes) {
        *bytes++ = char(code >> 8);
        *bytes++ = char(code & 0xFF);
    }
    const std::unique_ptr<quint32[]> out(new quint32[size_t(count) + 1]);
    std::optional<char32_t> *answers = characters.data();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    qsizetype at = 0;
    qsizetype lastRefused = -2;
    while (at < count) {
        char *inPtr = in.data() + at * 2;
        size_t inLeft = size_t(count - at) * 2;
        char *outPtr = reinterpret_cast<char *>(out.get() + at);
        size_t outLeft = size_t(count + 1 - at) * 4;
        const size_t inBefore = inLeft;
        const size_t outBefore = outLeft;
        const bool failed = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1);
        const int error = errno;
        const size_t consumed = inBefore - inLeft;
        const size_t produced = (outBefore - outLeft) / 4;
        if ((outBefore - outLeft) % 4 != 0 || consumed != produced * 2 || (failed && error == E2BIG))
            return false;
        for (qsizetype i = at; i < at + qsizetype(produced); ++i)
            answers[i] = characterOf(out[size_t(i)]);
        at += qsizetype(produced);
        if (!failed)
            break;
        // The code iconv refused, and those after it that are surely
        // refused too; a second refusal in a row is taken as a run of them.
        const bool inRun = produced == 0 && at == lastRefused + 1;
        lastRefused = at;
        at = pastRefused(in.constData(), at + 1, count, inRun);
    }
    return true;
}

// A refused code costs a call of iconv, and most of a font's refused codes
// come together: a lead byte that begins no code (Shift JIS F0-FC), rows
// no character uses. Those are passed over without a call each.
qsizetype CodeConverter::pastRefused(const char *bytes, qsizetype at, qsizetype count, bool inRun)
{
    constexpr qsizetype kFirstSpan = 8;
    constexpr qsizetype kLongestSpan = 512;
    for (qsizetype span = kFirstSpan; at < count;) {
        if (beginsNothing(quint8(bytes[at * 2]))) {
            ++at;
            continue;
        }
        const qsizetype tried = std::min(span, count - at);
        if (!inRun || !allRefused(bytes + at * 2, tried))
            break;
        at += tried;
        span = std::min(span * 2, kLongestSpan);
    }
    return at;
}

// Whether `byte` begins no code of the character set: iconv calls a lone
// byte invalid (EILSEQ) only when no byte after it could make a character
// of it, and incomplete (EINVAL) when one might. Asked once a byte.
bool CodeConverter::beginsNothing(quint8 byte)
{
    enum : quint8 { kNotAsked, kBeginsNothing, kMayBegin };
    if (m_firstBytes[byte] == kNotAsked) {
        const iconv_t cd = static_cast<iconv_t>(m_toUnicode);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in[1] = {char(byte)};
        quint32 out[4];
        char *inPtr = in;
        size_t inLeft = sizeof in;
        char *outPtr = reinterpret_cast<char *>(out);
        size_t outLeft = sizeof out;
        const bool invalid = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) && errno == EILSEQ
                             && inLeft == sizeof in;
        m_firstBytes[byte] = invalid ? kBeginsNothing : kMayBegin;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return m_firstBytes[byte] == kBeginsNothing;
}

// Whether iconv refuses each of `count` codes: one call over them all,
// each followed by a line feed, through a converter that skips what it
// refuses. Each line feed comes out as one, and a code that gave a
// character (or a lone byte of it did) would come out between them: the
// codes are all refused exactly when the line feeds, `count` of them, are
// all that comes out. Anything else, and the codes are asked one by one.
bool CodeConverter::allRefused(const char *bytes, qsizetype count)
{
    if (!m_skippingOpened) {
        m_skippingOpened = true;
        m_skipping = openIconv((QByteArrayLiteral(kCharacters) + "//IGNORE").constData(), m_charset);
    }
    if (!m_skipping)
        return false;
    QByteArray in(count * 3, '\n');
    for (qsizetype i = 0; i < count; ++i) {
        in[i * 3] = bytes[i * 2];
        in[i * 3 + 1] = bytes[i * 2 + 1];
    }
    const std::unique_ptr<quint32[]> out(new quint32[size_t(in.size()) + 1]);
    const iconv_t cd = static_cast<iconv_t>(m_skipping);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = reinterpret_cast<char *>(out.get());
    size_t outLeft = (size_t(in.size()) + 1) * 4;
    const size_t outSize = outLeft;
    // With //IGNORE, glibc reports what it skipped as EILSEQ once it is through.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) && errno != EILSEQ)
        return false;
    if (inLeft != 0 || outSize - outLeft != size_t(count) * 4)
        return false;
    return std::all_of(out.get(), out.get() + count, [](quint32 character) { return character == '\n'; });
}

std::optional<char32_t> CodeConverter::byteToCodePoint(int byte)
{
    if (byte < 0 || byte > 0xFF || m_charset.isEmpty())
        return std::nullopt;
    char in[1] = {char(byte)};
    return decode(in, sizeof in);
}

std::optional<char32_t> CodeConverter::decode(char *in, size_t size)
{
    if (!m_toUnicode)
        return std::nullopt;
    unsigned char out[8] = {};
    const std::optional<int> written =
        convertWhole(m_toUnicode, in, size, reinterpret_cast<char *>(out), sizeof out);
    if (written != 4)
        return std::nullopt;
    quint32 value = 0;
    std::memcpy(&value, out, sizeof value);
    return characterOf(value);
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
