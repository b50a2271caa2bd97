#ifndef QUORVANE_CHARSET_H
#define QUORVANE_CHARSET_H

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

struct Encoding;

// The iconv character set that gives an encoding's two-byte codes their
// characters: `override` when not empty (e.g. "CP932" for SJIS), else the
// encoding's own; empty for UNICODE, whose codes are code points.
QByteArray charsetFor(const Encoding &encoding, const QByteArray &override = {});

// Turns a two-byte code (lead * 256 + trail) into the Unicode character it
// stands for, and back, through iconv.
class CodeConverter
{
public:
    // `charset` is an iconv name ("GBK", "SHIFT_JIS", ...). An empty name
    // reads a code as the BMP code point lead * 256 + trail.
    explicit CodeConverter(const QByteArray &charset);
    ~CodeConverter();
    CodeConverter(const CodeConverter &) = delete;
    CodeConverter &operator=(const CodeConverter &) = delete;

    // False when iconv does not know the character set.
    bool isValid() const;
    QByteArray charset() const { return m_charset; }

    // The character of the code, or nothing when the code has none in the
    // character set (or is a surrogate, for code points). A code that
    // stands for more than one character also gives nothing.
    std::optional<char32_t> toCodePoint(int lead, int trail);

    // toCodePoint() of each code, the same answers in one pass of iconv
    // over them all (a whole font's codes).
    QList<std::optional<char32_t>> toCodePoints(const QList<quint16> &codes);

    // The character of a single byte in a one-byte character set ("CP437"),
    // or nothing when the byte has none there; nothing with no charset.
    std::optional<char32_t> byteToCodePoint(int byte);

    // The two-byte code of a character, or nothing when the character set
    // has none for it, or only a one-byte one (ASCII in GBK, say).
    std::optional<quint16> fromCodePoint(char32_t codePoint);

private:
    std::optional<char32_t> decode(char *in, size_t size);  // one character of the charset's bytes
    bool decodeRun(QList<std::optional<char32_t>> &characters, const QList<quint16> &codes);
    qsizetype pastRefused(const char *bytes, qsizetype at, qsizetype count, bool inRun);
    bool beginsNothing(quint8 byte);
    bool allRefused(const char *bytes, qsizetype count);

    QByteArray m_charset;
    void *m_toUnicode = nullptr;    // iconv_t; kept out of this header
    void *m_fromUnicode = nullptr;
    void *m_skipping = nullptr;     // to Unicode, skipping what it refuses; opened when first needed
    bool m_skippingOpened = false;
    quint8 m_firstBytes[256] = {};  // what a lone byte is: not known yet, the start of nothing, or maybe of a code
};

#endif
