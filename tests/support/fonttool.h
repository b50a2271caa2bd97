#ifndef QUORVANE_FONTTOOL_H
#define QUORVANE_FONTTOOL_H

// Running quorvane-font from the tests.

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_UNDER_ASAN 1
#endif
#endif

struct ToolRun
{
    int exitCode = -1;  // -1: it crashed or hung
    QByteArray out;
    QByteArray err;
};

// What a started process printed and how it ended, once it has (within
// two minutes: a hang counts as a crash).
inline ToolRun finishedRun(QProcess &process)
{
    ToolRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Runs quorvane-font with `arguments`, feeding it `input` on stdin.
// `beforeExec` runs in the child just before the program starts (limits).
inline ToolRun runFontTool(const QStringList &arguments, const QByteArray &input = QByteArray(),
                           const std::function<void()> &beforeExec = {})
{
    QProcess process;
    if (beforeExec)
        process.setChildProcessModifier(beforeExec);
    process.start(QStringLiteral(QUORVANE_FONT_TOOL), arguments);
    if (!process.waitForStarted())
        return ToolRun{};
    process.write(input);
    process.closeWriteChannel();
    return finishedRun(process);
}

// A command line (one the toolkit gives a user), run by the shell in
// `directory` with quorvane-font on the PATH.
inline ToolRun runInShell(const QString &directory, const QString &command)
{
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(QUORVANE_FONT_TOOL)).path() + QLatin1Char(':')
                                                   + environment.value(QStringLiteral("PATH")));
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(directory);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    return finishedRun(shell);
}

// Runs quorvane-font with its memory bounded to `megabytes`.
// AddressSanitizer reserves terabytes of address space for itself, so
// under it the bound is its own instead: no allocation over the bound, and
// no resident set over it.
inline ToolRun runFontToolBounded(const QStringList &arguments, int megabytes)
{
#ifdef QUORVANE_UNDER_ASAN
    const QByteArray saved = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", saved + ":malloc_limit_mb=" + QByteArray::number(megabytes)
                                + ":hard_rss_limit_mb=" + QByteArray::number(megabytes));
    const ToolRun run = runFontTool(arguments);
    qputenv("ASAN_OPTIONS", saved);
    return run;
#else
    return runFontTool(arguments, {}, [megabytes] {
        const rlimit bound{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
        setrlimit(RLIMIT_AS, &bound);
    });
#endif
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
