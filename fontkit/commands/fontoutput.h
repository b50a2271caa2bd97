#ifndef QUORVANE_FONTOUTPUT_H
#define QUORVANE_FONTOUTPUT_H

#include "commands/safeoutput.h"
#include "formats/outputformat.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

// The one way out of every command that writes a font (build, convert,
// patch): the font in its format, a subset's index beside a binary font,
// and the manifest when asked. All are started before any work, so that a refused
// output costs nothing; none may be a file the command reads, nor the
// font another of them; they replace their old files together at the end.

// Each record of a font, handed on as it is made, with its glyph's own
// width (no more than the cell's: RecordMaker::width()), which a format
// that stores each glyph's width keeps.
// Records that lie together, `size` bytes each, may be handed on as one
// run: a writer that holds its records takes them in one call.
class RecordSink
{
public:
    using One = std::function<void(qint32 record, QByteArrayView bytes, int width)>;
    using Run = std::function<void(qint32 first, QByteArrayView run, qsizetype size, int width)>;

    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, RecordSink> && std::is_invocable_v<F, qint32, QByteArrayView, int>)
    RecordSink(F &&one) : m_one(std::forward<F>(one))
    {
    }
    RecordSink(One one, Run run) : m_one(std::move(one)), m_run(std::move(run)) {}

    void operator()(qint32 record, QByteArrayView bytes, int width) const { m_one(record, bytes, width); }
    // Records `first` on, the run's bytes `size` a record.
    void run(qint32 first, QByteArrayView run, qsizetype size, int width) const
    {
        if (m_run) {
            m_run(first, run, size, width);
            return;
        }
        for (qsizetype at = 0; at < run.size(); at += size)
            m_one(qint32(first + at / size), run.sliced(at, size), width);
    }

private:
    One m_one;
    Run m_run;
};

struct FontOutputOptions
{
    QString path;
    QStringList inputs;  // every file the command reads
    const OutputFormat *format = nullptr;
    bool subset = false;    // a subset: its codes go to the index (binary) or the format's own table
    bool manifest = false;  // also <path>.json
    bool rawFontBeside = false;  // also the records as they are, in rawFontPathBeside(path)
};

// Where build puts the raw font that a format reading one on the device
// (lvgl-external) reads: beside the output, named as it is but ending in
// .bin ("ui.c" gives "ui.bin", "ui.bin" "ui.bin.bin").
QString rawFontPathBeside(const QString &outputPath);

// What writing the records said, for the summary and the warnings.
struct WrittenFont
{
    QStringList notes;  // what the format could not carry as asked
    QString written;    // "8178 records of 32 bytes (16x16 rows msb ink-1, GB2312 order)"
};

class FontOutput
{
public:
    explicit FontOutput(const FontOutputOptions &options);

    // Checks and starts every output; a ToolError, saying why, when one
    // is refused or cannot be started.
    void open();
    // Streams the font: `makeRecords` hands each record, in order, to the
    // sink it is given, which writes it through the format's writer.
    WrittenFont write(const FontDescription &description, const QString &orderName,
                      const std::function<void(const RecordSink &)> &makeRecords);
    // Bytes of the font as they are, with no format's writer between: for
    // a command that rewrites a font's own bytes (patch).
    void writeAsIs(QByteArrayView bytes) { m_font.write(bytes); }
    // The font as written so far, for the manifest (its size and hash).
    const OutputFile &font() const { return m_font; }
    // The raw font written beside it, when the format reads one (its
    // hash kept for the manifest too).
    const OutputFile &rawFont() const { return m_rawFont; }
    // Writes the index of `codes` and the manifest, then replaces the old
    // files together.
    void commit(const QList<quint16> &codes, const QJsonObject &manifest = {});

private:
    FontOutputOptions m_options;
    bool m_indexBeside;
    OutputFile m_font;
    OutputFile m_index;
    OutputFile m_manifest;
    OutputFile m_rawFont;
};

#endif
