#include "glyphdisplay.h"

#include "fontfile.h"
#include "glyphposition.h"
#include "usererror.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <memory>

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

// What one dot's zoom x zoom square looks like, row by row. A cell covers
// zoom - 1 pixels each way from the square's corner, so its last pixel
// column and row stay background. An inked cell is solid ink; a blank cell
// is a one-pixel outline along its inside edges: solid on its edge rows
// (first and last), two pixels on its inner rows.
//
// Dots are drawn four at a time, a half byte of the record: for each of
// the 16 ways four dots can be, the edge row and the inner row of those
// four cells are put together once for a zoom, and copied from then on.
// Four cells are 4 x zoom pixels, a whole number of chunks of four.
class CellRowPieces
{
public:
    CellRowPieces(int zoom, bool withGroups)
        : m_zoom(zoom)
        , m_ink(zoom, backgroundColor)
        , m_blankEdge(zoom, backgroundColor)
        , m_blankInner(zoom, backgroundColor)
    {
        const int cellSide = zoom - 1;
        std::fill_n(m_ink.begin(), cellSide, inkColor);
        std::fill_n(m_blankEdge.begin(), cellSide, blankColor);
        m_blankInner[0] = blankColor;
        m_blankInner[cellSide - 1] = blankColor;
        if (withGroups)
            buildGroups();
    }

    int zoom() const { return m_zoom; }
    bool hasGroups() const { return !m_edgeGroups.isEmpty(); }

    // One cell, zoom pixels.
    const QRgb *edgeCell(bool inked) const { return (inked ? m_ink : m_blankEdge).constData(); }
    const QRgb *innerCell(bool inked) const { return (inked ? m_ink : m_blankInner).constData(); }

    // Four cells for the dots in the low four bits of `dots`, the leftmost
    // in bit 3; groupPixels() pixels.
    const QRgb *edgeGroup(int dots) const { return m_edgeGroups.constData() + dots * groupPixels(); }
    const QRgb *innerGroup(int dots) const { return m_innerGroups.constData() + dots * groupPixels(); }
    qsizetype groupPixels() const { return qsizetype(4) * m_zoom; }

private:
    void buildGroups()
    {
        m_edgeGroups.resize(16 * groupPixels());
        m_innerGroups.resize(16 * groupPixels());
        for (int dots = 0; dots < 16; ++dots) {
            for (int cell = 0; cell < 4; ++cell) {
                const bool inked = dots & (8 >> cell);
                const qsizetype start = dots * groupPixels() + cell * m_zoom;
                std::copy_n(edgeCell(inked), m_zoom, m_edgeGroups.begin() + start);
                std::copy_n(innerCell(inked), m_zoom, m_innerGroups.begin() + start);
            }
        }
    }

    int m_zoom;
    QList<QRgb> m_ink;
    QList<QRgb> m_blankEdge;
    QList<QRgb> m_blankInner;
    QList<QRgb> m_edgeGroups;
    QList<QRgb> m_innerGroups;
};

// The pieces for `zoom`, kept from one glyph to the next: the viewer draws
// glyph after glyph at one zoom, and at zoom 20 putting the groups together
// costs a quarter of drawing a 16 x 16 glyph. Groups only for glyphs a group
// wide: a glyph one dot wide may be thousands of pixels wide, and its
// groups would go unused. What is kept is 128 x zoom pixels at most, 2 MiB
// at the largest zoom a glyph four dots wide allows.
const CellRowPieces &piecesFor(int zoom, qint32 width)
{
    thread_local std::unique_ptr<CellRowPieces> kept;
    const bool withGroups = width >= 4;
    if (!kept || kept->zoom() != zoom || kept->hasGroups() != withGroups)
        kept = std::make_unique<CellRowPieces>(zoom, withGroups);
    return *kept;
}

// Copies the 4 x `zoom` pixels of a group to the edge row and to the inner
// row, in chunks of four: a size the compiler copies with a plain move,
// where memcpy of a size known only at run time would be a call.
void copyGroup(QRgb *edge, const QRgb *edgeGroup, QRgb *inner, const QRgb *innerGroup, int zoom)
{
    for (int chunk = 0; chunk < 4 * zoom; chunk += 4) {
        std::memcpy(edge + chunk, edgeGroup + chunk, 4 * sizeof(QRgb));
        std::memcpy(inner + chunk, innerGroup + chunk, 4 * sizeof(QRgb));
    }
}

// Writes a glyph row's first edge row and first inner row of pixels. Dots
// run left to right through the bits of `bits`, most significant bit
// first: whole half bytes as groups of four cells, the dots left over past
// the last whole half byte cell by cell.
void writeCellRows(QRgb *edgeLine, QRgb *innerLine, const uchar *bits, qint32 width, int zoom,
                   const CellRowPieces &pieces)
{
    qint32 column = 0;
    for (; column + 4 <= width; column += 4) {
        const int dots = (bits[column >> 3] >> (column & 4 ? 0 : 4)) & 0xF;
        const qsizetype start = qsizetype(column) * zoom;
        copyGroup(edgeLine + start, pieces.edgeGroup(dots), innerLine + start, pieces.innerGroup(dots), zoom);
    }
    for (; column < width; ++column) {
        const bool inked = (bits[column >> 3] >> (7 - (column & 7))) & 1;
        const qsizetype start = qsizetype(column) * zoom;
        std::copy_n(pieces.edgeCell(inked), zoom, edgeLine + start);
        std::copy_n(pieces.innerCell(inked), zoom, innerLine + start);
    }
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
    // inner row are put together from pieces; the others are copies.
    const CellRowPieces &pieces = piecesFor(zoom, width);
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
        writeCellRows(line(top), line(top + 1), bits, width, zoom, pieces);
        for (int y = 2; y < cellSide - 1; ++y)
            std::memcpy(line(top + y), line(top + 1), lineBytes);
        if (cellSide > 1)
            std::memcpy(line(top + cellSide - 1), line(top), lineBytes);
        std::fill_n(line(top + cellSide), pixelsWide, backgroundColor);
    }
    return picture;
}

std::optional<QImage> displayGlyph(const FontFile &fontFile, const DisplayRequest &request)
{
    if (!fontFile.isOpen())
        return std::nullopt;

    const QSize size = pictureSize(request.width, request.height, request.zoom);
    if (size.isEmpty())
        return QImage(size, QImage::Format_RGB32);

    const QByteArray record = fontFile.readAt(recordOffset(request.address, request.width, request.height),
                                              glyphSize(request.width, request.height));
    return drawGlyph(record, request.width, request.height, request.zoom);
}
