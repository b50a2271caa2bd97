#ifndef QUORVANE_ERRORBOX_H
#define QUORVANE_ERRORBOX_H

#include <QString>

class QWidget;

// The title of the program's message boxes, from its executable's path:
// the file name cut at the first ".", the first character kept and the
// rest lower-cased ("/opt/QUORVANE.bin" gives "Quorvane").
QString applicationTitle(const QString &executablePath);

// An error message as the box shows it: with a full stop added, unless it
// is empty or already ends in punctuation at or below ".".
QString errorBoxText(const QString &message);

// The box's text for a failure that is a fault of the program, not of
// anything the user did; `detail` is what the failure says of itself.
QString internalErrorText(const QString &detail);

// Shows an error in a modal box with an OK button and the stop icon, and
// returns once the user has closed it.
void showErrorBox(QWidget *parent, const QString &message);

#endif
