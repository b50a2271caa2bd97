#ifndef QUORVANE_FONTX_H
#define QUORVANE_FONTX_H

#include "sources/fontxfont.h"

#include <QByteArray>
#include <QList>

// Writing FONTX2 (the layout is described in sources/fontxfont.h, beside
// its reader).

// The code blocks that hold `codes` (ascending, each once): one block a
// run of consecutive codes, and where that makes more blocks than the
// header's count byte holds (255), the shortest gaps between runs joined
// into their blocks, their codes blank glyphs: the fewest glyphs added.
QList<FontxBlock> fontxBlocks(const QList<quint16> &codes);

// The 8 bytes of the header's name: printable ASCII of `name`, padded
// with spaces.
QByteArray fontxName(const QString &name);

// The header of a font of `width` x `height` cells: a single-byte one
// without blocks, a double-byte one with them.
QByteArray fontxHeaderBytes(const QByteArray &name, int width, int height, bool doubleByte,
                            const QList<FontxBlock> &blocks = {});

#endif
