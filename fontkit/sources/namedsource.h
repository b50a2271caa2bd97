#ifndef QUORVANE_NAMEDSOURCE_H
#define QUORVANE_NAMEDSOURCE_H

#include "model/codeorder.h"
#include "sources/fontsource.h"
#include "sources/sourceargument.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct Encoding;

// A source a command line names (sourceargument.h: a font FreeType reads or
// a FONTX2 font, by its magic; a .hex; a raw file), opened as a FontSource for
// a font of one cell size, layout and order: the one way build and patch
// open theirs.

// What the font being made is, as far as its sources need to know.
struct SourceTarget
{
    int width = 16;                   // its cell: FreeType draws into it
    int height = 16;
    CodeOrder order = CodeOrder::byRecordNumber();
    QByteArray charset;               // its codes' iconv set; empty: the encoding's own
    int faceIndex = 0;                // of a font collection
    const Encoding *native = nullptr; // --native: FreeType fonts by their own code table
    bool hash = false;                // keep each file's SHA-256 (for a manifest)
};

struct NamedSource
{
    std::unique_ptr<FontSource> glyphs;
    SourceArgument given;
    QString name;          // the font's family and style, or the file's name
    int baseline = -1;     // the cell row its glyphs stand on; -1: it has none of its own (a raw file, FONTX2)
    int skippedLines = 0;  // malformed lines of a .hex file
    QByteArray sha256;     // when asked for
};

// Opens the source; a ToolError, one line naming the file, when it
// cannot be read or is none of its kind.
//
// A raw file gives each wanted character the record of its code in the
// file's own order (the same code when the orders and character sets are
// the same, so that codes without a character are found too). A raw file
// has no way to say it lacks a glyph but a blank record: a blank record
// of a character that is not a space counts as missing, so that the next
// source is asked.
NamedSource openNamedSource(const SourceArgument &given, const SourceTarget &target);

// The SHA-256 of a file, in hex; empty when it cannot be read.
QByteArray sha256OfFile(const QString &path);

#endif
