// quorvane-font build: the command line of build.h's runBuild().

#include "commands/build.h"
#include "fontcli.h"
#include "fontcommands.h"

#include <QCoreApplication>

// Turns the arguments of build into a BuildOptions, passes it to runBuild() and prints the
// report's warnings and summary. The option groups are locals that serve twice: they add their
// options to the parser, then read the values back once the parse has succeeded. The encoding is
// read before the charset, because the charset is checked against it. A value refused on the way
// leaves as an exception, so runBuild() is not reached with a half-read command line.
int runBuildCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("build"), QCoreApplication::translate("quorvane-font", "Renders every code of an encoding into a raw font file: each record holds the glyph\n"
        "of its code's character, in monochrome, on the font's baseline, clipped to the cell;\n"
        "a narrower glyph of a raw font or a .hex sits at the left of the cell. Codes without a\n"
        "character, and characters no font has, stay blank."));
    line.add({{"f,font", "file", QT_TRANSLATE_NOOP("quorvane-font", "Font to render: TrueType, OpenType, a collection, BDF, PCF, PCF.gz, "
                                                   "FONTX2 (by code), a .hex, or a raw font file with its layout after a colon (hzk16.bin:16x16, "
                                                   "ascii.bin:8x16,record, oled.bin:16x16,column-bands,lsb,GB2312; its order "
                                                   "defaults to --encoding). Give it more than once: each character comes from "
                                                   "the first font that has it.")},
              {"u,unifont", "file", QT_TRANSLATE_NOOP("quorvane-font", "GNU Unifont glyphs (.hex; /dev/stdin reads a pipe) in place of --font; "
                                                      "glyphs sit at the top left of the cell.")},
              {"face", "index", QT_TRANSLATE_NOOP("quorvane-font", "Face of a font collection (.ttc), from 0."), "0"},
              {"native", nullptr, QT_TRANSLATE_NOOP("quorvane-font", "Find each code in the font's own code table (X11 bitmap fonts of GB2312, "
                                                     "JIS X 0208 or BIG5) rather than by its character.")}});
    // Record numbers are turned off here: build needs an encoding, since each record is filled
    // from the character of its code.
    const OrderOptions order(QString(), false);
    const LayoutOptions layout;
    const FormatOptions formats;
    const SubsetCliOptions subset;
    // Groups and single rows alternate because the order of adding is the order of --help; this
    // puts --output between the layout and the formats.
    line.addGroups({&order, &layout});
    line.add({{"o,output", "file", QT_TRANSLATE_NOOP("quorvane-font", "Font file to write (a regular file; replaced whole, or left as it was "
                                                       "when writing fails).")}});
    line.addGroups({&formats, &subset});
    line.add({{"manifest", nullptr, QT_TRANSLATE_NOOP("quorvane-font", "Also write OUTPUT.json: source font and SHA-256, FreeType version, "
                                                       "options and the output's SHA-256.")}});
    // False means that help was printed, which counts as success; a refused argument throws
    // instead. Required options are looked up further down, so --help works without them.
    if (!line.parse(arguments))
        return kExitOk;

    BuildOptions options;
    // Equal flags mean that both or neither were given: true == true and false == false are
    // refused, true == false passes.
    if (line.isSet(QStringLiteral("font")) == line.isSet(QStringLiteral("unifont")))
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "build: give one of --font and --unifont"));
    // values() returns the repeated --font options in command-line order, which is the order in
    // which the fonts are tried for a character.
    options.fonts = line.parser().values(QStringLiteral("font"));
    options.hexPath = line.value(QStringLiteral("unifont"));
    options.native = line.isSet(QStringLiteral("native"));
    // At this point just the glyph sources and --native are filled in; the fields set below still
    // hold their defaults.
    checkBuildOptions(options);
    // The dereference relies on the default "0" in the option's row, which supplies a number when
    // --face is absent.
    options.faceIndex = *line.integer(QStringLiteral("face"), 0, 65535);
    const CodeOrder codes = order.read(line);
    options.encoding = codes.encoding();
    options.charset = order.charset(line, codes);
    options.layout = layout.read(line);
    formats.read(line, &options.format, &options.formatValues);
    subset.read(line, &options.subset);
    options.outputPath = line.required(QStringLiteral("output"));
    options.manifest = line.isSet(QStringLiteral("manifest"));
    const BuildReport report = runBuild(options);
    return printWritten(report.warnings(options), report.summary(options));
}
