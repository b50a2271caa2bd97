#ifndef QUORVANE_SAFEOUTPUT_H
#define QUORVANE_SAFEOUTPUT_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writing a subcommand's output file without harming anything else.
//
// Refused: an existing output that is not a regular file (a named pipe, a
// device such as /dev/null, a directory) or a symbolic link to one, and an
// output that is the same file as one of the inputs. The file is written
// beside itself and renamed into place (QSaveFile), so a failed write
// leaves the old file as it was and no temporary file behind. Messages
// carry the system's reason ("No space left on device").

// Empty when `output` may be written; otherwise why not, in one line.
QString checkOutputPath(const QString &output, const QStringList &inputs);

// Checks, then writes `bytes` to `output`. Empty on success; otherwise
// one line saying why nothing was written.
QString writeOutputFile(const QString &output, const QByteArray &bytes,
                        const QStringList &inputs);

#endif
