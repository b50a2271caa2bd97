/*
 * Turns a font into the bytes of its output files through a table of formats, and writes them in a
 * separate step. formatFont() finds the format's row and calls its writer, which fills a
 * FormattedFont with files, notes and the parts of the summary. Binary and C keep the records'
 * layout, while BDF and PSF convert it. writeFormattedFont() then checks the paths and writes the
 * files, and writtenDescription() words the summary from the same FormattedFont. A failure travels
 * in its `error` field, and formatFont() then leaves no files in it.
 */
#include "fontoutput.h"

#include "bdf.h"
#include "charset.h"
#include "encodings.h"
#include "psf.h"
#include "safeoutput.h"
#include "subsetindex.h"

namespace {

QList<quint16> codesOf(const FontToWrite &font)
{
    // A record without a code gets 0 instead of being skipped, so that entry n stays the code of
    // record n.
    QList<quint16> codes;
    codes.reserve(font.glyphs.size());
    for (const ExportGlyph &glyph : font.glyphs)
        codes << glyph.code.value_or(0);
    return codes;
}

QString recordAmount(const FontToWrite &font)
{
    return QStringLiteral("%1 records of %2 bytes").arg(font.glyphs.size()).arg(font.layout.recordSize());
}

FormattedFont writeBinary(const FontToWrite &font, const QString &outputPath, bool)
{
    FormattedFont formatted;
    formatted.files << OutputFile{outputPath, font.data};
    formatted.amount = recordAmount(font);
    formatted.layout = font.layout;
    // The index is added after the font, as the files are written in list order.
    if (font.isSubset) {
        formatted.files << OutputFile{indexPath(outputPath), indexBytes(codesOf(font))};
        formatted.aside = QStringLiteral("codes in %1").arg(indexPath(outputPath));
    }
    return formatted;
}

FormattedFont writeC(const FontToWrite &font, const QString &outputPath, bool)
{
    CodeConverter converter(font.charset);
    QByteArray text;
    if (font.isSubset) {
        text = subsetAsCArray(font.data, font.layout, codesOf(font), converter, outputPath, font.description);
    } else {
        // value() gives an empty glyph, hence no code, for a record past the end of the list,
        // where at() would be out of range.
        text = cCommentLine(font.description)
               + cGlyphArray(font.data, font.layout.recordSize(), cIdentifier(outputPath),
                             [&](qint32 record) { return font.glyphs.value(record).code; }, converter);
    }
    const QString aside = font.isSubset
        ? QStringLiteral("codes in %1_codes[]").arg(QString::fromLatin1(cIdentifier(outputPath))) : QString();
    // The values follow the order in which FormattedFont declares its fields: the first two are an
    // empty error and no notes.
    return FormattedFont{{}, {}, {OutputFile{outputPath, text}}, recordAmount(font), aside, font.layout};
}

ExportFont exportOf(const FontToWrite &font)
{
    return makeExportFont(font.sourceName, font.data, font.layout, font.ascent, font.encoding, font.glyphs);
}

// A font in another program's format: its file, and the note when its
// records had to be converted to rows, msb first, ink 1.
FormattedFont convertedFont(const QString &error, const FontToWrite &font, const QString &formatName,
                            const OutputFile &file)
{
    // The layout reported is the file's, not the source's, since the summary describes what is
    // written. `amount` is left to the caller, which has the glyph counts.
    FormattedFont formatted;
    formatted.error = error;
    formatted.files << file;
    formatted.layout = exportLayout(font.layout.width, font.layout.height);
    const QString note = exportLayoutNote(font.layout, formatName);
    if (!note.isEmpty())
        formatted.notes << note;
    return formatted;
}

FormattedFont writeBdfFormat(const FontToWrite &font, const QString &outputPath, bool bdfNative)
{
    const BdfFont bdf = writeBdf(exportOf(font), bdfNative);
    FormattedFont formatted = convertedFont(bdf.error, font, QStringLiteral("BDF"), {outputPath, bdf.text});
    // The registry can be read only when there is an encoding, which is null for records by
    // number; the Unicode wording covers that case.
    formatted.amount = QStringLiteral("BDF, %1 glyphs under %2").arg(bdf.glyphs)
        .arg(bdfNative && font.encoding ? QStringLiteral("%1 codes").arg(QLatin1StringView(font.encoding->x11.registry))
                                        : QStringLiteral("Unicode code points"));
    if (bdf.leftOut > 0)
        formatted.notes << QStringLiteral("%1 record(s) with dots have no %2 to go under in BDF; left out")
                               .arg(bdf.leftOut)
                               .arg(bdfNative ? QStringLiteral("code") : QStringLiteral("Unicode character"));
    return formatted;
}

FormattedFont writePsfFormat(const FontToWrite &font, const QString &outputPath, bool)
{
    const PsfFont psf = writePsf(exportOf(font));
    FormattedFont formatted = convertedFont(psf.error, font, QStringLiteral("PSF"), {outputPath, psf.bytes});
    formatted.amount = QStringLiteral("PSF 2, %1 glyphs, %2 in its Unicode table").arg(font.glyphs.size()).arg(psf.mapped);
    if (!psf.warning.isEmpty())
        formatted.notes << psf.warning;
    return formatted;
}

// The order of rows is the order of the names and help lines shown. A new OutputFormat value needs
// a row here, because fontFormat() treats a failed lookup as unreachable.
constexpr FontFormat kFormats[] = {
    {OutputFormat::Binary, "binary", "the records as they are (the default); a subset gets OUTPUT.index, "
                                     "its codes, 2 bytes each, little-endian", writeBinary},
    {OutputFormat::CArray, "c", "a C array, one commented line per record; a subset also gets "
                                "NAME_codes[], its codes in the same order", writeC},
    {OutputFormat::Bdf, "bdf", "BDF 2.1 for X11, FontForge, u8g2: each character under its code "
                               "point, or its own code with --bdf-native", writeBdfFormat},
    {OutputFormat::Psf, "psf", "PSF 2 for the Linux console, with a Unicode table; cells 8, 9, 12 "
                               "or 16 wide", writePsfFormat},
};

} // namespace

std::span<const FontFormat> fontFormats()
{
    return kFormats;
}

const FontFormat &fontFormat(OutputFormat format)
{
    for (const FontFormat &row : kFormats) {
        if (row.format == format)
            return row;
    }
    Q_UNREACHABLE();
}

QString fontFormatNames()
{
    QStringList names;
    for (const FontFormat &row : kFormats)
        names << QString::fromLatin1(row.name);
    // Taken off so that "or" can stand before it. The table must have a row, as takeLast() needs
    // an entry.
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QString fontFormatHelp()
{
    QString help;
    for (const FontFormat &row : kFormats)
        help += QStringLiteral("%1: %2\n").arg(QString::fromLatin1(row.name), QString::fromLatin1(row.help));
    return help;
}

FormattedFont formatFont(const FontToWrite &font, OutputFormat format, const QString &outputPath, bool bdfNative)
{
    FormattedFont formatted = fontFormat(format).write(font, outputPath, bdfNative);
    // convertedFont() adds its file even when there is an error, so the files are dropped here,
    // for every writer alike.
    if (!formatted.error.isEmpty())
        formatted.files.clear();
    return formatted;
}

QString writeFormattedFont(const FormattedFont &font, const QStringList &inputs)
{
    if (!font.error.isEmpty())
        return font.error;
    // Every path is checked before the first write, so that a refused index path does not leave
    // the font written without its index.
    for (const OutputFile &file : font.files) {
        const QString refused = checkOutputPath(file.path, inputs);
        if (!refused.isEmpty())
            return refused;
    }
    // Each file written joins the inputs in the list handed to the next write. A failed write ends
    // the loop, and the files written before it stay.
    QStringList written = inputs;
    for (const OutputFile &file : font.files) {
        const QString error = writeOutputFile(file.path, file.bytes, written);
        if (!error.isEmpty())
            return error;
        written << file.path;
    }
    return {};
}

QString orderWord(bool isSubset)
{
    return isSubset ? QStringLiteral("subset") : QStringLiteral("order");
}

QString writtenDescription(const FormattedFont &font, const QString &orderName, bool isSubset)
{
    // One arg() call takes all four strings, so a percent sign inside a name is not read as a
    // place marker. The bracket stays open until `aside` has been added.
    QString text = QStringLiteral("%1 (%2, %3 %4").arg(font.amount, layoutDescription(font.layout), orderName,
                                                       orderWord(isSubset));
    if (!font.aside.isEmpty())
        text += QStringLiteral(", ") + font.aside;
    return text + QLatin1Char(')');
}
