#ifndef QUORVANE_SOURCEARGUMENT_H
#define QUORVANE_SOURCEARGUMENT_H

#include "model/codeorder.h"
#include "model/recordlayout.h"

#include <QString>

#include <optional>

// A source of glyphs as a command line names it (build's --font, patch's
// --from): a font FreeType reads, Unifont's .hex (by its extension), or a
// raw font file, which has no header to say what it is and so is named
// with its layout after a colon, in the words the toolkit describes
// layouts with:
//
//   wqy-zenhei.ttc          a font FreeType reads
//   unifont.hex             Unifont's glyph lines
//   hzk16.bin:16x16         a raw font of 16 x 16 cells, rows msb ink-1, in
//                           the order of the font being made
//   ascii.bin:8x16,record   records by number: record 0x41 is "A"
//   oled.bin:16x16,column-bands,lsb,ink-0,GB2312
//
// A name that is an existing file as it is, colon and all, is that file.

enum class SourceKind { FreeType, Hex, Raw };

struct SourceArgument
{
    QString path;
    SourceKind kind = SourceKind::FreeType;
    // A raw file's layout and order (nothing: the order of the font made).
    RecordLayout layout;
    std::optional<CodeOrder> order;
};

// The source `text` names; a usage ToolError, saying which word is wrong,
// when the layout after the colon is not one.
SourceArgument parseSourceArgument(const QString &text);

#endif
