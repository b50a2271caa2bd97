#ifndef QUORVANE_PROBE_CONTINUITY_H
#define QUORVANE_PROBE_CONTINUITY_H

#include <QtGlobal>

#include <vector>

// Whether a reading holds all through the file. A file that leaves out a
// zone of its code table in the middle, read as complete, puts every code
// after the gap one zone off: its references are recognised before the
// gap and hardly ever after it. When the references are recognised well
// anywhere, the alignment finds the second zone; when they are recognised
// poorly (glyphs cut short, small cells, a font drawn unlike the
// reference), the drop after the gap is what is left to see.

// One reference character at the record a reading puts it.
struct Recognition
{
    qint64 record = 0;
    bool ideograph = false;  // hanzi: alike in every font, where symbols are not
    bool recognised = false; // nearer its own character than every other
};

// The record from which the references are recognised so much less than
// before it that chance hardly explains it (a zone may be left out just
// before); -1 when nothing says so. Only hanzi count when there are
// enough of them: symbols recognise poorly in any font that draws them
// its own way, and they come first in most tables.
qint64 recognitionDropsAt(std::vector<Recognition> recognitions);

#endif
