// quorvane-font probe FILE: what an unknown raw font file is, ranked
// guesses and what to do with the best; the work is in fontkit/probe/.

#include "fontcli.h"
#include "fontcommands.h"
#include "probe/probe.h"
#include "commands/fontxprobe.h"
#include "sources/fontxfont.h"
#include "probe/psfprobe.h"
#include "sources/psfheader.h"

#include <QCoreApplication>
#include <QJsonDocument>

// Identifies a font file by trying the certain answers before the guess. A FONTX2 header is
// reported and ends the command; a PSF header comes next, with a probe of what follows it; any
// other file goes to probeFont(). The last two share one opened input and may compare it with a
// reference font, which is loaded on demand since that is not needed on each path. Each path
// prints its own result, as JSON or as text, and returns kExitOk.
int runProbeCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("probe"),
                     QCoreApplication::translate("quorvane-font", "Guess what a raw font file is, from its content: cell size and record "
                                    "size, scan, bit order and ink, code order, first and last code and "
                                    "record count, header and trailer, records past the code table's end and "
                                    "zones it leaves out; ranked with a confidence, and the viewer's command "
                                    "line that opens it (after the convert command when its layout is not the "
                                    "viewer's). Records are compared with the same characters drawn from a "
                                    "font on this machine. The file is only read, by sampling. A FONTX2 font is "
                                    "not guessed at: what its header says is reported, with the commands that "
                                    "open it; so is a PSF console font, and any font after it is probed on its own."));
    line.add({{"json", nullptr, QT_TRANSLATE_NOOP("quorvane-font", "Print the result as JSON.")},
              {"reference", "font", QT_TRANSLATE_NOOP("quorvane-font", "Font to compare with (TrueType, OpenType, BDF, "
                                                        "PCF), in place of the first of WenQuanYi Zen Hei, "
                                                        "AR PL UMing and GNU Unifont found.")},
              {"no-reference", nullptr, QT_TRANSLATE_NOOP("quorvane-font", "Compare with no font: judge by the look of the "
                                                           "dots alone.")}});
    line.parser().addPositionalArgument(QStringLiteral("FILE"), QCoreApplication::translate("quorvane-font", "The raw font file."));
    QStringList files;
    if (!line.parse(arguments, &files))
        return kExitOk;
    if (files.size() != 1)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "probe: give one FILE (see quorvane-font probe --help)"));
    // Checked before any file is opened, and relied on by referenceGlyphs below, which looks at
    // --reference first and would otherwise ignore --no-reference.
    line.refuseBoth(QStringLiteral("reference"), QStringLiteral("no-reference"),
                    QCoreApplication::translate("quorvane-font", "probe: --reference and --no-reference exclude each other"));

    // A FONTX2 font says what it is: its header is reported, not guessed at.
    if (const std::optional<FontxHeader> fontx = readFontxHeader(files.front())) {
        // toJson() yields UTF-8 bytes while printOut() takes a QString, hence the conversion; the
        // other two reports do the same.
        printOut(line.isSet(QStringLiteral("json")) ? QString::fromUtf8(QJsonDocument(fontxProbeJson(*fontx, files.front())).toJson())
                                                    : fontxProbeText(*fontx, files.front()));
        return kExitOk;
    }
    // A lambda, so that the reference font is opened when a path asks for it: a FONTX2 file has
    // returned by then, and a PSF font with nothing worth probing after it skips the call.
    const auto referenceGlyphs = [&line]() -> std::optional<ReferenceGlyphs> {
        std::optional<ReferenceFont> font;
        if (line.isSet(QStringLiteral("reference")))
            font = openReferenceFont(line.value(QStringLiteral("reference")));
        else if (!line.isSet(QStringLiteral("no-reference")))
            font = findReferenceFont();
        // Reached with no font after --no-reference, and also when the search finds none; the
        // second case is no error, the probe then runs without a comparison.
        if (!font)
            return std::nullopt;
        // Builds the glyphs inside the optional from the moved font, so that no ReferenceGlyphs
        // has to be copied or moved on the way out.
        return std::optional<ReferenceGlyphs>(std::in_place, std::move(*font));
    };
    // Opened after the FONTX2 check, which needs just the path, and owned here until the command
    // returns, as both probes below borrow it by reference.
    const std::unique_ptr<ProbeInput> input = openProbeInput(files.front());
    // So does a PSF font; what follows it is probed against the references.
    if (const std::optional<PsfHeader> psf = readPsfHeader(files.front())) {
        // With nothing worth probing behind the PSF font, this stays empty without a search for a
        // reference font.
        std::optional<ReferenceGlyphs> glyphs = psfRestWorthProbing(*psf) ? referenceGlyphs() : std::nullopt;
        // The probe takes a plain pointer, null for no reference. It points into the local
        // optional, which therefore has to outlive the call.
        const PsfProbe probe = probePsf(*psf, *input, glyphs ? &*glyphs : nullptr);
        printOut(line.isSet(QStringLiteral("json")) ? QString::fromUtf8(QJsonDocument(psfProbeJson(probe, files.front())).toJson())
                                                    : psfProbeText(probe, files.front()));
        return kExitOk;
    }
    // No header has identified the file, so the reference is fetched whenever the options allow it
    // and a font is found.
    std::optional<ReferenceGlyphs> glyphs = referenceGlyphs();
    // The result is a ranked guess, not a verdict: the command ends with kExitOk whatever the
    // confidence, so a script has to read the report itself.
    const ProbeResult result = probeFont(*input, glyphs ? &*glyphs : nullptr);
    printOut(line.isSet(QStringLiteral("json")) ? QString::fromUtf8(QJsonDocument(probeReportJson(result, files.front())).toJson())
                                                : probeReportText(result, files.front()));
    return kExitOk;
}
