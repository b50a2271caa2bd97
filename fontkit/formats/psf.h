#ifndef QUORVANE_PSF_H
#define QUORVANE_PSF_H

#include "exportfont.h"

#include <QByteArray>
#include <QString>

// A font as PSF version 2 (the Linux console's font format: setfont loads
// it), with a Unicode table: every record a glyph, in record order, and for
// each the character it stands for, or none.

struct PsfFont
{
    QString error;    // empty when `bytes` holds the font
    QString warning;  // one line, or empty
    QByteArray bytes;
    int mapped = 0;   // glyphs with an entry in the Unicode table
};

// The cell widths the console draws, in dots.
bool psfTakesWidth(int width);

PsfFont writePsf(const ExportFont &font);

#endif
