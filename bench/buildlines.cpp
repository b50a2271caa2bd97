#include "buildlines.h"

#include "encodings.h"
#include "commands/build.h"

#include <QDir>
#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>

#include <algorithm>
#include <stdexcept>

namespace {

const QString zenHeiPath = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
constexpr int kCell = 24;

// Keeps the compiler from dropping glyphs nobody looks at.
volatile unsigned sink = 0;

// GBK cut down to its first `leads` lead bytes: the same codes in the
// same order, for both the build and its floor, so that the smallest
// counts stay quick.
Encoding gbkLeads(int leads)
{
    const Encoding *gbk = findEncoding(u"GBK");
    if (!gbk)
        throw std::runtime_error("no GBK encoding");
    Encoding cut = *gbk;
    const CodeBand first = gbk->lead.bands().front();
    cut.lead = CodeBands(CodeBand{first.from, first.first, first.first + std::min(leads, gbk->lead.size()) - 1});
    return cut;
}

// The code's character through iconv, as UTF-32; 0 when it has none.
char32_t codePoint(iconv_t toUnicode, int lead, int trail)
{
    char in[2] = {char(lead), char(trail)};
    char32_t out = 0;
    char *inPointer = in;
    char *outPointer = reinterpret_cast<char *>(&out);
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof out;
    iconv(toUnicode, nullptr, nullptr, nullptr, nullptr);  // no state left from a failed code
    if (iconv(toUnicode, &inPointer, &inLeft, &outPointer, &outLeft) == size_t(-1) || outLeft != 0)
        return 0;
    return out;
}

// The floor: only what any build must do, FreeType rendering each code's
// glyph, with nothing packed or written.
void renderWithFreeType(const Encoding &encoding)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, QFile::encodeName(zenHeiPath).constData(), 0, &face))
        throw std::runtime_error("FreeType cannot open " + zenHeiPath.toStdString());
    FT_Set_Pixel_Sizes(face, kCell, kCell);
    iconv_t toUnicode = iconv_open(BYTE_ORDER == LITTLE_ENDIAN ? "UTF-32LE" : "UTF-32BE", encoding.charset);
    for (const CodeBand &leads : encoding.lead.bands())
        for (int lead = leads.first; lead <= leads.last; ++lead)
            for (const CodeBand &trails : encoding.trail.bands())
                for (int trail = trails.first; trail <= trails.last; ++trail)
                    if (const char32_t character = codePoint(toUnicode, lead, trail))
                        if (!FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
                            sink = sink + face->glyph->bitmap.rows;
    iconv_close(toUnicode);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

} // namespace

Measurement measureGbkBuild(const BenchContext &context)
{
    // A whole GBK build takes about half a second: few runs, one build
    // each; the smallest counts build as many lead bytes as the count.
    const Encoding encoding = gbkLeads(context.options.count);
    BuildOptions options;
    options.fonts = {zenHeiPath};
    options.encoding = &encoding;
    options.layout.width = options.layout.height = kCell;
    options.outputPath = QDir(context.scratchDir).filePath(QStringLiteral("gbk-24x24.bin"));

    const auto build = [&](int) { runBuild(options); };
    const auto floor = [&](int) { renderWithFreeType(encoding); };
    const Measurement microseconds = compareSlowCalls(context.options, 5, build, floor);
    return {microseconds.figure / 1000, microseconds.floor / 1000};
}
