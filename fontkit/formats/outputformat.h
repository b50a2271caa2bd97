#ifndef QUORVANE_OUTPUTFORMAT_H
#define QUORVANE_OUTPUTFORMAT_H

#include "model/codeorder.h"
#include "model/recordlayout.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

class CodeConverter;

// How a raw font is written: its bytes as they are, or a C array of them
// for a firmware's source tree. A format is one file (formats/*format.cpp)
// that defines its row (name, help text, writer), and one line of the
// table in outputformat.cpp.

// What a writer knows of the font it writes.
struct FontDescription
{
    const RecordLayout &layout;
    const CodeOrder &order;
    CodeConverter &converter;  // the codes' characters, for comments
    QString about;             // "unifont.hex, SJIS order, 16x16 rows msb ink-1"
    QByteArray name;           // a C identifier for the font
    qint32 records = 0;        // how many records will be written
    const QList<quint16> *subsetCodes = nullptr;  // a subset's codes, one per record; else the order's
    QString family;            // the source's name, for a font's own name (BDF)
    int ascent = 0;            // rows above the baseline
    bool bdfNative = false;    // BDF glyphs under the encoding's own codes
    QByteArray byteCharset;    // records by number: record n is byte n of this one-byte set (PSF)

    // The code of a record: the subset's, or the order's.
    std::optional<quint16> codeOf(qint32 record) const
    {
        return subsetCodes ? std::optional<quint16>(subsetCodes->value(record)) : order.codeAt(record);
    }
};

// Turns records, given in order, into the bytes of the output: what goes
// before them, each record, and what goes after them. A writer holds no
// record, so that any output is written as it is made.
class RecordWriter
{
public:
    virtual ~RecordWriter() = default;
    virtual QByteArray begin() { return {}; }
    virtual QByteArray record(qint32 index, QByteArrayView bytes) = 0;
    virtual QByteArray end() { return {}; }
    // After end(): lines on what the format could not carry as asked.
    virtual QStringList notes() const { return {}; }
    // After end(): what was written, when not records of the layout's size
    // ("BDF, 7445 glyphs under Unicode code points").
    virtual QString amount() const { return {}; }
};

struct OutputFormat
{
    const char *name;  // on the command line and in a manifest: "binary", "c"
    const char *help;  // what it writes, for --help (translated there)
    // A ToolError when the font cannot be written in the format at all (a
    // cell it does not take, nothing it can name).
    std::unique_ptr<RecordWriter> (*writer)(const FontDescription &font);
};

const OutputFormat &binaryFormat();
// The format of a name, ignoring case; nullptr for none.
const OutputFormat *findOutputFormat(QStringView name);
// "binary (the default) or c: ...": the --format option's help.
QString outputFormatHelp();
// "binary or c", for a message about an unknown one.
QString outputFormatNames();

// A C identifier made from a file name: "gb2312-16x16.c" gives
// "gb2312_16x16"; a name that is a C keyword, or has nothing to keep, gets
// a "font" of its own ("int.c" gives "font_int", "汉字.c" "font").
QByteArray cIdentifier(const QString &fileName);
// Whether `name` may name the array: a C identifier that is no keyword
// (and none reserved to the compiler).
bool isCIdentifier(QStringView name);

#endif
