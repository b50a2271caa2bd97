#include "sources/pngglyph.h"

#include "model/toolerror.h"
#include "model/toolmessages.h"
#include "filename.h"
#include "filereader.h"

#include <QCoreApplication>
#include <QImage>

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
    const QImage image = QImage::fromData(pngBytes(path), "PNG").convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is no PNG picture").arg(path));
    if (image.width() != width || image.height() != height)
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is %2 x %3 pixels; the cell is %4 x %5")
                            .arg(path).arg(image.width()).arg(image.height()).arg(width).arg(height));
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
