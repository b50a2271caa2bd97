#include "commandline.h"
#include "settingspath.h"
#include "tform1.h"
#include "translator.h"

#include <QApplication>

namespace {

// Answers on the terminal in the user's language. The messages are made
// while reading the arguments, so they are read again once the
// translations are in.
int answerInUsersLanguage(int argc, char *argv[])
{
    installTranslations(QStringLiteral("quorvane"));
    return answerOnTerminal(parseCommandLine(rawArguments(argc, argv)));
}

} // namespace

int main(int argc, char *argv[])
{
    // Answers on the terminal need no display: give them before Qt looks
    // for one, unless an unknown option may yet be one of Qt's own.
    const CommandLine early = parseCommandLine(rawArguments(argc, argv));
    if (early.answer != CommandLine::Answer::OpenWindow && early.unknownOptions.isEmpty()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
        return answerInUsersLanguage(argc, argv);
    }

    // QApplication takes its own options (-platform, -style...) out of argv.
    QApplication app(argc, argv);
    const CommandLine commandLine = parseCommandLine(rawArguments(argc, argv));
    // Only the terminal's answers are translated: the window, Qt's dialogs
    // among it, keeps the words it has always had.
    if (commandLine.answer != CommandLine::Answer::OpenWindow)
        return answerInUsersLanguage(argc, argv);

    // Letters typed into a list within half a second search on together.
    QApplication::setKeyboardInputInterval(500);
    TForm1 form(settingsLocation());
    form.show();
    form.startWhenShown(commandLine.fontPath, commandLine.controls);
    return app.exec();
}
