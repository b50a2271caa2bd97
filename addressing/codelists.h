#ifndef QUORVANE_CODELISTS_H
#define QUORVANE_CODELISTS_H

#include <QList>
#include <QString>
#include <QStringList>

// The encodings a font file can be ordered by, in the order of the
// viewer's encoding list; a position in this list is what the settings
// file stores.
QStringList encodingNames();

// The valid lead and trail bytes of an encoding, ascending. An unknown
// name (compared case-sensitively) has none.
QList<int> leadBytes(const QString &encoding);
QList<int> trailBytes(const QString &encoding);

// A byte as the code lists show it: two uppercase hexadecimal digits.
QString entryText(int byte);

// An entry text read back as a byte value. Anything that is not a
// hexadecimal number, an empty text included, reads as 0.
int entryValue(const QString &text);

// The entry texts of leadBytes() and trailBytes().
QStringList leadEntries(const QString &encoding);
QStringList trailEntries(const QString &encoding);

#endif
