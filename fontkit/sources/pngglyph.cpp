#include "sources/pngglyph.h"

#include "model/toolerror.h"
#include "model/toolmessages.h"
#include "filename.h"
#include "filereader.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QtEndian>
#include <QImage>
#include <QImageReader>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A PNG of a 256 x 256 cell is a few kilobytes; what is larger than this is
// no glyph, and is not read whole into memory to find that out.
constexpr qint64 kLargestPng = qint64(4) << 20;

QByteArray pngBytes(const QString &path)
{
    FileReader file;
    QString reason;
    if (!file.open(nativeFileName(path), Devices::AreRefused, &reason))
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, reason));
    if (file.size() > kLargestPng)
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 holds %2 bytes, too many for a PNG of one glyph")
                            .arg(path).arg(file.size()));
    int error = 0;
    const QByteArray bytes = file.readAt(0, file.size(), &error);
    if (error)
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, systemReason(error)));
    return bytes;
}

// A PNG's size from its header (the signature, then the IHDR chunk's
// width and height, big-endian); nothing when the bytes are no PNG. Read
// here rather than by libpng, which says what it finds wrong on stderr
// itself, past any message handler.
std::optional<QSize> pngSize(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    if (bytes.size() < 24 || !bytes.startsWith(signature))
        return std::nullopt;
    const auto word = [&](int at) { return qFromBigEndian<quint32>(bytes.constData() + at); };
    if (word(16) == 0 || word(20) == 0 || word(16) > 0x7FFFFFFF || word(20) > 0x7FFFFFFF)
        return std::nullopt;
    return QSize(int(word(16)), int(word(20)));
}

// Keeps stderr closed while it lives: libpng's own words on a damaged
// picture would come before the toolkit's one line.
class QuietStderr
{
public:
    QuietStderr() : m_saved(::dup(STDERR_FILENO))
    {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStderr()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    QuietStderr(const QuietStderr &) = delete;
    QuietStderr &operator=(const QuietStderr &) = delete;

private:
    int m_saved;
};

// "#808080", or with its alpha when the pixel is not opaque: "#00000080".
QString pixelName(QRgb pixel)
{
    const auto hex = [](int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')); };
    QString name = QLatin1Char('#') + hex(qRed(pixel)) + hex(qGreen(pixel)) + hex(qBlue(pixel));
    if (qAlpha(pixel) != 255)
        name += hex(qAlpha(pixel));
    return name;
}

} // namespace

GlyphBitmap readPngGlyph(const QString &path, int width, int height)
{
    QByteArray bytes = pngBytes(path);
    // The size from the header, before any pixel is decoded: a picture of
    // another size is refused for that, however large it is.
    const std::optional<QSize> size = pngSize(bytes);
    if (!size)
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is no PNG picture").arg(path));
    if (*size != QSize(width, height))
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is %2 x %3 pixels; the cell is %4 x %5")
                            .arg(path).arg(size->width()).arg(size->height()).arg(width).arg(height));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    QImage image;
    {
        const QuietStderr quiet;
        image = reader.read();
    }
    if (image.isNull())
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, reader.errorString()));
    image = image.convertToFormat(QImage::Format_ARGB32);
    GlyphBitmap glyph(width, height);
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = row[x];
            if (pixel == qRgba(0, 0, 0, 255)) {
                glyph.setDot(x, y, true);
            } else if (pixel != qRgba(255, 255, 255, 255)) {
                throw ToolError(QCoreApplication::translate("quorvane-font", "%1: the pixel at x %2, y %3 is %4, neither black "
                                                            "(inked) nor white (blank)")
                                    .arg(path).arg(x).arg(y)
                                    .arg(pixelName(pixel)));
            }
        }
    }
    return glyph;
}
