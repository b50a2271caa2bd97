#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

QString scratchDirectory()
{
    static const std::unique_ptr<QTemporaryDir> directory = [] {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        const QString parent = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
        return std::make_unique<QTemporaryDir>(parent + QStringLiteral("/quorvane-fuzz-XXXXXX"));
    }();
    FUZZ_CHECK(directory->isValid());
    return directory->path();
}

bool writeScratchFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
