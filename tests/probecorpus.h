#ifndef QUORVANE_PROBECORPUS_H
#define QUORVANE_PROBECORPUS_H

// Font files for the probe's tests, made at run time from fonts on this
// machine (never kept in the repository), shaped like the files people
// hold: extra records past the table's end, files cut short, stray bytes
// at either end, zones of the table left out, single-byte fonts of any
// usual length.

#include "encodings.h"
#include "model/recordlayout.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Fonts the corpus is drawn from; an empty path is GNU Unifont's .hex.
using Source = QString;
inline const Source kUnifont;
inline const Source kUming = QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc");
// X11 bitmap fonts of GB2312 and BIG5, like the fonts raw files were cut from.
inline const Source kGuobiao16 = QStringLiteral("/usr/share/fonts/X11/misc/guob16.pcf.gz");
inline const Source kTaipei24 = QStringLiteral("/usr/share/fonts/X11/misc/taipei24.pcf.gz");

// What a corpus file is made as, and so what the probe must say.
struct CorpusFont
{
    Source source;
    QString encoding;  // empty: a single-byte font, record n is code firstCode + n
    int firstCode = 0;
    // Records from the first code; 0: to the end of the table. More than
    // the table holds: the rest are vendor glyphs past its end.
    qint32 count = 0;
    RecordLayout layout;
    int headerBytes = 0;
    int trailerBytes = 0;
    CodeRange leftOut = {};  // a zone of the table the file leaves out
    // Fonts whose symbols (all but the ideographs) come from another font
    // than their hanzi, as many raw fonts were put together; unset: one font.
    std::optional<Source> symbolsFrom = std::nullopt;
    // Glyphs drawn this many rows high and cut to the cell's (the bottom
    // rows dropped); 0: drawn at the cell's height.
    int designHeight = 0;
};


const Encoding *encodingOf(const CorpusFont &font);

// The encoding's record number of the first record (its code for
// single-byte fonts).
qint32 firstOrdinalOf(const CorpusFont &font);

// Records in the file, the zone left out not counted.
qint32 recordsOf(const CorpusFont &font);

// The zone left out as record numbers of the encoding, first and one past
// the last; {0, 0} when none.
std::pair<qint32, qint32> leftOutOrdinals(const CorpusFont &font);

// The file: the header, each record's glyph packed in the layout, the
// trailer.
QByteArray makeFont(const CorpusFont &font);

// One font of a file of several back to back: where it starts (-1: right
// after the one before; else at this offset, erased flash, 0xFF, before).
struct PackPart
{
    CorpusFont font;
    qint64 at = -1;
};
using Pack = std::vector<PackPart>;

// Where each part lies in the file makePack() writes: its offset.
std::vector<qint64> partOffsets(const Pack &pack);
QByteArray makePack(const Pack &pack);

QByteArray randomBytes(qsizetype size, quint32 seed);

#endif
