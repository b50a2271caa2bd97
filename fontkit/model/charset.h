#ifndef QUORVANE_CHARSET_H
#define QUORVANE_CHARSET_H

#include <QByteArray>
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

    // The two-byte code of a character, or nothing when the character set
    // has none for it, or only a one-byte one (ASCII in GBK, say).
    std::optional<quint16> fromCodePoint(char32_t codePoint);

private:
    QByteArray m_charset;
    void *m_toUnicode = nullptr;    // iconv_t; kept out of this header
    void *m_fromUnicode = nullptr;
};

#endif
