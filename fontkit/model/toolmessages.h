#ifndef QUORVANE_TOOLMESSAGES_H
#define QUORVANE_TOOLMESSAGES_H

#include <QString>
#include <QStringList>

// The toolkit's messages that more than one place says, each defined once
// in one list (toolmessages.cpp), as FreeType lists its errors in
// fterrdef.h: a message is then translated once and reads the same
// wherever it is found. A message said in one place only stays beside the
// check that says it.
enum class ToolMessage {
    CannotRead,       // "cannot read FILE: REASON"
    UnknownCharset,   // "iconv does not know the character set "NAME""
    NotACode,         // "CODE is not a ENCODING code"
    NoCodeFor,        // "CHARACTER (U+HEX) has no code in ENCODING"
    RecordNumber,     // "record N", where a record has no code to name it
    CannotMakePng,    // "cannot make a PNG of the sheet"
    NotEnoughMemory,  // "COMMAND: not enough memory for this work"
    TextNotUtf8,      // "NAME: FORM text, not UTF-8 (convert it first: iconv -f FORM -t UTF-8)"
    NotUtf8AtByte,    // "NAME: not UTF-8 at byte N (0xXX)"
};

// The message in the user's language, its %1, %2 left for the caller.
QString toolMessage(ToolMessage message);

// "a, b or c" (or "a" alone) in the user's language: how every list of
// choices in a message is said.
QString orList(QStringList items);

#endif
