/*
 * Compares a drawn glyph with its expected colours, worked out from pixel coordinates alone, and
 * stops at the first mismatch in row order. A dot pattern supplies the ink, and one can be built
 * here from packed record bytes.
 */
#include "picturecheck.h"

QString firstWrongPixel(const QImage &picture, int width, int height, int zoom,
                        const DotPattern &inked)
{
    if (picture.size() != QSize(width * zoom, height * zoom))
        return QStringLiteral("picture is %1 x %2").arg(picture.width()).arg(picture.height());
    // At zoom 4 this is 2: pixels 0 to 2 of a cell are drawn and pixel 3 stays white.
    const int last = zoom - 2;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int inCellX = x % zoom;
            const int inCellY = y % zoom;
            QRgb expected = white;
            if (inCellX <= last && inCellY <= last) {
                if (inked(x / zoom, y / zoom))
                    expected = black;
                else if (inCellX == 0 || inCellY == 0 || inCellX == last || inCellY == last)
                    expected = blue;
            }
            const QRgb actual = pixelAt(picture, x, y);
            if (actual != expected) {
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x).arg(y).arg(actual & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0'));
            }
        }
    }
    return QString();
}

DotPattern recordDots(const QByteArray &record, int width)
{
    const int bytesPerRow = (width + 7) / 8;
    return [record, bytesPerRow](int column, int row) {
        // With width 12 a row takes 2 bytes, so column 9 of row 1 is byte 3, mask 0x40. Dots past
        // the record's end read as blank.
        const int index = row * bytesPerRow + column / 8;
        return index < record.size() && (quint8(record[index]) & (0x80 >> (column % 8)));
    };
}
