// quorvane-screenshot: shows the viewer's window with a glyph of a font file
// displayed and saves a picture of the window as the screen shows it. Run it
// on a real (or virtual) X display; scripts/screenshot.sh does it under Xvfb.

#include "tform1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Saves a picture of the Quorvane window showing the glyph of code "
                       "B0A1 in a 16 x 16 GB2312 font file."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("font"), QStringLiteral("GB2312 font file to open"));
    parser.addPositionalArgument(QStringLiteral("picture"), QStringLiteral("PNG file to write"));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2)
        parser.showHelp(2);

    // A settings file of its own, so the picture shows the default settings.
    QTemporaryDir settingsDir;
    TForm1 form(settingsDir.filePath(QStringLiteral("DSET.ini")));
    try {
        form.openFontFile(arguments.at(0));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quorvane-screenshot: %s\n", error.what());
        return 1;
    }
    form.ComboBox2->setCurrentText(QStringLiteral("B0"));
    form.Button2->click();
    form.show();

    int status = 0;
    QTimer::singleShot(1000, &app, [&] {
        const QPixmap shot = form.screen()->grabWindow(form.winId());
        if (shot.isNull() || !shot.save(arguments.at(1), "PNG")) {
            std::fprintf(stderr, "quorvane-screenshot: cannot write %s\n", qPrintable(arguments.at(1)));
            status = 1;
        }
        app.quit();
    });
    app.exec();
    return status;
}
