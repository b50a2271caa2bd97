#include "stepping.h"

#include <algorithm>

namespace {

// A list's selection moved by `step` entries, or nothing when it can't move.
bool moved(int &index, int count, Step step)
{
    const int next = index + int(step);
    if (index < 0 || next < 0 || next >= count)
        return false;
    index = next;
    return true;
}

} // namespace

CodeSelection stepCode(CodeSelection at, int leadCount, int trailCount, Step step)
{
    if (moved(at.trail, trailCount, step))
        return at;
    if (moved(at.lead, leadCount, step))
        at.trail = step == Step::Next ? std::min(0, trailCount - 1) : trailCount - 1;
    return at;
}

qint32 stepGlyphNumber(qint32 number, Step step, qint32 lowest, qint32 highest)
{
    // In 64 bits: a step from either end of the 32-bit range must not wrap.
    return qint32(std::clamp<qint64>(qint64(number) + int(step), lowest, highest));
}
