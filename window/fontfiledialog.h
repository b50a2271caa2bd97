#ifndef QUORVANE_FONTFILEDIALOG_H
#define QUORVANE_FONTFILEDIALOG_H

#include <QFileDialog>
#include <QString>

// The dialog that chooses a font file: one existing file, with the two
// mends below over Qt's own widget dialog.
class FontFileDialog : public QFileDialog
{
public:
    explicit FontFileDialog(QWidget *parent = nullptr);

protected:
    // Qt answers a chosen name that leads nowhere with its own "file not
    // found", also when it leads nowhere only because it was not valid
    // UTF-8 and reads with U+FFFD in place of its bytes. Such a choice is
    // let through, so that the error can say which name could not be read.
    void accept() override;

private:
    void closeCompletionLists();
};

// The first part of `path` that holds U+FFFD, the mark Qt puts for bytes
// of a name that were not valid UTF-8; empty if there is none.
QString unreadablePart(const QString &path);

#endif
