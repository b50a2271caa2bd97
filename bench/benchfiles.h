#ifndef QUORVANE_BENCH_BENCHFILES_H
#define QUORVANE_BENCH_BENCHFILES_H

#include <QByteArray>
#include <QString>

// Plain whole-file reads and replacements for the floors of the lines;
// both throw std::runtime_error when they fail.
QByteArray fileContents(const QString &path);
void replaceFile(const QString &path, const QByteArray &bytes);

#endif
