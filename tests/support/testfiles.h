#ifndef QUORVANE_TESTFILES_H
#define QUORVANE_TESTFILES_H

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path`, replacing what was there; false if it can't.
bool writeFile(const QString &path, const QByteArray &bytes);

// The bytes at `path`, or "<unreadable>" when they can't be read.
QByteArray readFile(const QString &path);

// `count` records of `recordBytes` bytes each, every record with bytes of
// its own, so that reading the wrong record or the wrong byte shows.
QByteArray patternedRecords(int count, int recordBytes);

#endif
