#include "fontcommands.h"

namespace {

constexpr FontCommand kCommands[] = {
    {"build", "Render every code of an encoding from a font into a raw font file", runBuildCommand},
    {"show", "Print glyphs of a raw font in the terminal", runShowCommand},
    {"sheet", "Draw glyphs of a raw font into a PNG sheet", runSheetCommand},
    {"convert", "Rewrite a raw font in another layout, cell size, order or range", runConvertCommand},
    {"probe", "Guess what an unknown raw font file is, and how to open or convert it", runProbeCommand},
};

} // namespace

std::span<const FontCommand> fontCommands()
{
    return kCommands;
}
