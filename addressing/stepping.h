#ifndef QUORVANE_STEPPING_H
#define QUORVANE_STEPPING_H

#include <QtGlobal>

// Where 上一个 (previous) and 下一个 (next) move: through the codes of the
// lead and trail lists, or through glyph numbers.

// The selected entries of the lead and trail lists; -1 where nothing is
// selected.
struct CodeSelection
{
    int lead = 0;
    int trail = 0;

    friend bool operator==(const CodeSelection &, const CodeSelection &) = default;
};

enum class Step { Previous = -1, Next = +1 };

// The selection one step on. The trail entry moves first; past either end
// of the trail list the lead entry moves and the trail entry wraps to the
// other end. At the first code (Previous) or the last (Next), or where a
// list has nothing selected to move from, the selection stays as it is.
CodeSelection stepCode(CodeSelection at, int leadCount, int trailCount, Step step);

// The glyph number one step on, kept within [lowest, highest].
qint32 stepGlyphNumber(qint32 number, Step step, qint32 lowest, qint32 highest);

#endif
