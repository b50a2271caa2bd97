#ifndef QUORVANE_SUBSETCHOICE_H
#define QUORVANE_SUBSETCHOICE_H

#include "model/subset.h"

#include <QString>
#include <QStringList>

#include <optional>

class CodeConverter;

// The --chars, --chars-from, --keep-space and --strict options that build
// and convert share: which characters a font subset holds.
struct SubsetOptions
{
    std::optional<QString> chars;      // the characters themselves
    std::optional<QString> charsFrom;  // or a UTF-8 file holding them
    bool keepSpace = false;            // spaces become glyphs too
    bool strict = false;               // a character without a code is an error

    bool isSet() const { return chars || charsFrom; }
    // The files these options read: inputs no output may replace.
    QStringList inputFiles() const { return charsFrom ? QStringList{*charsFrom} : QStringList(); }
};

struct SubsetChoice
{
    QString missing;  // "2 characters have no GB2312 code: A ☃", or empty
    Subset subset;
};

// Reads the characters (a --chars-from file whole) and finds their codes
// through `converter`. A ToolError when no font is to be written: an
// unreadable or empty file, text that is not UTF-8 (with the offset of the
// first bad byte), no characters, none with a code, or with `strict` any
// without one.
SubsetChoice chooseSubset(const SubsetOptions &options, CodeConverter &converter, const QString &encodingName);

#endif
