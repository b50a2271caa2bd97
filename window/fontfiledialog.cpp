#include "fontfiledialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileInfo>

FontFileDialog::FontFileDialog(QWidget *parent)
    : QFileDialog(parent)
{
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    connect(this, &QDialog::finished, this, &FontFileDialog::closeCompletionLists);
}

void FontFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    if (chosen.size() == 1 && !unreadablePart(chosen.first()).isEmpty()
        && !QFileInfo::exists(chosen.first())) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}

// The name field's completion list is a window of its own: when Enter
// closes the dialog while the list is down, it stays over the main window
// and takes the next click. Whatever way the dialog ends, its lists go
// with it, and an empty prefix keeps a folder read late from dropping one
// down again.
void FontFileDialog::closeCompletionLists()
{
    for (QCompleter *completer : findChildren<QCompleter *>()) {
        completer->popup()->hide();
        completer->setCompletionPrefix(QString());
    }
}

QString unreadablePart(const QString &path)
{
    for (const QString &part : path.split(QLatin1Char('/'))) {
        if (part.contains(QChar::ReplacementCharacter))
            return part;
    }
    return QString();
}
