#include "formats/coderuns.h"

#include <algorithm>

QList<CodeRun> codeRuns(QList<CodeRecord> glyphs, qint64 longest)
{
    // Stable: of two records of one code point, the first given stays first.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const CodeRecord &a, const CodeRecord &b) { return a.codePoint < b.codePoint; });
    QList<CodeRun> runs;
    for (const CodeRecord &glyph : std::as_const(glyphs)) {
        if (!runs.isEmpty()) {
            CodeRun &last = runs.last();
            const char32_t end = last.first + char32_t(last.length);
            if (glyph.codePoint < end)
                continue;  // a code point already held
            if (glyph.codePoint == end && glyph.record == last.record + last.length && last.length < longest) {
                ++last.length;
                continue;
            }
        }
        runs.append(CodeRun{glyph.codePoint, glyph.record, 1});
    }
    return runs;
}
