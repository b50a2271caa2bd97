#ifndef QUORVANE_FILEREADER_H
#define QUORVANE_FILEREADER_H

#include "readablefile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// One open file read by position, the one way the viewer and the toolkit
// read a file's bytes. Opening never waits (see openReadable()). A read
// asks the system again after a signal interrupts it and after a short
// read, so that it stops only at the end of the file or at an error: a
// caller never sees half a record because a signal came in between.
class FileReader
{
public:
    FileReader() = default;
    ~FileReader() { close(); }
    FileReader(FileReader &&other) noexcept;
    FileReader &operator=(FileReader &&other) noexcept;
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    // Closes what was open, then opens `nativePath`; false, with `reason`
    // set (the system's words or the unsupported kind), when it cannot.
    bool open(const QByteArray &nativePath, Devices devices, QString *reason);
    // Opens `nativePath` to read it from start to end: a regular file, or
    // a named pipe or a terminal as a stream, which is waited on (after
    // an open that did not wait) for its first bytes or its end. A
    // directory, a socket, a block device are refused as open() does.
    bool openStream(const QByteArray &nativePath, QString *reason);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // The size of a regular file when it was opened; 0 for a device.
    qint64 size() const { return m_size; }

    // Reads up to `count` bytes at `offset` into `to`; how many came
    // (fewer at the end of the file, none at a negative offset). A failed
    // read stops there: `error` (when given) is its errno, else 0. What is
    // not read leaves `to` as it was.
    qint64 readAt(qint64 offset, char *to, qint64 count, int *error = nullptr) const;
    // The same as bytes: fewer, or none, past the end or after an error.
    QByteArray readAt(qint64 offset, qint64 count, int *error = nullptr) const;

    // Reads what comes next, up to `count` bytes, into `to`, waiting for a
    // stream's bytes: how many came, 0 at the end, -1 with `error` set
    // (its errno) when the read fails.
    qint64 readNext(char *to, qint64 count, int *error) const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
};

// Opens the regular file at `path` into `file` and reads its first
// `count` bytes (all of it when shorter); nothing when it cannot be opened
// or read. For a file asked whether its start says what it is: one that
// cannot be read says nothing.
std::optional<QByteArray> openAndReadStart(FileReader &file, const QString &path, qint64 count);

#endif
