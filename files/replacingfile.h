#ifndef QUORVANE_REPLACINGFILE_H
#define QUORVANE_REPLACINGFILE_H

#include <QByteArray>
#include <QString>

// A file written whole or not at all: the bytes go to a temporary file
// beside it, which is renamed over it once complete, so that a failed
// write (a full disk, a killed process) leaves the old file as it was.
// A symbolic link keeps pointing where it did: the file it names is the
// one replaced. A file that existed keeps its permissions; a new one gets
// the usual ones (0666 less the umask). The name is the system's bytes,
// whatever they are.
class ReplacingFile
{
public:
    ReplacingFile() = default;
    ~ReplacingFile() { cancel(); }
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Each returns false with `reason` (the system's words) on failure.
    bool open(const QByteArray &nativePath, QString *reason);
    bool write(const char *bytes, qint64 count, QString *reason);
    // Writes the file to the disk and renames it into place.
    bool commit(QString *reason);
    // Drops the temporary file; the old file stays.
    void cancel();
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    QByteArray m_final;      // the file replaced (a link's target)
    QByteArray m_temporary;  // beside it
};

#endif
