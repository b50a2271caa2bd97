#ifndef QUORVANE_OUTPUTSUMMARY_H
#define QUORVANE_OUTPUTSUMMARY_H

#include "formats/outputformat.h"

#include <QString>

// How build and convert describe what they wrote, in their summary line.

// "subset" or "order": what follows the encoding's name.
QString orderWord(bool isSubset);

// "8178 records of 32 bytes (16x16 rows msb ink-1, GB2312 order)", or for
// a subset "... GB2312 subset, codes in ui.bin.index)" (`indexPath`, else
// in the C array's NAME_codes[]), or what the writer says it wrote ("BDF,
// 7445 glyphs under Unicode code points").
QString writtenDescription(const RecordWriter &writer, const FontDescription &font, const QString &indexPath,
                           const QString &orderName, bool isSubset);

#endif
