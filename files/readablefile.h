#ifndef QUORVANE_READABLEFILE_H
#define QUORVANE_READABLEFILE_H

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Opening a font file to read it at positions, shared by the viewer and
// the font toolkit. Opening never waits: a named pipe with no writer and a
// device that stalls are both opened without blocking, then refused or
// read by position.

// Whether a device (/dev/sda, /dev/zero) counts as a file. The viewer
// reads a device by position like any file; the toolkit, which works out
// record counts from the size, refuses them.
enum class Devices { AreFiles, AreRefused };

// Empty when a file of this kind can be read by position; otherwise why
// not, in the words the error box and the toolkit both use ("it is a named
// pipe, not a file").
QString unsupportedKind(mode_t mode, Devices devices);

// Opens `nativePath` read-only and without blocking; the descriptor, or -1
// with `reason` set to the system's reason or the unsupported kind. The
// file's size (of a regular file) goes to `size` when given.
int openReadable(const QByteArray &nativePath, Devices devices, QString *reason, qint64 *size = nullptr);

// The system's words for an errno value.
QString systemReason(int error);

#endif
