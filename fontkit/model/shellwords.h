#ifndef QUORVANE_SHELLWORDS_H
#define QUORVANE_SHELLWORDS_H

#include <QString>

// Words of the command lines the toolkit prints for the user to run
// (the probe's advice, the commands that open a FONTX2 font): each must
// reach the program as it was meant, whatever the file is called.

// `text` as one word for a POSIX shell: as it is when it holds only
// characters no shell treats specially, else in single quotes.
QString shellQuoted(const QString &text);

// A file named on a command line: quoted for the shell, and made to start
// with ./ when it starts with a dash, which both programs would read as
// an option.
QString fileArgument(const QString &path);

#endif
