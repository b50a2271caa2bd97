#ifndef QUORVANE_PROBECORPUS_H
#define QUORVANE_PROBECORPUS_H

// Font files for the probe's tests, made at run time from fonts on this
// machine: never kept in the repository.

#include "model/recordlayout.h"

#include <QByteArray>
#include <QString>

struct Encoding;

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
    QString encoding;  // empty: numbered records
    int firstCode;
    qint32 count;      // 0: to the end of the encoding's table
    RecordLayout layout;
    int headerBytes;
};

const Encoding *encodingOf(const CorpusFont &font);
qint32 countOf(const CorpusFont &font);

// The file: the header, then each record's glyph packed in the layout.
QByteArray makeFont(const CorpusFont &font);

QByteArray randomBytes(qsizetype size, quint32 seed);

#endif
