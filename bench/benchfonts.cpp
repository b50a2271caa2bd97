/*
 * Makes a font file of random dots on the first request for a directory and side, then reuses it.
 */
#include "benchfonts.h"

#include "glyphposition.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <stdexcept>

QString randomDotFont(const QString &dir, int side)
{
    const QString path = QDir(dir).filePath(QStringLiteral("random-%1x%1.bin").arg(side));
    // An existing file is returned unread, so a change to the record count or the seed needs an
    // empty directory to take effect.
    if (QFile::exists(path))
        return path;

    QByteArray bytes(qsizetype(glyphSize(side, side)) * benchFontRecords, '\0');
    QRandomGenerator random{quint32(side)};
    for (char &byte : bytes)
        byte = char(random.bounded(256));

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}
