#ifndef QUORVANE_FILENAME_H
#define QUORVANE_FILENAME_H

#include <QByteArray>
#include <QString>

// A file's name is bytes to the system, and need not be UTF-8: a name
// made under a GBK locale, or copied from an old archive, holds bytes no
// character stands for. The toolkit holds names as text; these two turn
// one into the other without losing a byte, so that such a file is found,
// written under its own name, and two such names never become one.
//
// UTF-8 is read as its characters; each byte that is not part of UTF-8 is
// held as one of the 128 code points U+DC80..U+DCFF (which UTF-8 cannot
// encode, so none stands for a character of a valid name) and given back
// as itself. A name that is UTF-8 is the same text as QFile::decodeName()
// makes of it.
QString fileNameFromNative(const QByteArray &native);
QByteArray nativeFileName(const QString &name);

#endif
