#include "commandline.h"
#include "settingspath.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Answers on the terminal need no display: give them before Qt looks
    // for one, unless an unknown option may yet be one of Qt's own.
    const CommandLine early = parseCommandLine(rawArguments(argc, argv));
    if (early.answer != CommandLine::Answer::OpenWindow && early.unknownOptions.isEmpty()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
        return answerOnTerminal(early);
    }

    // QApplication takes its own options (-platform, -style...) out of argv.
    QApplication app(argc, argv);
    const CommandLine commandLine = parseCommandLine(rawArguments(argc, argv));
    if (commandLine.answer != CommandLine::Answer::OpenWindow)
        return answerOnTerminal(commandLine);

    // Letters typed into a list within half a second search on together.
    QApplication::setKeyboardInputInterval(500);
    TForm1 form(settingsLocation());
    form.show();
    form.startWhenShown(commandLine.fontPath, commandLine.controls);
    return app.exec();
}
