#include "settingspath.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

// Makes `folder` and the folders above it that are missing, 0700 each.
void makeFolders(const QByteArray &folder)
{
    for (qsizetype slash = folder.indexOf('/', 1); slash >= 0; slash = folder.indexOf('/', slash + 1))
        ::mkdir(folder.left(slash).constData(), 0700);
    ::mkdir(folder.constData(), 0700);
}

// `folder` (an absolute path) as a folder Qt can reach: by its name when
// that is text, else through a descriptor of the folder, made first if
// need be. A QString cannot hold the bytes of a name that is not UTF-8:
// decoding turns them into U+FFFD, a different folder.
UserFolder reachableFolder(const QByteArray &folder)
{
    UserFolder reached;
    reached.shownPath = QFile::decodeName(folder);
    if (hasTextName(folder)) {
        reached.path = reached.shownPath;
        return reached;
    }
    makeFolders(folder);
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        reached.path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    return reached;
}

UserFolder withSubfolder(UserFolder folder, const QString &name)
{
    if (!folder.path.isEmpty())
        folder.path += QLatin1Char('/') + name;
    folder.shownPath += QLatin1Char('/') + name;
    return folder;
}

} // namespace

UserFolder userSettingsFolder(const QByteArray &xdgConfigHome, const QByteArray &home)
{
    const QString subfolder = QStringLiteral("quorvane");
    if (xdgConfigHome.startsWith('/'))
        return withSubfolder(reachableFolder(xdgConfigHome), subfolder);
    if (home.startsWith('/')) {
        const QByteArray config = home.endsWith('/') ? home + ".config" : home + "/.config";
        return withSubfolder(reachableFolder(config), subfolder);
    }
    return UserFolder();
}

UserFolder userSettingsFolder()
{
    return userSettingsFolder(qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME"));
}

SettingsLocation settingsLocationFor(const QByteArray &executable,
                                     const std::function<bool(const QString &folder)> &acceptsFiles,
                                     const std::function<UserFolder()> &userFolder)
{
    const SettingsLocation beside = settingsLocationBeside(executable);
    if (!beside.path.isEmpty() && acceptsFiles(QFileInfo(beside.path).path()))
        return beside;
    const UserFolder user = userFolder();
    if (user.shownPath.isEmpty()) {
        // Read what the administrator left beside the executable; save nowhere.
        SettingsLocation nowhere{QString(), beside.shownPath, beside.path, true};
        nowhere.nowhereToSave = true;
        return nowhere;
    }
    const QString shownPath = inFolder(user.shownPath);
    return {user.path.isEmpty() ? QString() : inFolder(user.path), shownPath, beside.path, true};
}

SettingsLocation settingsLocationFor(const QByteArray &executable,
                                     const std::function<bool(const QString &folder)> &acceptsFiles,
                                     const UserFolder &userFolder)
{
    return settingsLocationFor(executable, acceptsFiles, [&] { return userFolder; });
}

SettingsLocation settingsLocation()
{
    return settingsLocationFor(executablePath(), folderAcceptsFiles, [] { return userSettingsFolder(); });
}
