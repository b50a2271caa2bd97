#include "glyphdisplay.h"

#include "fontfile.h"
#include "glyphposition.h"
#include "usererror.h"

#include <QList>

#include <algorithm>

QSize pictureSize(qint32 width, qint32 height, qint32 zoom)
{
    if (width < 1 || height < 1 || zoom < 1)
        return QSize(0, 0);

    // 64-bit products: zoom x width can pass 32 bits long before it is refused.
    const qint64 pixelsWide = qint64(zoom) * width;
    const qint64 pixelsHigh = qint64(zoom) * height;
    if (pixelsWide > maxPictureSide || pixelsHigh > maxPictureSide
        || pixelsWide * pixelsHigh > maxPicturePixels) {
        throw UserError::outOfResources();
    }
    return QSize(int(pixelsWide), int(pixelsHigh));
}

QPoint placeInView(const QSize &picture, const QSize &view)
{
    // Integer division truncates toward zero, also for a picture wider
    // than the view.
    return QPoint((view.width() - picture.width()) / 2,
                  (view.height() - picture.height()) / 2);
}

namespace {

bool dotInked(const QByteArray &record, qint64 byteIndex, int bit)
{
    if (byteIndex >= record.size())
        return false;
    return (static_cast<quint8>(record.at(byteIndex)) & (0x80 >> bit)) != 0;
}

// One pixel row through the cells of a glyph row. A cell covers zoom - 1
// pixels each way from the corner of its dot's zoom x zoom square, so the
// square's last pixel column and row stay background. An inked cell is
// solid ink; a blank cell is a one-pixel outline along its inside edges.
void drawCellRow(QRgb *line, const QList<bool> &inked, int zoom, bool outlineEdge)
{
    const int cellSide = zoom - 1;
    for (qsizetype column = 0; column < inked.size(); ++column) {
        QRgb *cell = line + column * zoom;
        if (inked[column]) {
            std::fill(cell, cell + cellSide, inkColor);
        } else if (outlineEdge) {
            std::fill(cell, cell + cellSide, blankColor);
        } else {
            cell[0] = blankColor;
            cell[cellSide - 1] = blankColor;
        }
    }
}

} // namespace

QImage drawGlyph(const QByteArray &record, qint32 width, qint32 height, qint32 zoom)
{
    const QSize size = pictureSize(width, height, zoom);
    QImage picture(size, QImage::Format_RGB32);
    if (size.isEmpty())
        return picture;
    if (picture.isNull())
        throw UserError::outOfResources();
    picture.fill(backgroundColor);

    // Written pixel by pixel rather than through QPainter: every cell edge
    // must land on an exact pixel, and a large picture must stay quick.
    const int cellSide = zoom - 1;
    const qint32 bytesPerRow = rowBytes(width);
    QList<bool> inked(width);
    for (qint32 row = 0; row < height && cellSide > 0; ++row) {
        // Dots run left to right through the bits of the row's bytes, most
        // significant bit first; bits past the width are not used.
        const qint64 rowStart = qint64(row) * bytesPerRow;
        for (qint32 column = 0; column < width; ++column)
            inked[column] = dotInked(record, rowStart + column / 8, column % 8);

        for (int y = 0; y < cellSide; ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(row * zoom + y));
            drawCellRow(line, inked, zoom, y == 0 || y == cellSide - 1);
        }
    }
    return picture;
}

std::optional<QImage> displayGlyph(FontFile &fontFile, const DisplayRequest &request)
{
    if (!fontFile.isOpen())
        return std::nullopt;

    const QSize size = pictureSize(request.width, request.height, request.zoom);
    if (size.isEmpty())
        return QImage(size, QImage::Format_RGB32);

    fontFile.setPosition(recordOffset(request.address, request.width, request.height));
    const QByteArray record = fontFile.read(glyphSize(request.width, request.height));
    return drawGlyph(record, request.width, request.height, request.zoom);
}
