#include "fontcommands.h"

#include <QtGlobal>

namespace {

constexpr FontCommand kCommands[] = {
    {"build", QT_TRANSLATE_NOOP("FontCommand", "Render every code of an encoding from a font into a raw font file"), runBuildCommand},
    {"show", QT_TRANSLATE_NOOP("FontCommand", "Print glyphs of a raw font in the terminal"), runShowCommand},
    {"sheet", QT_TRANSLATE_NOOP("FontCommand", "Draw glyphs of a raw font into a PNG sheet"), runSheetCommand},
    {"convert", QT_TRANSLATE_NOOP("FontCommand", "Rewrite a raw font in another layout, cell size, order or range"), runConvertCommand},
    {"probe", QT_TRANSLATE_NOOP("FontCommand", "Guess what an unknown raw font file is, and how to open or convert it"), runProbeCommand},
};

} // namespace

std::span<const FontCommand> fontCommands()
{
    return kCommands;
}
