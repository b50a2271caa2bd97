#ifndef QUORVANE_GLYPHPOSITION_H
#define QUORVANE_GLYPHPOSITION_H

#include <QString>
#include <QtGlobal>

struct Encoding;

// Where a glyph's record begins in a headerless font file. The file is a
// plain run of equal-sized records; nothing in it states the glyph size or
// the encoding, so both come from the user. All arithmetic is on signed
// 32-bit integers that wrap on overflow, the same on every compiler.

// Bytes that hold one row of a glyph: width / 8 rounded up.
qint32 rowBytes(qint32 width);

// Byte length of one glyph record.
qint32 glyphSize(qint32 width, qint32 height);

// Zero-based record number of a character in a font file stored in the
// code order of `encoding`.
qint32 glyphIndex(const Encoding &encoding, qint32 lead, qint32 trail);

// The same by the encoding's name ("GB2312", "GBK", "BIG5", "SJIS" or
// "UNICODE", compared case-sensitively). Any other name gives record 0.
qint32 glyphIndex(const QString &encoding, qint32 lead, qint32 trail);

// Byte offset of the record of the character lead/trail.
qint32 GetBeginAddr(const QString &encoding, qint32 lead, qint32 trail,
                    qint32 width, qint32 height);

// Byte offset of record `glyphNumber`, the index mode of the viewer.
qint32 indexOffset(qint32 glyphNumber, qint32 width, qint32 height);

#endif
