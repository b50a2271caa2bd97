#include "fontfile.h"

#include "usererror.h"

#include <QFile>

#include <algorithm>

bool FontFile::open(const QString &path)
{
    return open(QFile::encodeName(path), path);
}

bool FontFile::openNative(const QByteArray &nativePath)
{
    return open(nativePath, QFile::decodeName(nativePath));
}

bool FontFile::open(const QByteArray &nativePath, const QString &path)
{
    close();
    m_errorString.clear();

    QString reason;
    if (!m_file.open(nativePath, Devices::AreFiles, &reason)) {
        m_errorString = UserError::cannotOpenFontFile(path, reason).message();
        return false;
    }
    m_path = path;
    return true;
}

void FontFile::close()
{
    m_file.close();
    m_path.clear();
}

QByteArray FontFile::readAt(qint64 offset, qint64 count) const
{
    count = std::max<qint64>(count, 0);
    QByteArray bytes(count, '\0');
    if (!isOpen() || offset < 0)
        return bytes;
    // Read straight from the file at the offset, every time: another
    // program may have rewritten it since the last display. What the file
    // does not deliver now (its end, an error) stays 0.
    m_file.readAt(offset, bytes.data(), count);
    return bytes;
}
