#include "settingsfile.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TForm1 form(settingsFilePath());
    form.show();
    return app.exec();
}
