#include "settingspath.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString settingsFileName = QStringLiteral("DSET.ini");

// The raw bytes of /proc/self/exe's target; empty if the system won't say.
QByteArray executablePath()
{
    QByteArray buffer(4096, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), size_t(buffer.size()));
        if (length < 0)
            return QByteArray();
        if (length < buffer.size())
            return buffer.left(length);
        buffer.resize(buffer.size() * 2);  // perhaps cut short: try again, larger
    }
}

bool hasTextName(const QByteArray &nativePath)
{
    return QFile::encodeName(QFile::decodeName(nativePath)) == nativePath;
}

QString inFolder(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + settingsFileName
                                             : folder + QLatin1Char('/') + settingsFileName;
}

} // namespace

SettingsLocation settingsLocationBeside(const QByteArray &executable)
{
    const qsizetype slash = executable.lastIndexOf('/');
    if (!executable.startsWith('/') || slash < 0)
        return {QString(), settingsFileName, QString(), false};  // no folder to name
    const QByteArray folder = executable.left(qMax<qsizetype>(slash, 1));
    const QString shownPath = inFolder(QFile::decodeName(folder));
    if (hasTextName(folder))
        return {shownPath, shownPath, QString(), false};

    // A QString holds only valid text, so the folder itself cannot be
    // passed by name. Its descriptor's entry in /proc can: a name made of
    // digits that leads to the very same folder. It stays open for good.
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {QString(), shownPath, QString(), false};
    return {inFolder(QStringLiteral("/proc/self/fd/%1").arg(fd)), shownPath, QString(), false};
}

bool folderAcceptsFiles(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);  // the file had no name: closing it removes it
        return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR)
        return false;
    // A file system without unnamed files: make a named one and remove it.
    // Permissions alone would not do: root has them even where the file
    // system refuses files (/proc).
    QByteArray probe = name + "/.DSET.ini.XXXXXX";
    const int named = ::mkstemp(probe.data());
    if (named < 0)
        return false;
    ::close(named);
    ::unlink(probe.constData());
    return true;
}

QString userSettingsFolder()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : config + QStringLiteral("/quorvane");
}

SettingsLocation settingsLocationFor(const QByteArray &executable,
                                     const std::function<bool(const QString &folder)> &acceptsFiles,
                                     const QString &userFolder)
{
    const SettingsLocation beside = settingsLocationBeside(executable);
    if (!beside.path.isEmpty() && acceptsFiles(QFileInfo(beside.path).path()))
        return beside;
    if (userFolder.isEmpty())
        return beside;  // nowhere else to go: saves report as they always have
    const QString path = inFolder(userFolder);
    return {path, path, beside.path, true};
}

SettingsLocation settingsLocation()
{
    return settingsLocationFor(executablePath(), folderAcceptsFiles, userSettingsFolder());
}
