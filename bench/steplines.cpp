/*
 * Times one click in the viewer's window against one click in a bare window that does only the
 * floor's drawing. Both work from the same generated font file: the form opens it by path, the
 * floor window reads it through a plain descriptor. The two windows are shown and their first
 * events handled before the two closures go to compareTimes().
 */
#include "steplines.h"

#include "benchfonts.h"
#include "drawinglines.h"
#include "glyphdisplay.h"
#include "glyphposition.h"
#include "tform1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int side = 16;
constexpr int zoom = 5;

// A window as large as the viewer's, with one button that shows the next
// record's floor picture.
class FloorWindow : public QWidget
{
public:
    FloorWindow(int fd, const QSize &size)
        : m_fd(fd)
    {
        setFixedSize(size);
        auto *view = new QGroupBox(this);
        view->setGeometry(7, 4, 300, 300);
        m_picture = new QLabel(view);
        // A picture is 16 x 5 = 80 pixels a side, and (300 - 80) / 2 = 110 centres it in the
        // 300-pixel box.
        m_picture->setGeometry(110, 110, 80, 80);
        button = new QPushButton(QStringLiteral("下一个"), this);
        button->setGeometry(403, 272, 72, 28);
        connect(button, &QPushButton::clicked, this, &FloorWindow::showNext);
    }

    QPushButton *button = nullptr;

private:
    void showNext()
    {
        const qint32 recordBytes = glyphSize(side, side);
        // The remainder takes the counter back to record 0 after the last record, and the cast
        // makes the product 64-bit.
        const qint64 offset = qint64(m_record++ % benchFontRecords) * recordBytes;
        const QImage picture = readAndFillFloor(m_fd, offset, recordBytes, pictureSize(side, side, zoom));
        m_picture->setPixmap(QPixmap::fromImage(picture));
    }

    // Borrowed: measureNextStep() opens and closes it, so it must stay open as long as clicks can
    // arrive.
    int m_fd;
    int m_record = 0;
    QLabel *m_picture = nullptr;
};

void settle()
{
    // Handling one event can post others, so a single pass might leave some of the windows' first
    // layout and painting to the first measured steps.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

Measurement measureNextStep(const BenchContext &context)
{
    const QString fontPath = randomDotFont(context.scratchDir, side);
    TForm1 form(QDir(context.scratchDir).filePath(QStringLiteral("DSET.ini")));
    form.openFontFile(fontPath);  // the defaults are 16 x 16 at zoom 5
    form.show();

    const int fd = ::open(QFile::encodeName(fontPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + fontPath.toStdString());
    auto floorWindow = std::make_unique<FloorWindow>(fd, form.size());
    floorWindow->show();
    settle();

    const auto step = [&](int call) {
        // Back to the first code before the steps leave the records the
        // file holds (a record past its end would be blank, and cheaper).
        if (call % 2048 == 0) {
            // Calls 0, 2048, 4096 and so on put both boxes back within the step itself, before its
            // click.
            form.ComboBox2->setCurrentIndex(0);
            form.ComboBox3->setCurrentIndex(0);
        }
        // click() runs the connected handler before it returns; the repaint it asks for is only
        // posted, so processEvents() is needed to count it.
        form.Button4->click();
        QCoreApplication::processEvents();
    };
    const auto floor = [&](int) {
        floorWindow->button->click();
        QCoreApplication::processEvents();
    };
    const Measurement result = compareTimes(context.options, step, floor);
    // The window goes first because it still holds the descriptor closed next.
    floorWindow.reset();
    ::close(fd);
    return result;
}
