#ifndef QUORVANE_GLYPHDISPLAY_H
#define QUORVANE_GLYPHDISPLAY_H

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include "glyphaddress.h"

#include <optional>

class FontFile;

// Everything one display needs, gathered from the window's controls.
struct DisplayRequest
{
    GlyphAddress address;
    qint32 width = 0;
    qint32 height = 0;
    qint32 zoom = 0;
};

// The largest picture a display will make: a typo in the zoom field must
// not ask for gigabytes.
inline constexpr qint64 maxPictureSide = 16384;
inline constexpr qint64 maxPicturePixels = qint64(1) << 26;

inline const QRgb backgroundColor = qRgb(255, 255, 255);
inline const QRgb inkColor = qRgb(0, 0, 0);
inline const QRgb blankColor = qRgb(0, 0, 255);

// Size of the picture of a width x height glyph at `zoom` pixels per dot;
// empty when any of them is below 1. Throws UserError::outOfResources()
// when the picture would be too large to make.
QSize pictureSize(qint32 width, qint32 height, qint32 zoom);

// Top-left corner that centres a picture in the view; negative when the
// picture is larger than the view, which then clips it.
QPoint placeInView(const QSize &picture, const QSize &view);

// Draws a glyph record enlarged: every dot a (zoom - 1)-pixel square cell,
// inked dots filled black, blank dots outlined in blue, on white with a
// one-pixel white line after each cell. Rows are rowBytes(width) bytes,
// top row first, most significant bit leftmost; missing bytes are blank.
QImage drawGlyph(const QByteArray &record, qint32 width, qint32 height, qint32 zoom);

// Reads the requested glyph from the font file and draws it. Returns nothing
// when no font file is open; throws like pictureSize().
std::optional<QImage> displayGlyph(const FontFile &fontFile, const DisplayRequest &request);

#endif
