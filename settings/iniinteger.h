#ifndef QUORVANE_INIINTEGER_H
#define QUORVANE_INIINTEGER_H

#include <QString>
#include <QtGlobal>

#include <optional>

// Converts a stored value to an integer. After any leading spaces the text
// must be either an optional '+' or '-' and decimal digits within the
// signed 32-bit range, or one of the prefixes "$", "x", "X", "0x", "0X" and
// hexadecimal digits that fit 32 bits, taken as a two's-complement pattern
// ("$FFFFFFFF" is -1). Nothing may follow the digits, not even a space.
// nullopt when the text is not such an integer.
std::optional<qint32> parseIniInteger(const QString &text);

#endif
