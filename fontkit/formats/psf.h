#ifndef QUORVANE_PSF_H
#define QUORVANE_PSF_H

#include "formats/exportfont.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// A font as PSF version 2 (the Linux console's font format: setfont loads
// it), with a Unicode table: every record a glyph, in record order, and for
// each the character it stands for, or none.

// The cell widths the console draws, in dots.
inline constexpr std::array<int, 4> kPsfWidths{8, 9, 12, 16};
bool psfTakesWidth(int width);

// Written a piece at a time, as the font's records are made:
// the header, each record's rows in exportLayout() as they are, then end().
// A cell the console does not draw, or no record, is a ToolError.
class PsfText
{
public:
    explicit PsfText(const ExportFont &font);
    // What the Linux console will not load, one line each.
    QStringList warnings() const { return m_warnings; }
    QByteArray header() const;
    QByteArray end();  // the Unicode table
    int mapped() const { return m_mapped; }

private:
    ExportFont m_font;
    QStringList m_warnings;
    int m_mapped = 0;
};

#endif
