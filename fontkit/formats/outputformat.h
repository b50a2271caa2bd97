#ifndef QUORVANE_OUTPUTFORMAT_H
#define QUORVANE_OUTPUTFORMAT_H

#include "model/codeorder.h"
#include "model/recordlayout.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <span>
#include <optional>

class CodeConverter;

// How a raw font is written. Each format is one file (formats/*format.cpp)
// that defines its row: its name, what it can carry, its own options and
// its writer; the table in outputformat.cpp lists the rows, and everything
// that names the formats (--help, the completion, the man page) is made
// from that table.

// What the user gave the chosen format's own options, by the option's
// long name; a switch that is given has an empty value.
using FormatValues = QMap<QString, QString>;

// The raw font file that a format holding no glyphs reads them from on
// the device (lvgl-external): its name, the bytes before its first record,
// and which of its records each record of the font is.
struct RawFontFile
{
    QString path;
    qint64 headerBytes = 0;
    // The file's record of the font's record `record`, -1 for none; empty:
    // the same number.
    std::function<qint64(qint32 record)> recordOf;

    qint64 fileRecordOf(qint32 record) const { return recordOf ? recordOf(record) : record; }
};

// What a writer knows of the font it writes.
struct FontDescription
{
    const RecordLayout &layout;
    const CodeOrder &order;
    CodeConverter &converter;  // the codes' characters, for comments
    QString about;             // "unifont.hex, SJIS order, 16x16 rows msb ink-1"
    QString outputPath;        // the file written, for names made from it
    qint32 records = 0;        // how many records will be written
    const QList<quint16> *subsetCodes = nullptr;  // a subset's codes, one per record; else the order's
    QString family;            // the source's name, for a font's own name (BDF)
    int ascent = 0;            // rows above the baseline
    FormatValues formatValues;  // the format's own options as given
    QByteArray byteCharset;    // records by number: record n is byte n of this one-byte set (PSF)
    RawFontFile rawFont;       // where the records are, for a format that reads them there

    // The code of a record: the subset's, or the order's.
    std::optional<quint16> codeOf(qint32 record) const
    {
        return subsetCodes ? std::optional<quint16>(subsetCodes->value(record)) : order.codeAt(record);
    }
};

// Turns records, given in order, into the bytes of the output: what goes
// before them, each record, and what goes after them. A writer holds no
// record, so that any output is written as it is made. What record()
// returns is written before the next record is given: it may lend the
// record's own bytes or a buffer the writer reuses
// (QByteArray::fromRawData), so that no record costs an allocation; what
// end() returns is written before the writer goes, and may be lent too.
class RecordWriter
{
public:
    virtual ~RecordWriter() = default;
    virtual QByteArray begin() { return {}; }
    virtual QByteArray record(qint32 index, QByteArrayView bytes) = 0;
    // The same for a glyph `width` dots wide at the left of its cell: a
    // format that stores each glyph's width keeps it, the others the cell.
    virtual QByteArray glyph(qint32 index, QByteArrayView bytes, int width)
    {
        Q_UNUSED(width);
        return record(index, bytes);
    }
    // A run of records of `size` bytes each, numbered from `first`, each
    // glyph `width` dots wide, with what they give handed to `out` as it
    // comes. By default each in turn through glyph(); a writer that holds
    // its records takes the run in one call.
    virtual void records(qint32 first, QByteArrayView run, qsizetype size, int width,
                         const std::function<void(QByteArrayView)> &out);
    virtual QByteArray end() { return {}; }
    // After end(): lines on what the format could not carry as asked.
    virtual QStringList notes() const { return {}; }
    // After end(): what was written, when not records of the layout's size
    // ("BDF, 7445 glyphs under Unicode code points").
    virtual QString amount() const { return {}; }
    // Where a subset's codes went inside the output, when they did
    // ("gb_codes[]"); empty when they are not in it.
    virtual QString codesInside() const { return {}; }
};

// An option that only one format takes ("--name" of a C array): every
// command that writes fonts offers it, and refuses it with another format.
struct FormatOption
{
    const char *name;       // its long name, without the dashes
    const char *valueName;  // nullptr: a switch
    const char *help;       // marked QT_TRANSLATE_NOOP("quorvane-font", ...)
    // Why a value is refused, one line; empty when it is taken. nullptr:
    // any value is.
    QString (*refusal)(const QString &value) = nullptr;
};

// Where a subset's codes go, for the firmware to find a character's record.
enum class SubsetCodes {
    IndexFile,  // beside the output, in OUTPUT.index
    Inside,     // in the output itself (a C array of them, a glyph's name)
};

struct OutputFormat
{
    const char *name;       // on the command line and in a manifest
    const char *extension;  // what its files are called: "bin", "bdf"
    const char *help;       // what it writes, marked QT_TRANSLATE_NOOP("quorvane-font", ...)
    // Whether records keep the layout asked for (scan, bit order, ink);
    // otherwise they are stored as rows, msb first, ink 1, and converted.
    bool keepsLayout;
    std::span<const int> widths;  // the only cell widths it takes; empty: any
    SubsetCodes subsetCodes;
    std::span<const FormatOption> options;
    // A ToolError when the font cannot be written in the format at all (a
    // cell it does not take, nothing it can name).
    std::unique_ptr<RecordWriter> (*writer)(const FontDescription &font);
    // Whether the output holds no glyph but has the device read each from
    // a raw font file: convert's input as it is, or the raw font that
    // build writes beside the output (rawFontPathBeside()).
    bool readsRawFont = false;
};

// The formats in the order --help lists them, the default first.
std::span<const OutputFormat *const> outputFormats();
const OutputFormat &binaryFormat();
// The format of a name, ignoring case; nullptr for none.
const OutputFormat *findOutputFormat(QStringView name);
// "binary: ...; c: ...": the --format option's help, each format's line
// with what the row says of the cells it takes.
QString outputFormatHelp();
// One line a format for `quorvane-font --help`: name, extension, help and
// what it stores.
QString outputFormatOverview();
// The names of the formats, "binary, c or psf", for a message about an
// unknown one.
QString outputFormatNames();
// "With --format c: name of the C array ...": an option's help, naming the
// format that takes it.
QString formatOptionHelp(const OutputFormat &format, const FormatOption &option);

#endif
