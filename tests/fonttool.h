#ifndef QUORVANE_FONTTOOL_H
#define QUORVANE_FONTTOOL_H

// Running quorvane-font from the tests.

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <functional>

struct ToolRun
{
    int exitCode = -1;  // -1: it crashed or hung
    QByteArray out;
    QByteArray err;
};

// Runs quorvane-font with `arguments`, feeding it `input` on stdin.
// `beforeExec` runs in the child just before the program starts (limits).
inline ToolRun runFontTool(const QStringList &arguments, const QByteArray &input = QByteArray(),
                           const std::function<void()> &beforeExec = {})
{
    QProcess process;
    if (beforeExec)
        process.setChildProcessModifier(beforeExec);
    process.start(QStringLiteral(QUORVANE_FONT_TOOL), arguments);
    ToolRun run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Replaces a leading "@" in each argument with `directory`.
inline QStringList inDirectory(QStringList arguments, const QString &directory)
{
    for (QString &argument : arguments) {
        if (argument.startsWith(QLatin1Char('@')))
            argument.replace(0, 1, directory);
    }
    return arguments;
}

#endif
