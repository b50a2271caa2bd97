#ifndef QUORVANE_PICTURECHECK_H
#define QUORVANE_PICTURECHECK_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// Checks of a drawn glyph, pixel by pixel, written independently of the
// drawing code.

inline const QRgb white = qRgb(255, 255, 255);
inline const QRgb black = qRgb(0, 0, 0);
inline const QRgb blue = qRgb(0, 0, 255);

using DotPattern = std::function<bool(int column, int row)>;

// The first pixel of `picture` that differs from what a width x height
// glyph with the dots `inked` must give at `zoom`; empty when none does.
// Each dot owns a zoom x zoom square whose last column and row are white;
// an inked dot fills the rest black, a blank dot draws its outline blue.
QString firstWrongPixel(const QImage &picture, int width, int height, int zoom,
                        const DotPattern &inked);

// Dot (column, row) of a record laid out as font files store it.
DotPattern recordDots(const QByteArray &record, int width);

// The colour of a pixel, opaque.
inline QRgb pixelAt(const QImage &picture, int x, int y)
{
    return picture.pixel(x, y) | 0xFF000000;
}

#endif
