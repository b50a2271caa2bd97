// DSET.ini is read and written by the small INI code of settingstext.cpp,
// not by QSettings. QSettings rewrites the whole file on every sync: it
// drops comments and blank lines, sorts the keys, percent-encodes foreign
// key names, re-quotes foreign values and reads backslashes as escapes, so
// a user's line "path=C:\dir\x" comes back as "path=C:ir". When reading
// it unquotes values and turns "1,2" into a list, so the integer rule
// would not see the text as stored, and of duplicate keys the last one
// wins.
//
// Here the file is read whole into memory with one read, since a settings
// file is small. A save is one replacement of the file through QSaveFile
// (a temporary file, flushed, then renamed over the old one): the old
// bytes around the changed lines, then the five key lines, in one write.
// So a failed or interrupted save leaves the previous file as it was, two
// programs saving at once leave the whole save of one of them, and each
// save costs one flush to disk. The new file keeps the old one's mode
// (QSaveFile copies it) and owner (where the process may set it).
//
// Only a regular file of at most kMaxSettingsFileBytes (16 MiB) is read;
// a real one is under 1 KiB. The cap keeps a huge or sparse file at the
// settings path (16 GiB of holes reads for half a minute) from stalling
// start-up, and a save from allocating and copying all of it: such a file
// reads as the defaults and is not saved over. Neither is a file whose
// owner has no write permission on it, even when root runs the program:
// the user made it read-only.

#include "settingsfile.h"

#include "settingstext.h"
#include "usererror.h"

#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file descriptor, closed when it goes out of scope.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

enum class Found { File, Missing, Refused };

struct SettingsFile
{
    Found found = Found::Missing;
    QByteArray bytes;
    struct stat status = {};
};

// Reads all of fd, expecting `size` bytes; false when reading fails or
// the file holds more than the cap.
bool readAll(int fd, qint64 size, QByteArray &bytes)
{
    // One byte more than expected: a regular file gives fewer bytes than
    // asked for only at its end, so one read usually sees the end.
    bytes.resize(qsizetype(size) + 1);
    qsizetype got = 0;
    for (;;) {
        const ssize_t count = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        got += count;
        if (count == 0 || got < bytes.size())
            break;
        if (got > kMaxSettingsFileBytes)  // it has grown since fstat()
            return false;
        bytes.resize(qMin<qsizetype>(2 * got, kMaxSettingsFileBytes + 1));
    }
    bytes.resize(got);
    return true;
}

// The settings file, if path names a regular file that can be read whole.
// Anything else under that name, a named pipe or a link to a device, is
// refused without being read: opening a pipe would wait for a writer and
// reading /dev/zero would never end, and either would hang the program.
SettingsFile readSettingsFile(const QString &path)
{
    SettingsFile file;
    // Non-blocking, so that opening a pipe returns at once; a regular file
    // ignores the flag.
    const Descriptor in{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        file.found = errno == ENOENT ? Found::Missing : Found::Refused;
        return file;
    }
    const bool whole = ::fstat(in.fd, &file.status) == 0 && S_ISREG(file.status.st_mode)
        && file.status.st_size <= kMaxSettingsFileBytes && readAll(in.fd, file.status.st_size, file.bytes);
    file.found = whole ? Found::File : Found::Refused;
    return file;
}

// Gives the new file the old one's owner, where the process may. QSaveFile
// has given it the old file's permissions already.
void keepOwner(int fd, const struct stat &old)
{
    // The new file belongs to the process (these do not change while it
    // runs), or to the group of a set-group-ID folder.
    static const uid_t user = ::geteuid();
    static const gid_t group = ::getegid();
    if (old.st_uid != user || old.st_gid != group)
        (void)::fchown(fd, old.st_uid, old.st_gid);  // refused to others than root
}

// The old bytes with the edits made, written to out.
bool writeEdited(QIODevice &out, QByteArrayView bytes, const std::vector<TextEdit> &edits)
{
    const auto write = [&out](QByteArrayView piece) { return out.write(piece.data(), piece.size()) == piece.size(); };
    qsizetype kept = 0;  // the old bytes before it are written
    for (const TextEdit &edit : edits) {
        if (!write(bytes.sliced(kept, edit.begin - kept)) || !write(edit.bytes))
            return false;
        kept = edit.end;
    }
    return write(bytes.sliced(kept));
}

// The file at path, or while there is none the file at startingPath, as
// the text a new file would start from: so not "found" as a file, and its
// mode and owner are not the new file's.
SettingsFile readSettingsFile(const QString &path, const QString &startingPath)
{
    SettingsFile file = readSettingsFile(path);
    if (file.found != Found::Missing || startingPath.isEmpty())
        return file;
    const SettingsFile starting = readSettingsFile(startingPath);
    if (starting.found == Found::File)
        file.bytes = starting.bytes;
    return file;
}

} // namespace

Settings readSettings(const QString &path, const QString &startingPath)
{
    const SettingsFile file = readSettingsFile(path, startingPath);
    return file.found == Found::Refused ? Settings() : readSettingsText(file.bytes);
}

Settings readSettingsText(const QByteArray &text)
{
    return settingsInText(text);
}

void saveSettings(const QString &path, const Settings &values, const QString &startingPath)
{
    const SettingsFile file = readSettingsFile(path, startingPath);
    const bool exists = file.found == Found::File;
    // Whatever is there and is not a regular file is left alone: the save
    // would replace a pipe, or through a link a device, with a file. A
    // file whose owner may not write it is kept as it is, even by root.
    if (file.found == Found::Refused || (exists && !(file.status.st_mode & S_IWUSR)))
        throw UserError::unableToWrite(path);

    const std::vector<TextEdit> edits = editsToStore(file.bytes, values);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw UserError::unableToWrite(path);
    if (exists)
        keepOwner(out.handle(), file.status);
    if (!writeEdited(out, file.bytes, edits))
        throw UserError::unableToWrite(path);
    // commit() ignores a failure of its own final flush and would put a
    // truncated file in place (QTBUG-75077), so flush first and check.
    if (!out.flush() || !out.commit())
        throw UserError::unableToWrite(path);
}
