#include "probe/continuity.h"

#include <algorithm>
#include <cmath>

namespace {

// The part after a drop must hold this many compared references, and so
// must the part before it: fewer say nothing either way. And the part
// before must have recognised this many, as a reading of a font does: a
// reading of what is no font recognises one or two by chance, and loses
// nothing after them.
constexpr int kFewestOnEachSide = 6;
constexpr int kFewestRecognisedBefore = 6;
// Hanzi are enough to judge by when this many were compared.
constexpr int kEnoughIdeographs = 12;
// A record past a zone left out holds another character than the reading
// says: references there are recognised hardly ever (by chance, or where
// two characters look alike). Rarer, more complex characters later in a
// table are recognised less often, yet far more than this.
constexpr double kLostShare = 0.1;
// How unlikely, by chance, the drop must be, over all the places it was
// looked for: one in twenty. A doubt costs a right reading its confidence;
// a gap missed costs every code after it.
constexpr double kChanceAllowed = 0.05;

// The probability of at most `hits` successes in `tries`, each `p`.
double atMost(int hits, int tries, double p)
{
    if (p <= 0)
        return 1;
    if (p >= 1)
        return hits >= tries ? 1 : 0;
    double sum = 0;
    for (int k = 0; k <= hits; ++k) {
        const double logTerm = std::lgamma(tries + 1.0) - std::lgamma(k + 1.0) - std::lgamma(tries - k + 1.0)
            + k * std::log(p) + (tries - k) * std::log1p(-p);
        sum += std::exp(logTerm);
    }
    return std::min(1.0, sum);
}

} // namespace

qint64 recognitionDropsAt(std::vector<Recognition> recognitions)
{
    const auto ideographs = std::count_if(recognitions.begin(), recognitions.end(),
                                          [](const Recognition &r) { return r.ideograph; });
    if (ideographs >= kEnoughIdeographs)
        std::erase_if(recognitions, [](const Recognition &r) { return !r.ideograph; });
    std::sort(recognitions.begin(), recognitions.end(),
              [](const Recognition &a, const Recognition &b) { return a.record < b.record; });
    const int n = int(recognitions.size());
    if (n < 2 * kFewestOnEachSide)
        return -1;
    // Recognised before each place, and from it on.
    std::vector<int> before(size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        before[size_t(i) + 1] = before[size_t(i)] + (recognitions[size_t(i)].recognised ? 1 : 0);
    double least = 1;
    qint64 at = -1;
    for (int i = kFewestOnEachSide; i <= n - kFewestOnEachSide; ++i) {
        const int after = before[size_t(n)] - before[size_t(i)];
        if (recognitions[size_t(i)].record == recognitions[size_t(i) - 1].record || after > kLostShare * (n - i)
            || before[size_t(i)] < kFewestRecognisedBefore)
            continue;
        // The share recognised before, pulled a little towards a half so
        // that a lucky start does not make every later miss a surprise.
        const double shareBefore = (before[size_t(i)] + 0.5) / (i + 1.0);
        const double chance = atMost(after, n - i, shareBefore);
        if (chance < least) {
            least = chance;
            at = recognitions[size_t(i)].record;
        }
    }
    // Looked for at every place: what is that unlikely at one of them.
    return least * (n - 2 * kFewestOnEachSide + 1) < kChanceAllowed ? at : -1;
}
