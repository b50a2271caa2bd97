#ifndef QUORVANE_GLYPHADDRESS_H
#define QUORVANE_GLYPHADDRESS_H

#include <QString>
#include <QtGlobal>

enum class AddressMode {
    Code,   // a character picked by encoding and two code bytes
    Index,  // a record picked by its number
};

// Which record of a font file to show.
struct GlyphAddress
{
    AddressMode mode = AddressMode::Code;
    qint32 glyphNumber = 0;  // index mode
    QString encoding;        // code mode: the encoding's name and the code
    qint32 lead = 0;
    qint32 trail = 0;
};

// Byte offset of the addressed record in a font file of width x height
// glyphs.
qint32 recordOffset(const GlyphAddress &address, qint32 width, qint32 height);

#endif
