// Hostile font files and requests, end to end: what the viewer shows when
// the user picks an odd file, the file changes under it, or the numbers
// typed are out of range. Open failures of missing paths, directories,
// named pipes and empty names, a second open, reads at negative or
// far positions and drawing at sizes below 1 or too large are covered
// case by case in tst_fontfile and tst_glyphdisplay.

#include "fontfile.h"
#include "glyphdisplay.h"
#include "picturecheck.h"
#include "testfiles.h"
#include "usererror.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

Q_DECLARE_METATYPE(DisplayRequest)

namespace {

enum class Source {
    File,     // a regular file holding the content
    DevZero,  // /dev/zero
    Socket,   // a Unix socket
};

// What happens to the file after it was opened and before the display.
enum class Change {
    None,
    TruncateToNothing,
    TruncateInsideRecord1,  // to 40 bytes: 8 bytes of record 1 are left
    GrowToFourRecords,
    Delete,
    ReplaceByRename,  // another file renamed over its name, as editors save
};

constexpr int recordBytes = 32;  // 16 x 16 dots

QByteArray records(int count)
{
    return patternedRecords(count, recordBytes);
}

// Record r of a test font: bytes that differ from record to record.
QByteArray record(int r)
{
    return records(r + 1).mid(r * recordBytes);
}

DisplayRequest byIndex(qint32 glyphNumber, qint32 width = 16, qint32 height = 16, qint32 zoom = 5)
{
    DisplayRequest request;
    request.address = {AddressMode::Index, glyphNumber, QStringLiteral("GB2312"), 0xA1, 0xA1};
    request.width = width;
    request.height = height;
    request.zoom = zoom;
    return request;
}

bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);  // the socket file stays
    return bound;
}

bool applyChange(Change change, const QString &path)
{
    QFile file(path);
    switch (change) {
    case Change::None:
        return true;
    case Change::TruncateToNothing:
        return file.resize(0);
    case Change::TruncateInsideRecord1:
        return file.resize(recordBytes + 8);
    case Change::GrowToFourRecords:
        return file.open(QIODevice::Append) && file.write(records(4).mid(file.size())) > 0;
    case Change::Delete:
        return file.remove();
    case Change::ReplaceByRename: {
        const QString other = path + QStringLiteral(".new");
        return writeFile(other, QByteArray(4 * recordBytes, '\xFF')) && ::rename(
                   QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0;
    }
    }
    return false;
}

} // namespace

class TestFaultsDisplay : public QObject
{
    Q_OBJECT

private slots:
    void hostileFontFile_data();
    void hostileFontFile();
};

void TestFaultsDisplay::hostileFontFile_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("change");
    QTest::addColumn<DisplayRequest>("request");
    // Expected: the open's error reason, or the display's error, or the
    // picture's size and the record it shows (missing bytes are blank dots).
    QTest::addColumn<QString>("openError");
    QTest::addColumn<QString>("displayError");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("shown");

    const auto row = [](const char *name, Source source, const QByteArray &content, Change change,
                        const DisplayRequest &request, const QString &openError,
                        const QString &displayError, QSize size, const QByteArray &shown) {
        QTest::newRow(name) << int(source) << content << int(change) << request << openError
                            << displayError << size << shown;
    };
    const QSize picture(80, 80);
    const QSize none(0, 0);
    const QByteArray blank;
    const QString fine;
    const QString refused = UserError::outOfResources().message();

    // Files that are not what a font file should be.
    row("a socket", Source::Socket, {}, Change::None, byIndex(0),
        "No such device or address", fine, none, blank);
    row("empty file", Source::File, {}, Change::None, byIndex(0), fine, fine, picture, blank);
    row("shorter than one record", Source::File, "\xFF\x81\x42\x24\x18", Change::None, byIndex(0),
        fine, fine, picture, "\xFF\x81\x42\x24\x18");
    row("/dev/zero far from the start", Source::DevZero, {}, Change::None, byIndex(50'000'000),
        fine, fine, picture, blank);

    // Where the requested record lies.
    row("last record", Source::File, records(4), Change::None, byIndex(3),
        fine, fine, picture, record(3));
    row("last record cut short", Source::File, records(4).chopped(20), Change::None, byIndex(3),
        fine, fine, picture, record(3).left(12));
    row("glyph number wraps to a negative offset", Source::File, records(4), Change::None,
        byIndex(0x04000000), fine, fine, picture, blank);  // 32 x 2^26 = 2^31 wraps to INT_MIN
    row("glyph number wraps to -32", Source::File, records(4), Change::None,
        byIndex(0x07FFFFFF), fine, fine, picture, blank);

    // The file changes between the open and the display.
    row("truncated to nothing", Source::File, records(4), Change::TruncateToNothing, byIndex(1),
        fine, fine, picture, blank);
    row("truncated inside the record", Source::File, records(4), Change::TruncateInsideRecord1,
        byIndex(1), fine, fine, picture, record(1).left(8));
    row("grown past the record", Source::File, records(1), Change::GrowToFourRecords, byIndex(2),
        fine, fine, picture, record(2));
    row("deleted: the open file is still read", Source::File, records(4), Change::Delete,
        byIndex(2), fine, fine, picture, record(2));
    row("renamed over: the open file is still read", Source::File, records(4),
        Change::ReplaceByRename, byIndex(2), fine, fine, picture, record(2));

    // Numbers typed into the width, height and zoom fields.
    row("width 0", Source::File, records(4), Change::None, byIndex(1, 0, 16, 5), fine, fine, none, blank);
    row("height negative", Source::File, records(4), Change::None, byIndex(1, 16, -16, 5),
        fine, fine, none, blank);
    row("zoom 0", Source::File, records(4), Change::None, byIndex(1, 16, 16, 0), fine, fine, none, blank);
    row("zoom lowest integer", Source::File, records(4), Change::None, byIndex(1, 16, 16, INT_MIN),
        fine, fine, none, blank);
    row("zoom 1000 with a 64 x 64 glyph", Source::File, records(4), Change::None,
        byIndex(1, 64, 64, 1000), fine, refused, none, blank);
    row("zoom x width past 32 bits", Source::File, records(4), Change::None,
        byIndex(1, 65536, 1, 65536), fine, refused, none, blank);
    row("largest width, height and zoom", Source::File, records(4), Change::None,
        byIndex(1, INT_MAX, INT_MAX, INT_MAX), fine, refused, none, blank);
}

void TestFaultsDisplay::hostileFontFile()
{
    QFETCH(int, source);
    QFETCH(QByteArray, content);
    QFETCH(int, change);
    QFETCH(DisplayRequest, request);
    QFETCH(QString, openError);
    QFETCH(QString, displayError);
    QFETCH(QSize, size);
    QFETCH(QByteArray, shown);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath("font.bin");
    switch (Source(source)) {
    case Source::File:
        QVERIFY(writeFile(path, content));
        break;
    case Source::DevZero:
        path = QStringLiteral("/dev/zero");
        break;
    case Source::Socket:
        QVERIFY(makeSocket(path));
        break;
    }

    FontFile font;
    const bool opened = font.open(path);
    if (!openError.isEmpty()) {
        QVERIFY(!opened);
        QCOMPARE(font.errorString(), UserError::cannotOpenFontFile(path, openError).message());
        QVERIFY(!displayGlyph(font, request).has_value());
        return;
    }
    QVERIFY2(opened, qPrintable(font.errorString()));
    QVERIFY(applyChange(Change(change), path));

    std::optional<QImage> picture;
    QString error;
    try {
        picture = displayGlyph(font, request);
    } catch (const UserError &e) {
        error = e.message();
    }
    QCOMPARE(error, displayError);
    if (displayError.isEmpty()) {
        QVERIFY(picture.has_value());
        QCOMPARE(picture->size(), size);
        if (!size.isEmpty()) {
            const QString wrong = firstWrongPixel(*picture, request.width, request.height,
                                                  request.zoom, recordDots(shown, request.width));
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }

    // Whatever happened, the file is still open and the next display works.
    QVERIFY(font.isOpen());
    const std::optional<QImage> next = displayGlyph(font, byIndex(0));
    QVERIFY(next.has_value());
    QCOMPARE(next->size(), QSize(80, 80));
}

QTEST_APPLESS_MAIN(TestFaultsDisplay)
#include "tst_faults_display.moc"
