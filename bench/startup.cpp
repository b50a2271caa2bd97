// quorvane-startup: the viewer's window as the program starts it, or with
// --floor an empty window of the same size showing one caption in each of
// the same three fonts; either is shown until its first paint, then the
// program exits, printing its peak memory (the VmHWM line of its
// /proc/self/status). quorvane-bench measures its CPU time from outside.
#include "settingspath.h"
#include "tform1.h"

#include <QApplication>
#include <QFile>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Ends the event loop once the window has painted, after the paint
// has been flushed.
class QuitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

std::unique_ptr<QWidget> viewerWindow()
{
    // As main.cpp does.
    QApplication::setKeyboardInputInterval(500);
    return std::make_unique<TForm1>(settingsLocation());
}

QLabel *caption(QWidget *window, const QString &text, const QStringList &families, int pixelSize, int y)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    auto *label = new QLabel(text, window);
    label->setFont(font);
    label->setGeometry(320, y, 160, 20);
    return label;
}

// The faces the viewer's captions end up drawn in, named directly.
std::unique_ptr<QWidget> floorWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(487, 308);
    caption(window.get(), QStringLiteral("打开点阵字库文件 (O)"),
            {QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Zen Hei")}, 11, 20);
    caption(window.get(), QStringLiteral("设置 高： 宽： 编码："),
            {QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("DejaVu Sans Mono")}, 11, 50);
    caption(window.get(), QStringLiteral("锁定高宽"),
            {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")}, 12, 80);
    return window;
}

// The kernel's own figure for this process's peak resident set.
void printPeakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            std::printf("%s\n", line.constData());
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool floor = QCoreApplication::arguments().contains(QStringLiteral("--floor"));
    const std::unique_ptr<QWidget> window = floor ? floorWindow() : viewerWindow();
    QuitAfterFirstPaint quitter;
    window->installEventFilter(&quitter);
    window->show();
    const int status = app.exec();
    printPeakMemory();
    return status;
}
