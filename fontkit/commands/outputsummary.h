#ifndef QUORVANE_OUTPUTSUMMARY_H
#define QUORVANE_OUTPUTSUMMARY_H

#include "formats/outputformat.h"

#include <QString>

// How build and convert describe what they wrote, in their summary line.

// "subset" or "order": what follows the encoding's name.
QString orderWord(bool isSubset);

// "8178 records of 32 bytes (16x16 rows msb ink-1, GB2312 order)", or for
// a subset "... GB2312 subset, codes in ui.bin.index)" (`indexPath`, else
// where the writer put them inside the output), or what the writer says it
// wrote ("BDF, 7445 glyphs under Unicode code points"); the layout is the
// one `format` stores.
QString writtenDescription(const OutputFormat &format, const RecordWriter &writer, const FontDescription &font,
                           const QString &indexPath, const QString &orderName, bool isSubset);

#endif
