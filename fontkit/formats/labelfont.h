#ifndef QUORVANE_LABELFONT_H
#define QUORVANE_LABELFONT_H

#include <QImage>
#include <QString>

// A 5 x 7 dot font of the characters that label a sheet (0-9, A-F, '+',
// '-' and space), so that a sheet needs no font from the system and no
// display: it is drawn straight into an 8-bit grey image.

constexpr int kLabelDotsWide = 5;
constexpr int kLabelDotsHigh = 7;

// Width in pixels of `text` at `scale` pixels per dot, one dot between
// characters.
int labelWidth(const QString &text, int scale);

// Draws `text` with its top left at (x, y) in `grey` (an 8-bit grey image)
// in grey level `shade`; characters it lacks are left out; what falls
// outside is cut.
void drawLabel(QImage &grey, int x, int y, const QString &text, int scale, uchar shade);

#endif
