// The integer rule of the settings file, against a second reading of it
// written with regular expressions. The first byte picks how the rest
// becomes text: as UTF-8, the way values are read from the file, or as
// UTF-16 code units, which can hold any character, lone surrogates too.

#include "fuzzsupport.h"
#include "settingsfile.h"

#include <QRegularExpression>
#include <QString>

#include <cstring>
#include <optional>

namespace {

// Digits with the leading zeros taken off; "0" stays "0".
QString significant(const QString &digits)
{
    qsizetype first = 0;
    while (first + 1 < digits.size() && digits[first] == u'0')
        ++first;
    return digits.mid(first);
}

std::optional<qint32> expectedInteger(QString text)
{
    // Anchored at both ends: a "$" in a pattern would let a final "\n" through.
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral(" *([+-]?)([0-9]+)")));
    static const QRegularExpression hex(
        QRegularExpression::anchoredPattern(QStringLiteral(" *(?:\\$|0x|0X|x|X)([0-9A-Fa-f]+)")));

    if (text.size() > 2 && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))))
        text = QLatin1Char('$') + text.mid(2);

    const QRegularExpressionMatch decimalMatch = decimal.match(text);
    if (decimalMatch.hasMatch()) {
        const QString digits = significant(decimalMatch.captured(2));
        if (digits.size() > 10)
            return std::nullopt;
        const bool negative = decimalMatch.captured(1) == QLatin1String("-");
        const qint64 value = (negative ? -1 : 1) * digits.toLongLong();
        if (value < qint64(INT32_MIN) || value > qint64(INT32_MAX))
            return std::nullopt;
        return qint32(value);
    }
    const QRegularExpressionMatch hexMatch = hex.match(text);
    if (hexMatch.hasMatch()) {
        const QString digits = significant(hexMatch.captured(1));
        if (digits.size() > 8)
            return std::nullopt;
        return qint32(digits.toUInt(nullptr, 16));
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const bool utf16 = input.byte() & 1;
    const QByteArray bytes = input.rest();
    QString text;
    if (utf16) {
        text.resize(bytes.size() / 2);
        std::memcpy(text.data(), bytes.constData(), size_t(text.size()) * 2);
    } else {
        text = QString::fromUtf8(bytes);
    }

    const std::optional<qint32> value = parseIniInteger(text);
    FUZZ_CHECK(value == expectedInteger(text));
    if (value) {
        // What a save writes reads back as the same number, and so does
        // its two's-complement pattern in hexadecimal.
        FUZZ_CHECK(parseIniInteger(QString::number(*value)) == value);
        FUZZ_CHECK(parseIniInteger(QStringLiteral("$") + QString::number(quint32(*value), 16)) == value);
    }
    return 0;
}
