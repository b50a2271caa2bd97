#ifndef QUORVANE_READMEEXAMPLES_H
#define QUORVANE_READMEEXAMPLES_H

// The README's examples of the toolkit, read out of its Markdown so that a
// test can run each and compare what it prints with what the README shows.
//
// The conventions, in the README's source:
// - A ```console block is a run of examples: each line that starts with
//   "$ " is a command (a line ending in "\" goes on to the next), and the
//   lines after it, up to the next command, are what it prints on stdout
//   and stderr together. A line "..." stands for any number of lines.
// - <!-- example-setup: COMMAND --> prepares files an example reads
//   without the README showing how; it must succeed, and what it prints
//   is not compared.
// - <!-- example-output: COMMAND --> on the line before a fenced block of
//   any other kind says that the block is what COMMAND prints.
// The commands of one README run in order, in one folder of their own.

#include <QList>
#include <QString>
#include <QStringList>

struct ReadmeExample
{
    int line = 0;          // of the command in the README, from 1
    QString command;       // for bash, line continuations kept
    bool compared = true;  // false: a setup, which must only succeed
    QStringList expected;  // lines, without their line ends
};

QList<ReadmeExample> readmeExamples(const QString &markdown);

// Whether `actual` (the lines printed) is what `expected` shows, each
// "..." line standing for any number of lines.
bool matchesExample(const QStringList &expected, const QStringList &actual);

#endif
