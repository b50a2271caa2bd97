/*
 * Builds the report on a PSF font from its parsed header, as text or JSON, and looks for further
 * fonts in the bytes behind it. Control starts in probePsf, which probes those bytes as an input
 * of their own and moves the readings to whole-file offsets. The PsfProbe it returns then goes to
 * psfProbeText or psfProbeJson, which only format it. Both take their shell commands, and the
 * choice of which readings count as fonts, from the same helpers, so the two reports agree.
 */
#include "probe/psfprobe.h"

#include "model/shellwords.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>

#include <vector>

namespace {

// A file beside `path` named for what it holds: "font-glyphs.bin".
QString besidePath(const QString &path, const QString &suffix)
{
    // Only the last suffix is dropped: "fonts/a.b.psf" with "-glyphs.bin" gives
    // "fonts/a.b-glyphs.bin". A bare file name has the path ".", which is left out so that the
    // command shows no "./".
    const QFileInfo info(path);
    const QString name = info.completeBaseName() + suffix;
    return info.path() == QLatin1String(".") ? name : info.path() + QLatin1Char('/') + name;
}

// The glyphs cut out of the file as a raw font, in the font's order: its
// rows are the viewer's already, so only the header and the table go.
QString convertCommand(const PsfHeader &header, const QString &path)
{
    // The join puts plain spaces between the words and quotes nothing, so both paths go through
    // fileArgument first. The count ends the cut at the last glyph, which also keeps out whatever
    // follows the table.
    return QStringList{QStringLiteral("quorvane-font convert -i"), fileArgument(path),
                       QStringLiteral("--skip"), QString::number(header.headerSize),
                       QStringLiteral("--width"), QString::number(header.width),
                       QStringLiteral("--height"), QString::number(header.height),
                       QStringLiteral("--count"), QString::number(header.glyphCount),
                       QStringLiteral("-o"), fileArgument(besidePath(path, QStringLiteral("-glyphs.bin")))}
        .join(QLatin1Char(' '));
}

// The viewer on that raw font, at the glyph of the letter A when the
// table says which it is.
QString viewerCommand(const PsfHeader &header, const QString &path)
{
    // The file name must be the one convertCommand writes, since this command opens its output.
    // Without a known letter A the viewer opens at record 0.
    return QStringList{QStringLiteral("quorvane --width"), QString::number(header.width),
                       QStringLiteral("--height"), QString::number(header.height),
                       QStringLiteral("--record"), QString::number(header.letterGlyph.value_or(0)),
                       fileArgument(besidePath(path, QStringLiteral("-glyphs.bin")))}
        .join(QLatin1Char(' '));
}

// The commands that probe the bytes after the font on their own.
QStringList cutCommands(const PsfHeader &header, const QString &path)
{
    // The first command writes the file the second one reads, so their order matters. With the
    // font's end at offset 4096, tail gets +4097 and its output starts with the byte at offset
    // 4096.
    const QString rest = fileArgument(besidePath(path, QStringLiteral("-rest.bin")));
    // tail counts bytes from 1.
    return {QStringLiteral("tail -c +%1 %2 > %3").arg(header.end + 1).arg(fileArgument(path), rest),
            QStringLiteral("quorvane-font probe %1").arg(rest)};
}

// A reading of the bytes after the font, placed in the whole file.
void placeAfter(ProbeGuess &guess, qint64 offset)
{
    // The probe counted from the first byte after the font: a header of 16 bytes there, with the
    // font's end at 5000, becomes 5016. Apply this once to each guess, as a second call would add
    // the offset again.
    guess.headerBytes += offset;
}

// The fonts read with confidence in the bytes after the font: its
// sections, or the one font they are; none.
std::vector<ProbeGuess> fontsAfter(const ProbeResult &result)
{
    // Sections take precedence: when there are some, neither the confidence flag nor the list of
    // guesses is looked at.
    if (!result.sections.empty())
        return result.sections;
    // front() needs a guess to be there, so this relies on a confident result having at least one.
    if (result.confident)
        return {result.guesses.front()};
    // Both reports take the empty list as their cue to offer the cut commands instead.
    return {};
}

QString tableText(const PsfHeader &header)
{
    if (!header.hasUnicodeTable)
        return QCoreApplication::translate("quorvane-font", "with no Unicode table");
    // The end is the offset just past the table, so its last byte is one less: an end of 5000
    // reads "to byte 4999".
    return QCoreApplication::translate("quorvane-font", "with a Unicode table that maps %1 of them, to byte %2")
        .arg(header.mappedGlyphs).arg(header.end - 1);
}

QString restText(const PsfProbe &probe, const QString &path)
{
    const PsfHeader &header = probe.header;
    const qint64 rest = header.restSize();
    // The empty string lets psfProbeText append the result without a check of its own.
    if (rest == 0)
        return QString();
    // probePsf leaves the result unset only below kPsfRestWorthProbing, so the count here is small
    // and the cast to int loses nothing.
    if (!probe.rest)
        return QCoreApplication::translate("quorvane-font", "%n byte(s) follow the font's end: too few to hold a font's records.\n", nullptr, int(rest));
    const ProbeResult &result = *probe.rest;
    if (const std::vector<ProbeGuess> fonts = fontsAfter(result); !fonts.empty()) {
        QString text = QCoreApplication::translate("quorvane-font", "After the font's end, read as a font of its own (compared with %1):\n")
                           .arg(result.referenceName.isEmpty() ? QCoreApplication::translate("quorvane-font", "no reference font") : result.referenceName);
        // The fonts already carry whole-file offsets from probePsf, so they are reported against
        // the original path, not a cut-off file.
        for (const ProbeGuess &font : fonts)
            text += probeSectionText(font, path);
        return text;
    }
    QString text = QCoreApplication::translate("quorvane-font", "Bytes %1-%2 follow the font's end: no confident guess of what they are. "
                                               "To cut them off and probe them on their own:\n")
                       .arg(header.end).arg(header.fileSize - 1);
    for (const QString &command : cutCommands(header, path))
        text += QStringLiteral("  %1\n").arg(command);
    return text;
}

QJsonObject restJson(const PsfProbe &probe, const QString &path)
{
    const PsfHeader &header = probe.header;
    QJsonObject json{{QStringLiteral("offset"), header.end}, {QStringLiteral("length"), header.restSize()}};
    // This verdict comes without a "sections" key, while a probed rest has one even if it is
    // empty.
    if (!probe.rest) {
        json.insert(QStringLiteral("verdict"), QStringLiteral("too few bytes"));
        return json;
    }
    QJsonArray sections;
    for (const ProbeGuess &font : fontsAfter(*probe.rest))
        sections.append(probeSectionJson(font, path));
    json.insert(QStringLiteral("verdict"), sections.isEmpty() ? QStringLiteral("no confident guess") : QStringLiteral("fonts"));
    json.insert(QStringLiteral("sections"), sections);
    if (sections.isEmpty())
        json.insert(QStringLiteral("cut"), QJsonArray::fromStringList(cutCommands(header, path)));
    return json;
}

} // namespace

bool psfRestWorthProbing(const PsfHeader &header)
{
    // The limit itself counts: 64 bytes are probed, 63 are not.
    return header.restSize() >= kPsfRestWorthProbing;
}

PsfProbe probePsf(const PsfHeader &header, const ProbeInput &whole, ReferenceGlyphs *reference)
{
    PsfProbe probe{header, std::nullopt};
    // The unset result is what the reports later read as too few bytes, or as none at all.
    if (!psfRestWorthProbing(header))
        return probe;
    const std::unique_ptr<ProbeInput> rest = rangeInput(whole, header.end, header.restSize());
    ProbeResult result = probeFont(*rest, reference);
    // Guesses and sections are separate lists with their own copies, so both have to be moved.
    for (ProbeGuess &guess : result.guesses)
        placeAfter(guess, header.end);
    for (ProbeGuess &section : result.sections)
        placeAfter(section, header.end);
    probe.rest = std::move(result);
    return probe;
}

QString psfProbeText(const PsfProbe &probe, const QString &path)
{
    const PsfHeader &header = probe.header;
    QString text = QCoreApplication::translate("quorvane-font", "%1: PSF %2 console font, %3 glyphs of %4x%5, rows msb ink-1, "
                                               "%6 bytes a glyph from byte %7, %8, as its header says\n")
                       .arg(path)
                       .arg(header.version)
                       .arg(header.glyphCount)
                       .arg(header.width)
                       .arg(header.height)
                       .arg(header.glyphSize)
                       .arg(header.headerSize)
                       .arg(tableText(header));
    text += header.hasUnicodeTable
        ? QCoreApplication::translate("quorvane-font", "Its glyphs are in the font's own order, not an encoding's: its Unicode table says "
                                      "which character each draws. To take them out as a raw font in that order, then open it:\n")
        : QCoreApplication::translate("quorvane-font", "Its glyphs are in the font's own order, not an encoding's, and no table says which "
                                      "character each draws. To take them out as a raw font in that order, then open it:\n");
    // Both commands are filled in by one arg() call, so a "%2" within the path in the first is not
    // taken for a place marker.
    text += QStringLiteral("  %1\n  %2\n").arg(convertCommand(header, path), viewerCommand(header, path));
    return text + restText(probe, path);
}

QJsonObject psfProbeJson(const PsfProbe &probe, const QString &path)
{
    const PsfHeader &header = probe.header;
    QJsonObject json{
        {QStringLiteral("file"), path},
        {QStringLiteral("format"), QStringLiteral("PSF")},
        {QStringLiteral("version"), header.version},
        {QStringLiteral("glyphs"), header.glyphCount},
        {QStringLiteral("width"), header.width},
        {QStringLiteral("height"), header.height},
        {QStringLiteral("glyphSize"), header.glyphSize},
        {QStringLiteral("headerSize"), header.headerSize},
        {QStringLiteral("order"), QStringLiteral("font")},
        {QStringLiteral("unicodeTable"), header.hasUnicodeTable},
        {QStringLiteral("mappedGlyphs"), header.mappedGlyphs},
        {QStringLiteral("end"), header.end},
        {QStringLiteral("open"), QJsonObject{{QStringLiteral("convert"), convertCommand(header, path)},
                                             {QStringLiteral("viewer"), viewerCommand(header, path)}}},
    };
    // With nothing after the font the key is absent, which sets that case apart from a few bytes
    // left unprobed.
    if (header.restSize() > 0)
        json.insert(QStringLiteral("after"), restJson(probe, path));
    return json;
}
