/*
 * Whole-file reading and writing, plus made-up record data. A short write counts as failure.
 */
#include "testfiles.h"

#include <QFile>

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QByteArray patternedRecords(int count, int recordBytes)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * recordBytes);
    for (int record = 0; record < count; ++record) {
        // Record 0 starts 11 10 13, record 1 starts 22 23 20. Values are cut to a byte, so records
        // repeat after 256.
        for (int i = 0; i < recordBytes; ++i)
            bytes.append(char((record + 1) * 0x11 ^ i));
    }
    return bytes;
}
