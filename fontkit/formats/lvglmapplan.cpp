// The plan of a font's character maps: lvglMapRanges (lvglfont.h).

#include "formats/lvglfont.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kMapCost = 16;          // every map's own bytes
constexpr int kSparseEntryCost = 2;   // a SparseTiny map's bytes a code point
constexpr qint64 kLongestSparseSpan = 65535;  // code offsets are 16 bits
constexpr qint32 kLongestTinyRun = 256;       // lv_font_conv's longest run of one Format0 map

// A plan up to a code point, or a start weighed for one, as one number:
// its cost, then where its last map starts, then the map's type, from the
// top bit down. The cheapest plan is then the least number, and of plans
// of one cost the one whose last map starts earlier, then the type
// lv_font_conv weighs first (Format0Full, Format0Tiny, SparseTiny: the
// order of their values), without a branch to break ties. A start takes
// 24 bits: a font holds at most Unicode's 1,114,112 code points.
using Plan = qint64;
constexpr int kStartBits = 24;
constexpr int kPlanBits = kStartBits + 2;
constexpr qint64 kCostUnit = qint64(1) << kPlanBits;
constexpr qint64 kCostMask = ~(kCostUnit - 1);
constexpr Plan kNoPlan = std::numeric_limits<Plan>::max() / 2;  // a map's cost added stays in range

constexpr Plan planOf(qint64 cost, qint64 start, LvglCmapType type)
{
    return cost * kCostUnit + start * 4 + qint64(type);
}
constexpr qint32 startOf(Plan plan) { return qint32((plan & (kCostUnit - 1)) >> 2); }
constexpr LvglCmapType typeOf(Plan plan) { return LvglCmapType(plan & 3); }

// The starts of one type of map, each with the key the cost of a plan
// ending in such a map grows with (a Plan whose cost is the key): the
// cheapest of those still in reach of the code point being planned. Two
// stacks make the queue: the starts added since the last turn, of which
// only the cheapest is kept, and those before it, each turned into the
// cheapest from it to the turn. A start leaves reach only when it is the
// cheapest, which is seldom, so that the loop has no branch the data
// steers but those. When no start ever leaves reach (`MayLeaveReach`
// false), the cheapest so far is all there is.
template <bool MayLeaveReach>
class Starts
{
public:
    Starts(const char32_t *codes, qint32 count, qint64 reach)
        : m_keys(std::make_unique_for_overwrite<Plan[]>(size_t(MayLeaveReach ? count : 0))), m_codes(codes), m_reach(reach)
    {
    }

    // Starts are added in order, each before a code point past it is
    // asked for.
    void add(qint32 start, Plan key)
    {
        if constexpr (MayLeaveReach)
            m_keys[start] = key;
        m_back = std::min(m_back, key);
    }

    // The cheapest start added in reach of code point `i` (`code`), or
    // kNoPlan; at least one start has been added.
    Plan cheapest(qint32 i, qint64 code)
    {
        if constexpr (!MayLeaveReach)
            return m_back;
        Plan *keys = m_keys.get();  // a local: the stores through it cannot change the members
        if (outOfReach(code, m_back)) [[unlikely]] {
            turn(keys, m_backFirst, i);  // the front's starts are all out of reach too
            m_front = m_backFirst;
            m_backFirst = i;
            m_back = kNoPlan;
        }
        qint32 front = m_front;
        while (front < m_backFirst && outOfReach(code, keys[front]))
            front = startOf(keys[front]) + 1;  // those before the cheapest are as far
        m_front = front;
        return front < m_backFirst ? std::min(keys[front], m_back) : m_back;
    }

private:
    bool outOfReach(qint64 code, Plan start) const { return code - m_codes[startOf(start)] > m_reach; }

    static void turn(Plan *keys, qint32 first, qint32 end)
    {
        for (qint32 k = end - 2; k >= first; --k)
            keys[k] = std::min(keys[k], keys[k + 1]);
    }

    std::unique_ptr<Plan[]> m_keys;  // by start; before the turn, the cheapest from each
    const char32_t *m_codes;
    qint64 m_reach;
    Plan m_back = kNoPlan;    // the cheapest added since the last turn
    qint32 m_backFirst = 0;   // the first start added since
    qint32 m_front = 0;       // the first start before it still worth asking for
};

// The best plan up to each code point into `best`. A map whose glyph ids
// follow the code points (they always do here: one glyph a code point, in
// order) needs no glyph-id list, so SparseFull is never cheaper than
// SparseTiny and is not weighed. The cost of a plan ending in a map from j
// to i is the plan's before j, a part that depends on j alone (the key)
// and one on i alone: so the cheapest j of each type is all that is asked
// for. A Format0Tiny map's cheapest start is the first of its run in
// reach: the cost of a plan before a start only grows with it. So a
// Format0Tiny map from i is cheaper than any other from i, and the plan up
// to i waits on the one up to i - 1 only through it: start i joins the
// other types' queues one code point later, off that path.
template <bool SparseAllInReach>
void planMaps(const char32_t *codes, qint32 count, Plan *best)
{
    Starts<true> full(codes, count, kLvglLongestFormat0 - 1);
    Starts<!SparseAllInReach> sparse(codes, count, kLongestSparseSpan);
    Plan tiny = planOf(kMapCost, 0, LvglCmapType::Format0Tiny);
    best[0] = tiny;
    // the best plan's cost before code point i and before i - 1, in cost units
    qint64 before = tiny & kCostMask, earlier = 0;
    for (qint32 i = 1; i < count; ++i) {
        const qint64 code = codes[i], previous = codes[i - 1];
        full.add(i - 1, earlier + planOf(-previous, i - 1, LvglCmapType::Format0Full));
        sparse.add(i - 1, earlier + planOf(-kSparseEntryCost * qint64(i - 1), i - 1, LvglCmapType::SparseTiny));
        const Plan tinyHere = before + planOf(kMapCost, i, LvglCmapType::Format0Tiny);
        tiny = code == previous + 1 ? tiny : tinyHere;
        if (i - startOf(tiny) >= kLongestTinyRun) [[unlikely]]
            tiny = (best[i - kLongestTinyRun] & kCostMask) + planOf(kMapCost, i - kLongestTinyRun + 1, LvglCmapType::Format0Tiny);
        const Plan fullStep = full.cheapest(i, code) + (kMapCost + 1 + code) * kCostUnit;
        const Plan sparseStep = sparse.cheapest(i, code) + (kMapCost + kSparseEntryCost * (qint64(i) + 1)) * kCostUnit;
        const Plan step = std::min(tiny, std::min(fullStep, sparseStep));
        best[i] = step;
        earlier = before;
        before = step & kCostMask;
    }
}

} // namespace

std::vector<LvglMapRange> lvglMapRanges(const char32_t *codePoints, qint32 count)
{
    Q_ASSERT(count < (qint32(1) << kStartBits));
    const std::unique_ptr<Plan[]> best = std::make_unique_for_overwrite<Plan[]>(size_t(count));
    if (count == 0)
        return {};
    // a font's code points often lie within one sparse map's reach (all of GB2312's do)
    if (codePoints[count - 1] - codePoints[0] <= kLongestSparseSpan)
        planMaps<true>(codePoints, count, best.get());
    else
        planMaps<false>(codePoints, count, best.get());
    qsizetype maps = 0;
    for (qint32 last = count - 1; last >= 0; last = startOf(best[size_t(last)]) - 1)
        ++maps;
    std::vector<LvglMapRange> ranges(static_cast<size_t>(maps));
    for (qint32 last = count - 1; last >= 0; last = startOf(best[size_t(last)]) - 1)
        ranges[size_t(--maps)] = {typeOf(best[size_t(last)]), startOf(best[size_t(last)]), last};
    return ranges;
}
