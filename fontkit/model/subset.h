#ifndef QUORVANE_SUBSET_H
#define QUORVANE_SUBSET_H

#include <QList>
#include <QString>
#include <QtGlobal>

class CodeConverter;

// The part of an encoding a font subset holds: the codes of some
// characters, sorted, so that a firmware finds a character's glyph by a
// binary search of the codes.
struct Subset
{
    QList<quint16> codes;         // ascending, each once
    QList<char32_t> characters;   // the character of each code
    QList<char32_t> missing;      // characters with no code, in the order given
};

// Each character's code through `converter` (for UNICODE, a code is the
// code point, so characters past U+FFFF have none). Two characters that
// iconv gives one code keep the first.
Subset subsetOf(const QList<char32_t> &characters, CodeConverter &converter);

// "3 characters have no GB2312 code: é ☃ 😀", or empty when none is missing.
QString missingLine(const Subset &subset, const QString &encodingName);

#endif
