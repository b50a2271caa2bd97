#ifndef QUORVANE_FONTOUTPUT_H
#define QUORVANE_FONTOUTPUT_H

#include "exportfont.h"
#include "outputformat.h"
#include "recordlayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

struct Encoding;

// The formats build and convert write, one row of one table each: a name
// for --format, a line of help, and a writer that turns a font into the
// bytes of its files. Only the command's edge writes the files.

// A font ready to be written: its records, their layout, and what each
// record stands for.
struct FontToWrite
{
    QByteArray data;
    RecordLayout layout;
    const Encoding *encoding = nullptr;  // of the records' codes; nullptr: record numbers
    QByteArray charset;                  // iconv name that gives codes their characters
    QList<ExportGlyph> glyphs;           // one per record
    bool isSubset = false;               // records hold chosen codes: an index goes beside
    QString sourceName;                  // the source's name, for the font's own name
    int ascent = 0;                      // rows above the baseline
    QString description;                 // one line on where the font came from
};

struct OutputFile
{
    QString path;
    QByteArray bytes;
};

struct FormattedFont
{
    QString error;          // one line; then no file is to be written
    QStringList notes;      // lines for stderr: what the format could not carry as asked
    QList<OutputFile> files;  // the font first, then what goes beside it
    QString amount;         // "8178 records of 32 bytes", "BDF, 7445 glyphs"
    QString aside;          // where a subset's codes are, or empty
    RecordLayout layout;    // of the glyphs as the file stores them
};

// "(16x16 rows msb ink-1, GB2312 order)" or "(..., GB2312 subset, codes in
// ui.bin.index)" after the amount: how the summaries of build and convert
// describe what they wrote.
// "subset" or "order": what follows the encoding's name in descriptions.
QString orderWord(bool isSubset);

QString writtenDescription(const FormattedFont &font, const QString &orderName, bool isSubset);

struct FontFormat
{
    OutputFormat format;
    const char *name;
    const char *help;
    FormattedFont (*write)(const FontToWrite &font, const QString &outputPath, bool bdfNative);
};

std::span<const FontFormat> fontFormats();
const FontFormat &fontFormat(OutputFormat format);

// "binary, c, bdf or psf", for messages.
QString fontFormatNames();

// One line per format, "  bdf: ...", for --help.
QString fontFormatHelp();

// The font in `format`, its files not yet written.
FormattedFont formatFont(const FontToWrite &font, OutputFormat format, const QString &outputPath,
                         bool bdfNative = false);

// Checks every file's path, then writes them in order (safe writes); empty
// on success, else the one line saying why.
QString writeFormattedFont(const FormattedFont &font, const QStringList &inputs);

#endif
