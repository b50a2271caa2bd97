/*
 * Builds and shows the program's error box; texts from internalErrorText carry no full stop, since
 * showErrorBox adds it last through errorBoxText.
 */
#include "errorbox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

QString applicationTitle(const QString &executablePath)
{
    const QString name = QFileInfo(executablePath).fileName();
    const QString stem = name.section(QLatin1Char('.'), 0, 0);
    // An empty stem, as from ".bin", passes through and gives an empty title.
    return stem.left(1) + stem.mid(1).toLower();
}

QString errorBoxText(const QString &message)
{
    // The empty test must come first, as back() needs a character. Codes are compared: ")" (0x29)
    // stays bare, while letters and digits lie above "." (0x2E).
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

QString internalErrorText(const QString &detail)
{
    const QString text = QStringLiteral("Internal error, please report it");
    return detail.isEmpty() ? text : text + QStringLiteral(": ") + detail;
}

void showErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical,
                    applicationTitle(QCoreApplication::applicationFilePath()),
                    errorBoxText(message), QMessageBox::Ok, parent);
    box.exec();
}
