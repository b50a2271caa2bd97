/*
 * Skips leading spaces and a hexadecimal prefix in a view of the text, then reads what remains in
 * one of two loops, hexadecimal or decimal. Either loop gives up with nullopt at the first
 * character that is no digit of its base, or once the value leaves its range, so a partly read
 * number is not returned.
 */
#include "iniinteger.h"

#include <QStringView>

std::optional<qint32> parseIniInteger(const QString &text)
{
    QStringView rest(text);
    bool hex = false;
    if (rest.size() > 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) {
        // "0x1A" reads as "$1A"; a bare "0x" is left alone and is no number.
        rest = rest.sliced(2);
        hex = true;
    } else {
        while (!rest.isEmpty() && rest.front() == u' ')
            rest = rest.sliced(1);
        if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X')) {
            rest = rest.sliced(1);
            hex = true;
        } else if (rest.startsWith(u"0x") || rest.startsWith(u"0X")) {
            rest = rest.sliced(2);
            hex = true;
        }
    }

    if (hex) {
        if (rest.isEmpty())
            return std::nullopt;
        quint64 value = 0;
        for (const QChar c : rest) {
            const char16_t u = c.unicode();
            int digit;
            if (u >= u'0' && u <= u'9')
                digit = u - u'0';
            else if (u >= u'a' && u <= u'f')
                digit = u - u'a' + 10;
            else if (u >= u'A' && u <= u'F')
                digit = u - u'A' + 10;
            else
                return std::nullopt;
            value = value * 16 + quint64(digit);
            // Tested after each digit, so value stays below 2^36 and a long text cannot wrap
            // around; leading zeros do no harm.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        return qint32(quint32(value));  // a 32-bit pattern: $FFFFFFFF is -1
    }

    bool negative = false;
    // A sign is for decimals only: "-$5" fails at the '$'.
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.front() == u'-';
        rest = rest.sliced(1);
    }
    if (rest.isEmpty())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (const QChar c : rest) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        value = value * 10 + (u - u'0');
        if (value > limit)
            return std::nullopt;
    }
    // Negated while still 64 bits wide, since 2147483648 does not fit a qint32.
    return qint32(negative ? -value : value);
}
