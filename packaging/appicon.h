#ifndef QUORVANE_APPICON_H
#define QUORVANE_APPICON_H

#include <QByteArray>

// The program's icon is a Q drawn as the viewer draws a glyph: an 8 x 8
// record, one byte per row, most significant bit leftmost. The window's
// own icon, window/quorvane.xpm, is this record at zoom 4 (32 pixels).
inline QByteArray appIconGlyph()
{
    return QByteArray("\x7C\x82\x82\x82\x8A\x84\x7A\x00", 8);
}

inline constexpr int kAppIconDots = 8;

#endif
