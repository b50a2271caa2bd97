#include "glyphdisplay.h"

#include "fontfile.h"
#include "glyphposition.h"
#include "usererror.h"

#include <QList>

#include <algorithm>
#include <cstring>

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

// Cells are copied from templates in chunks of this many pixels, a size
// the compiler copies with a few plain moves instead of a call.
constexpr int chunkPixels = 4;

// What one dot's zoom x zoom square looks like, row by row. A cell covers
// zoom - 1 pixels each way from the square's corner, so its last pixel
// column and row stay background. An inked cell is solid ink; a blank cell
// is a one-pixel outline along its inside edges: solid on its edge rows
// (first and last), two pixels on its inner rows. Each template is one
// pixel row of a square, padded to whole chunks.
struct CellTemplates
{
    explicit CellTemplates(int zoom)
        : ink(paddedRow(zoom))
        , blankEdge(paddedRow(zoom))
        , blankInner(paddedRow(zoom))
    {
        const int cellSide = zoom - 1;
        std::fill_n(ink.begin(), cellSide, inkColor);
        std::fill_n(blankEdge.begin(), cellSide, blankColor);
        blankInner[0] = blankColor;
        blankInner[cellSide - 1] = blankColor;
    }

    static QList<QRgb> paddedRow(int zoom)
    {
        return QList<QRgb>((zoom + chunkPixels - 1) / chunkPixels * chunkPixels, backgroundColor);
    }

    QList<QRgb> ink;
    QList<QRgb> blankEdge;
    QList<QRgb> blankInner;
};

// Writes a glyph row's first edge row and first inner row of pixels: for
// each dot, the inked or the blank templates. Dots run left to right through
// the bits of `bits`, most significant bit first. Every cell but the last
// is copied in whole chunks, spilling into the next cell, which then
// overwrites it; the last is copied exactly so nothing is written past the
// row.
void writeCellRows(QRgb *edgeLine, QRgb *innerLine, const uchar *bits, qint32 width, int zoom,
                   const CellTemplates &templates)
{
    const QRgb *const edgeTemplates[2] = {templates.blankEdge.constData(), templates.ink.constData()};
    const QRgb *const innerTemplates[2] = {templates.blankInner.constData(), templates.ink.constData()};
    const auto dot = [bits](qint32 column) { return (bits[column >> 3] >> (7 - (column & 7))) & 1; };
    for (qint32 column = 0; column + 1 < width; ++column) {
        const int inked = dot(column);
        const qsizetype start = qsizetype(column) * zoom;
        for (int pixel = 0; pixel < zoom; pixel += chunkPixels) {
            std::memcpy(edgeLine + start + pixel, edgeTemplates[inked] + pixel, chunkPixels * sizeof(QRgb));
            std::memcpy(innerLine + start + pixel, innerTemplates[inked] + pixel, chunkPixels * sizeof(QRgb));
        }
    }
    const qint32 last = width - 1;
    const qsizetype start = qsizetype(last) * zoom;
    std::copy_n(edgeTemplates[dot(last)], zoom, edgeLine + start);
    std::copy_n(innerTemplates[dot(last)], zoom, innerLine + start);
}

// The bytes of glyph row `row`: in place when the record holds them all,
// otherwise copied into `spare` with the missing bytes blank.
const uchar *rowBits(const QByteArray &record, qint32 row, qint32 bytesPerRow, QByteArray &spare)
{
    const qint64 start = qint64(row) * bytesPerRow;
    if (start + bytesPerRow <= record.size())
        return reinterpret_cast<const uchar *>(record.constData() + start);
    spare.fill('\0', bytesPerRow);
    if (start < record.size())
        std::memcpy(spare.data(), record.constData() + start, size_t(record.size() - start));
    return reinterpret_cast<const uchar *>(spare.constData());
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

    const int cellSide = zoom - 1;
    if (cellSide == 0) {
        picture.fill(backgroundColor);  // cells of no pixels: all background
        return picture;
    }

    // Written row by row rather than through QPainter: every cell edge must
    // land on an exact pixel, and a large picture must stay quick. Of each
    // glyph row's zoom pixel rows only the first edge row and the first
    // inner row are put together cell by cell; the others are copies.
    const CellTemplates templates(zoom);
    const qsizetype pixelsWide = size.width();
    const size_t lineBytes = size_t(pixelsWide) * sizeof(QRgb);
    uchar *const pixels = picture.bits();  // once: scanLine() checks for sharing on every call
    const qsizetype stride = picture.bytesPerLine();
    const auto line = [&](qint64 y) { return reinterpret_cast<QRgb *>(pixels + y * stride); };

    const qint32 bytesPerRow = rowBytes(width);
    QByteArray spare;
    for (qint32 row = 0; row < height; ++row) {
        const uchar *bits = rowBits(record, row, bytesPerRow, spare);
        const qint64 top = qint64(row) * zoom;
        // With cells of one or two pixels a side there are no inner rows:
        // the row below the edge row, which every zoom of 2 or more has, is
        // then written over by a copy of the edge row or by background.
        writeCellRows(line(top), line(top + 1), bits, width, zoom, templates);
        for (int y = 2; y < cellSide - 1; ++y)
            std::memcpy(line(top + y), line(top + 1), lineBytes);
        if (cellSide > 1)
            std::memcpy(line(top + cellSide - 1), line(top), lineBytes);
        std::fill_n(line(top + cellSide), pixelsWide, backgroundColor);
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
