#ifndef QUORVANE_FONTFILE_H
#define QUORVANE_FONTFILE_H

#include "filereader.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The one font file the viewer works on: opened read-only, never created
// or written. Nothing is cached, so every read sees the bytes as they are
// on disk at that moment, even while another program rewrites the file.
//
// Reads never fail loudly: a byte that cannot be delivered (past the end,
// a negative position, an I/O error) reads as 0, a blank row of dots.
class FontFile
{
public:
    FontFile() = default;
    FontFile(const FontFile &) = delete;
    FontFile &operator=(const FontFile &) = delete;

    // Closes the file that was open, then opens `path`. On failure no file
    // is open and errorString() says why, naming the path.
    bool open(const QString &path);
    // The same for a path given as the system's bytes, such as a name on
    // the command line that is not valid UTF-8 and so has no QString form.
    bool openNative(const QByteArray &nativePath);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_path; }
    QString errorString() const { return m_errorString; }

    // The `count` bytes from `offset` bytes after the start. There is no
    // read position to carry from one call to the next: a negative offset
    // is no position at all and delivers nothing.
    QByteArray readAt(qint64 offset, qint64 count) const;

private:
    bool open(const QByteArray &nativePath, const QString &shownPath);

    FileReader m_file;
    QString m_path;
    QString m_errorString;
};

#endif
