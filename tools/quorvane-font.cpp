// quorvane-font: builds, shows, draws, converts and patches raw dot-matrix font
// files. This picks the subcommand; each one lives in its own file.

#include "fontcli.h"
#include "model/toolmessages.h"
#include "fontcommands.h"
#include "filename.h"
#include "model/toolerror.h"
#include "translator.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <new>

namespace {

// Every message of quorvane-font is one line of its own; what Qt's image
// writers say on the side (libpng's warnings) would only add noise to it.
void dropQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
}

QString overview()
{
    QString text = QCoreApplication::translate(
        "quorvane-font", "Usage: quorvane-font COMMAND [options]\n"
                         "Builds, shows, draws, converts and patches raw dot-matrix font files (headerless\n"
                         "runs of equal glyph records).\n\nCommands:\n");
    for (const FontCommand &command : fontCommands())
        text += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(command.name).leftJustified(8),
                                                 QCoreApplication::translate("FontCommand", command.summary));
    // The formats' lines are also where the completion finds their names.
    text += QCoreApplication::translate("quorvane-font", "\nOutput formats (--format of build and convert):\n") + outputFormatOverview();
    text += QCoreApplication::translate("quorvane-font", "\nquorvane-font COMMAND --help lists the options of a command.\n");
    return text;
}

// A user's mistake is one line and its exit code; anything else that
// escapes a command is a fault of the program, and says so.
int runCaught(const FontCommand &command, const QStringList &arguments)
{
    try {
        return command.run(arguments);
    } catch (const ToolError &error) {
        return fail(error.exitCode(), error.message());
    } catch (const std::bad_alloc &) {
        return fail(kExitFailure, toolMessage(ToolMessage::NotEnoughMemory).arg(QLatin1StringView(command.name)));
    } catch (const std::exception &error) {
        return fail(kExitFault, QCoreApplication::translate("quorvane-font", "%1: a fault in quorvane-font itself, not in what it was given "
                                               "(%2); please report it, with the command line, at the "
                                               "project's issue tracker")
                                    .arg(QLatin1StringView(command.name), QString::fromLocal8Bit(error.what())));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(dropQtMessages);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane-font"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    installTranslations(QStringLiteral("quorvane-font"));

    // The arguments as the system's bytes, not app.arguments(): a file name
    // that is not UTF-8 must reach the file system as it came.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << fileNameFromNative(QByteArray(argv[i]));
    const QString first = arguments.value(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        printOut(overview());
        return kExitOk;
    }
    if (first == QLatin1String("--version")) {
        printOut(QStringLiteral("quorvane-font %1\n").arg(app.applicationVersion()));
        return kExitOk;
    }
    if (first.isEmpty())
        return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "no command given (see quorvane-font --help)"));
    for (const FontCommand &command : fontCommands()) {
        if (first == QLatin1String(command.name))
            return runCaught(command, arguments.mid(1));
    }
    return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "unknown command \"%1\" (see quorvane-font --help)").arg(first));
}
