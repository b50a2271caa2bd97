// The "psf" format: PSF 2 with a Unicode table, for the Linux console.

#include "formats/outputformat.h"
#include "formats/psf.h"

#include <QCoreApplication>

namespace {

class PsfWriter : public RecordWriter
{
public:
    // Building m_text throws a ToolError for a width PSF does not take or a font without glyphs,
    // before begin() can give any bytes.
    explicit PsfWriter(const FontDescription &font)
        : m_layout(font.layout), m_info(exportInfo(font)), m_text(m_info),
          m_rowsAsTheyAre(m_layout == exportLayout(m_layout.width, m_layout.height))
    {
    }

    QByteArray begin() override { return m_text.header(); }
    // The index goes unused: a glyph's number is its place in the file, so records must come in
    // order, as many as the header counts.
    QByteArray record(qint32, QByteArrayView bytes) override
    {
        if (m_rowsAsTheyAre)
            return QByteArray::fromRawData(bytes.constData(), bytes.size());  // lent, not copied
        return recordInExportLayout(bytes, m_layout);
    }
    QByteArray end() override { return m_text.end(); }

    QStringList notes() const override
    {
        QStringList notes = exportLayoutNotes(m_layout, QStringLiteral("PSF"));
        notes << m_text.warnings();
        return notes;
    }

    // The mapped count is 0 until end() builds the table, and a second end() would add to it
    // again.
    QString amount() const override
    {
        return QCoreApplication::translate("quorvane-font", "PSF 2, %1 glyphs, %2 in its Unicode table").arg(m_info.glyphs.size()).arg(m_text.mapped());
    }

private:
    // Declaration order matters: m_text is built from m_info, and m_rowsAsTheyAre from m_layout.
    RecordLayout m_layout;
    ExportFont m_info;
    PsfText m_text;
    bool m_rowsAsTheyAre;  // records already in the rows PSF stores
};

} // namespace

// Without extern a const row would be local to its file, and the table in outputformat.cpp could
// not link to it.
extern const OutputFormat kPsfFormat{
    "psf", "psf", QT_TRANSLATE_NOOP("quorvane-font", "PSF 2 with a Unicode table for the Linux console"),
    false, kPsfWidths, SubsetCodes::Inside, {},
    [](const FontDescription &font) -> std::unique_ptr<RecordWriter> { return std::make_unique<PsfWriter>(font); }};
