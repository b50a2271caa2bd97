#ifndef QUORVANE_TEXTCHARACTERS_H
#define QUORVANE_TEXTCHARACTERS_H

#include <QByteArrayView>
#include <QList>
#include <QString>


// The characters a firmware shows, read from its interface strings: UTF-8
// text in any order, each character taken once, in the order first met.
// Control characters (line ends, tabs) never count; spaces (U+0020,
// U+3000, no-break spaces) count only with `keepSpace`. A byte order mark
// at the start is not a character.
//
// Text that is not UTF-8 (an overlong form, a surrogate, a lone or missing
// continuation byte, past U+10FFFF) throws a ToolError that names the text
// by `textName` and says at which byte: "ui.txt: not UTF-8 at byte 12 (0xb0)";
// text of the usual shape of UTF-16 (a UTF-16 byte order mark, or every
// other byte zero) throws one that says so and how to convert it.
QList<char32_t> charactersOfText(QByteArrayView utf8, bool keepSpace, const QString &textName);

#endif
