#ifndef QUORVANE_FONTBUILD_H
#define QUORVANE_FONTBUILD_H

#include "model/codeorder.h"
#include "model/glyphbitmap.h"
#include "formats/outputformat.h"
#include "model/recordlayout.h"
#include "commands/fontoutput.h"
#include "commands/subsetchoice.h"
#include "sources/recordmaker.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class CodeConverter;
struct Encoding;

// `quorvane-font build`: every code of an encoding rendered into a raw
// font of one cell size and record layout.

struct BuildOptions
{
    // Each --font as given (sourceargument.h: a font FreeType reads, a .hex, a
    // raw file and its layout), first asked first; or
    QStringList fonts;
    QString hexPath;    // GNU Unifont's .hex (--unifont; one of the two)
    int faceIndex = 0;  // the face of a font collection
    const Encoding *encoding = nullptr;
    QByteArray charset;  // iconv character set in place of the encoding's own
    bool native = false; // find glyphs by the font's own code table
    RecordLayout layout;
    const OutputFormat *format = &binaryFormat();
    FormatValues formatValues;  // the format's own options as given
    SubsetOptions subset;    // only these characters, in code order, with an index
    QString outputPath;
    bool manifest = false;  // also write <output>.json
};

struct BuildReport
{
    qint32 records = 0;
    int characters = 0;  // codes that stand for a character
    int drawn = 0;       // records with at least one dot
    int clipped = 0;     // glyphs that lost dots at the edge of the cell
    int missing = 0;     // characters the source font lacks
    QString sourceName;  // the first source's family and style, or its file's name
    // Each source: its file, how many glyphs came from it (counted when
    // there are several), malformed lines of a .hex one.
    struct SourceCount
    {
        QString path;
        QString file;
        int glyphs = 0;
        int skippedLines = 0;
    };
    QList<SourceCount> fromEach;
    QString missingCharacters;  // a subset's characters with no code, in one line
    QStringList notes;   // what the output format could not carry as asked
    QString written;     // "8178 records of 32 bytes (16x16 rows msb ink-1, GB2312 order)"

    // "gb.bin: 8178 records of 32 bytes (16x16 rows msb ink-1) ...": one
    // line for the terminal, ending with how many glyphs came from each
    // source when there are several.
    QString summary(const BuildOptions &options) const;
    // What the user is told besides: the format's notes, a subset's missing
    // characters, a .hex source's malformed lines.
    QStringList warnings(const BuildOptions &options) const;
};

// The records of the font of `codes` (a whole encoding's, in order, or a
// subset's), each handed to `sink` as it is made: the glyph of each code
// comes from `source`, given the code and its character through
// `converter` (none when the code stands for no character); nothing from
// it leaves the record blank.

struct RenderedFont
{
    qint32 records = 0;
    int characters = 0;
    GlyphCounts glyphs;
};

RenderedFont renderFont(const QList<quint16> &codes, const RecordLayout &layout, CodeConverter &converter,
                        FontSource &source, const RecordSink &sink);

// What the options need of each other before anything is read: --native
// needs a font with a code table of its own, not a .hex. A usage
// ToolError otherwise.
void checkBuildOptions(const BuildOptions &options);

// Runs the whole build: reads the sources, renders, writes the output (and
// manifest). A ToolError, and nothing written, when it cannot.
BuildReport runBuild(const BuildOptions &options);

#endif
