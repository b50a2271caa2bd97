#ifndef QUORVANE_SUBSETINDEX_H
#define QUORVANE_SUBSETINDEX_H

#include <QByteArray>
#include <QList>
#include <QString>

// The index that goes beside a font subset, so that a firmware finds the
// glyph of a code: the subset's codes, ascending, record i holding the
// glyph of code i.

// OUTPUT.index beside a binary OUTPUT.
QString indexPath(const QString &outputPath);

// The codes as the .index file holds them: 2 bytes each, little-endian.
QByteArray indexBytes(const QList<quint16> &codes);

// The codes as C: `const uint16_t NAME_codes[]`, with the include it needs,
// to go before the glyph array NAME.
QByteArray cCodesArray(const QByteArray &name, const QList<quint16> &codes);

#endif
