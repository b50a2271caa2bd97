/*
 * Checks an output path against what is on disk, then writes through a temporary file that
 * replaces the output once all bytes are in. From both public functions an empty string means
 * success, and any other string is the message to show. writeOutputFile() runs the check itself,
 * so a caller may use checkOutputPath() earlier to fail before doing work, but need not.
 */
#include "safeoutput.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString cannotWrite(const QString &output, const QString &reason)
{
    return QStringLiteral("cannot write %1: %2").arg(output, reason);
}

// With followLinks false a symbolic link is described itself, not its target. When this returns
// false, `info` is not to be read.
bool statPath(const QString &path, struct stat *info, bool followLinks)
{
    const QByteArray name = QFile::encodeName(path);
    return (followLinks ? ::stat(name.constData(), info) : ::lstat(name.constData(), info)) == 0;
}

} // namespace

QString checkOutputPath(const QString &output, const QStringList &inputs)
{
    if (output.isEmpty())
        return QStringLiteral("no output file given");
    struct stat link;
    if (!statPath(output, &link, false))
        return {};  // a new file (a missing directory shows when writing)
    struct stat target;
    const bool targetExists = statPath(output, &target, true);
    if (S_ISLNK(link.st_mode) && !targetExists)
        return {};  // a dangling link: writing creates its target
    if (!targetExists || !S_ISREG(target.st_mode))
        return cannotWrite(output, QStringLiteral("it exists and is not a regular file; "
                                                  "it is left as it is"));
    for (const QString &input : inputs) {
        // Compares device and inode, not names, so another spelling of the path, a hard link or a
        // symbolic link to the input is caught. An input that cannot be looked up is passed over.
        struct stat in;
        if (statPath(input, &in, true) && in.st_dev == target.st_dev && in.st_ino == target.st_ino)
            return cannotWrite(output, QStringLiteral("it is the same file as the input %1").arg(input));
    }
    return {};
}

QString writeOutputFile(const QString &output, const QByteArray &bytes, const QStringList &inputs)
{
    const QString refused = checkOutputPath(output, inputs);
    if (!refused.isEmpty())
        return refused;

    // Unbuffered, so that a failed write fails here, with errno still the
    // system's reason, not later inside commit() where Qt has lost it.
    QSaveFile file(output);
    // Cleared so that a value left by an earlier call is not reported as the reason; if it is
    // still 0 afterwards, Qt's own message is used.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cannotWrite(output, errno ? systemReason(errno) : file.errorString());
    qsizetype written = 0;
    while (written < bytes.size()) {
        errno = 0;
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            // Kept before cancelWriting() and commit(), whose own system calls can change errno.
            const int error = errno;
            file.cancelWriting();
            file.commit();  // removes the temporary file, keeps the old output
            return cannotWrite(output, error ? systemReason(error) : file.errorString());
        }
        written += step;
    }
    errno = 0;
    if (!file.commit())
        return cannotWrite(output, errno ? systemReason(errno) : file.errorString());
    return {};
}
