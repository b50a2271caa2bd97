/*
 * Holds the table that ties each subcommand's name to its summary and its function. The program's
 * main file walks it twice over: to list the commands in the help, and to find the row whose name
 * equals the first argument and call its function.
 */
#include "fontcommands.h"

#include <QtGlobal>

namespace {

// Rows appear in the help in this order. The context "FontCommand" must match the one used when
// the summaries are translated for display.
constexpr FontCommand kCommands[] = {
    {"build", QT_TRANSLATE_NOOP("FontCommand", "Render every code of an encoding from a font into a raw font file"), runBuildCommand},
    {"show", QT_TRANSLATE_NOOP("FontCommand", "Print glyphs of a raw font in the terminal"), runShowCommand},
    {"sheet", QT_TRANSLATE_NOOP("FontCommand", "Draw glyphs of a raw font into a PNG sheet"), runSheetCommand},
    {"convert", QT_TRANSLATE_NOOP("FontCommand", "Rewrite a raw font in another layout, cell size, order or range"), runConvertCommand},
    {"patch", QT_TRANSLATE_NOOP("FontCommand", "Replace glyphs of a raw font from another font, a .hex line or a PNG"), runPatchCommand},
    {"where", QT_TRANSLATE_NOOP("FontCommand", "Tell a character's codes, zone and record in each encoding, or what a record holds"), runWhereCommand},
    {"diff", QT_TRANSLATE_NOOP("FontCommand", "Compare two raw fonts glyph by glyph, each in its own layout"), runDiffCommand},
    {"probe", QT_TRANSLATE_NOOP("FontCommand", "Guess what an unknown raw font file is, and how to open or convert it"), runProbeCommand},
};

} // namespace

// The span points into a constant with static lifetime, so callers may keep it.
std::span<const FontCommand> fontCommands()
{
    return kCommands;
}
