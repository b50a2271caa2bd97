// quorvane-font: builds, shows, draws and converts raw dot-matrix font
// files. This picks the subcommand; each one lives in its own file.

#include "fontcli.h"
#include "fontcommands.h"
#include "translator.h"

#include <QCoreApplication>

#include <cstdio>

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
                         "Builds, shows, draws and converts raw dot-matrix font files (headerless runs of\n"
                         "equal glyph records).\n\nCommands:\n");
    for (const FontCommand &command : fontCommands())
        text += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(command.name).leftJustified(8),
                                                 QCoreApplication::translate("FontCommand", command.summary));
    text += QCoreApplication::translate("quorvane-font", "\nquorvane-font COMMAND --help lists the options of a command.\n");
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(dropQtMessages);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane-font"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    installTranslations(QStringLiteral("quorvane-font"));

    const QStringList arguments = app.arguments();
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
            return command.run(arguments.mid(1));
    }
    return fail(kExitUsage, QCoreApplication::translate("quorvane-font", "unknown command \"%1\" (see quorvane-font --help)").arg(first));
}
