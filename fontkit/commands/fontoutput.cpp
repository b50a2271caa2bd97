/*
 * Writes a font in its output format together with the files that may go beside it: an index of a
 * subset's codes, a manifest and the raw records. The calls go open(), write(), commit(). Records
 * stream through the format's writer as they are made, while the index and manifest are filled in
 * only at commit(), which hands over all the files in use at once.
 */
#include "commands/fontoutput.h"

#include "commands/outputsummary.h"
#include "formats/manifest.h"
#include "formats/subsetindex.h"

#include <QFileInfo>

#include <memory>

// "out.png" gives "out.bin", the extra 1 taking off the dot. "out.bin" gives "out.bin.bin", since
// the raw records need a path other than the output's own.
QString rawFontPathBeside(const QString &outputPath)
{
    const QFileInfo output(outputPath);
    const QString suffix = output.suffix();
    const QString stem = suffix.isEmpty() || suffix == QLatin1String("bin") ? outputPath : outputPath.chopped(suffix.size() + 1);
    return stem + QStringLiteral(".bin");
}

// All four files are set up here, wanted or not, and open() opens those in use. The three beside
// the font count its path among their inputs too.
FontOutput::FontOutput(const FontOutputOptions &options)
    : m_options(options),
      m_indexBeside(options.subset && options.format->subsetCodes == SubsetCodes::IndexFile),
      m_font(options.path, options.inputs),
      m_index(indexPath(options.path), options.inputs + QStringList{options.path}),
      m_manifest(manifestPath(options.path), options.inputs + QStringList{options.path}),
      m_rawFont(rawFontPathBeside(options.path), options.inputs + QStringList{options.path})
{
}

void FontOutput::open()
{
    m_font.open();
    if (m_options.manifest) {
        // Hashing is turned on before write() sends the first bytes, those of begin().
        m_font.hashWrites();
        m_manifest.open();
    }
    if (m_indexBeside)
        m_index.open();
    if (m_options.rawFontBeside) {
        m_rawFont.open();
        if (m_options.manifest)
            m_rawFont.hashWrites();
    }
}

WrittenFont FontOutput::write(const FontDescription &description, const QString &orderName,
                              const std::function<void(const RecordSink &)> &makeRecords)
{
    const std::unique_ptr<RecordWriter> writer = m_options.format->writer(description);
    m_font.write(writer->begin());
    const std::function<void(QByteArrayView)> toFont = [this](QByteArrayView bytes) { m_font.write(bytes); };
    makeRecords(RecordSink(
        [&](qint32 record, QByteArrayView bytes, int width) {
            // A writer that holds its records, or gathers their text, returns
            // nothing for most: no call for those.
            if (const QByteArray written = writer->glyph(record, bytes, width); !written.isEmpty())
                m_font.write(written);
            // The raw file takes the record as it was made, even when the writer returned nothing
            // for it.
            if (m_options.rawFontBeside)
                m_rawFont.write(bytes);
        },
        [&](qint32 first, QByteArrayView run, qsizetype size, int width) {
            // For a run of records the writer sends its own output through toFont, so nothing is
            // returned to write here.
            writer->records(first, run, size, width, toFont);
            if (m_options.rawFontBeside)
                m_rawFont.write(run);
        }));
    m_font.write(writer->end());
    // Notes and description are asked for after end(), when the writer has seen every record.
    return WrittenFont{writer->notes(),
                       writtenDescription(*m_options.format, *writer, description, m_indexBeside ? m_index.path() : QString(), orderName,
                                          m_options.subset)};
}

void FontOutput::commit(const QList<quint16> &codes, const QJsonObject &manifest)
{
    QList<OutputFile *> outputs{&m_font};
    if (m_indexBeside) {
        m_index.write(indexBytes(codes));
        outputs << &m_index;
    }
    if (m_options.manifest) {
        m_manifest.write(manifestText(manifest));
        outputs << &m_manifest;
    }
    if (m_options.rawFontBeside)
        outputs << &m_rawFont;
    // The span points into the list's own storage, so the list must be complete before it is made.
    commitTogether(std::span<OutputFile *const>(outputs.constData(), outputs.size()));
}
