/*
 * Reads or replaces a file in one go, with a failed open, write or commit thrown as an exception.
 */
#include "benchfiles.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void replaceFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile puts the new contents in place only at commit(), so a failure before it leaves the
    // old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot replace " + path.toStdString());
}
