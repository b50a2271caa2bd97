#include "settingsstore.h"

#include "usererror.h"

#include <QDir>
#include <QFileInfo>

Settings loadSettings(const SettingsLocation &location)
{
    // With no file of its own to read, the one it would start from counts.
    if (location.path.isEmpty())
        return location.startingPath.isEmpty() ? Settings() : readSettings(location.startingPath);
    return readSettings(location.path, location.startingPath);
}

void storeSettings(const SettingsLocation &location, const Settings &values)
{
    if (location.nowhereToSave)
        throw UserError::nowhereToSaveSettings(location.shownPath);
    if (location.path.isEmpty())
        throw UserError::unableToWrite(location.shownPath);
    // A user's ~/.config/quorvane may not be there yet. If it cannot be
    // made, the save below says so. The executable's folder is never made.
    if (location.inUserFolder)
        QDir().mkpath(QFileInfo(location.path).path());
    try {
        saveSettings(location.path, values, location.startingPath);
    } catch (const UserError &) {
        // The path written may be a stand-in the user would not recognise.
        if (location.path == location.shownPath)
            throw;
        throw UserError::unableToWrite(location.shownPath);
    }
}
