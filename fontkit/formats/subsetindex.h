#ifndef QUORVANE_SUBSETINDEX_H
#define QUORVANE_SUBSETINDEX_H

#include "recordlayout.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CodeConverter;

// The index that goes beside a font subset, so that a firmware finds the
// glyph of a code: the subset's codes, ascending, record i holding the
// glyph of code i.

// OUTPUT.index beside a binary OUTPUT.
QString indexPath(const QString &outputPath);

// The codes as the .index file holds them: 2 bytes each, little-endian.
QByteArray indexBytes(const QList<quint16> &codes);

// The subset as C source: `const uint16_t NAME_codes[]` (the codes) and
// `const unsigned char NAME[][size]` (the glyphs, in the same order, one
// commented line each), NAME from `outputPath`'s file name.
QByteArray subsetAsCArray(const QByteArray &data, const RecordLayout &layout,
                          const QList<quint16> &codes, CodeConverter &converter,
                          const QString &outputPath, const QString &description);

#endif
