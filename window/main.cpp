#include "settingspath.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Letters typed into a list within half a second search on together.
    QApplication::setKeyboardInputInterval(500);
    TForm1 form(settingsFilePath());
    form.show();
    return app.exec();
}
