#ifndef QUORVANE_FONTCOMMANDS_H
#define QUORVANE_FONTCOMMANDS_H

#include <QStringList>

#include <span>

// The subcommands of quorvane-font, one row each. A subcommand gets the
// command line from its own name on ("build", "--encoding", ...) and
// returns the exit code.
struct FontCommand
{
    const char *name;
    const char *summary;  // one line for `quorvane-font --help`, translated there
    int (*run)(const QStringList &arguments);
};

std::span<const FontCommand> fontCommands();

int runBuildCommand(const QStringList &arguments);
int runShowCommand(const QStringList &arguments);
int runSheetCommand(const QStringList &arguments);
int runConvertCommand(const QStringList &arguments);
int runWhereCommand(const QStringList &arguments);
int runDiffCommand(const QStringList &arguments);
int runProbeCommand(const QStringList &arguments);
int runPatchCommand(const QStringList &arguments);

#endif
