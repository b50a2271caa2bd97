#ifndef QUORVANE_TESTS_FONTWRITING_H
#define QUORVANE_TESTS_FONTWRITING_H

// Writing a font in an output format the way build and convert do: through
// FontOutput, the toolkit's one way out, and the format's own writer, a
// record at a time. A test of a format then tests what the user gets.

#include "commands/fontoutput.h"
#include "formats/exportfont.h"
#include "model/charset.h"
#include "model/codeorder.h"

#include <QString>

#include <optional>

struct FontToWrite
{
    const OutputFormat *format = nullptr;
    RecordLayout layout;
    QByteArray data;  // the records, in `layout`
    CodeOrder order = CodeOrder::byRecordNumber();
    QString family = QStringLiteral("Fixture");  // the source's name
    std::optional<int> ascent;                   // nothing: what convert gives a raw font
    FormatValues formatValues;                   // the format's own options
    QByteArray byteCharset;                      // records by number: the one-byte set they follow
};

// Writes `font` to `path`; a ToolError as the command would throw it.
inline WrittenFont writeFont(const QString &path, const FontToWrite &font)
{
    FontOutput output({path, {}, font.format, false, false});
    output.open();
    const Encoding *encoding = font.order.encoding();
    CodeConverter converter(encoding ? charsetFor(*encoding) : QByteArray());
    const qsizetype size = font.layout.recordSize();
    const qint32 records = qint32(font.data.size() / size);
    const FontDescription description{font.layout, font.order, converter, QStringLiteral("fixture"), path, records,
                                      nullptr, font.family, font.ascent.value_or(defaultAscent(font.layout.height)),
                                      font.formatValues, font.byteCharset, {}};
    const WrittenFont written = output.write(description, font.order.name(), [&](const RecordSink &sink) {
        for (qint32 record = 0; record < records; ++record)
            sink(record, QByteArrayView(font.data).sliced(record * size, size), font.layout.width);
    });
    output.commit({});
    return written;
}

#endif
