#include "outputformat.h"

#include "charset.h"
#include "fontoutput.h"

#include <QFileInfo>

#include <cctype>

namespace {

// What a comment may show of a character: printable, and never one that
// could end the comment or the line early.
bool showable(char32_t character)
{
    const QString text = QString::fromUcs4(&character, 1);
    return character > 0x20 && character != 0x7F && character != U'*' && character != U'/'
           && character != U'\\' && text.size() >= 1 && text.at(0).isPrint()
           && !(character >= 0x80 && character < 0xA0);
}

QByteArray recordComment(qint32 record, std::optional<quint16> code, CodeConverter &converter)
{
    if (!code)
        return "/* record " + QByteArray::number(record) + " */";
    QByteArray comment = "/* " + codeText(*code).toLatin1();
    if (const std::optional<char32_t> character = converter.toCodePoint(*code >> 8, *code & 0xFF)) {
        comment += " U+" + QByteArray::number(uint(*character), 16).toUpper().rightJustified(4, '0');
        if (showable(*character))
            comment += ' ' + QString::fromUcs4(&*character, 1).toUtf8();
    }
    return comment + " record " + QByteArray::number(record) + " */";
}

} // namespace

std::optional<OutputFormat> outputFormatFromName(QStringView name)
{
    for (const FontFormat &row : fontFormats()) {
        if (name.compare(QLatin1StringView(row.name), Qt::CaseInsensitive) == 0)
            return row.format;
    }
    return std::nullopt;
}

QString outputFormatName(OutputFormat format)
{
    return QString::fromLatin1(fontFormat(format).name);
}

QByteArray cIdentifier(const QString &fileName)
{
    QByteArray name = QFileInfo(fileName).completeBaseName().toLatin1();
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    if (name.isEmpty() || std::isdigit(static_cast<unsigned char>(name.at(0))))
        name.prepend("font_");
    return name;
}

QByteArray cCommentLine(const QString &text)
{
    return "/* " + text.toUtf8().replace("*/", "* /") + " */\n";
}

QByteArray cGlyphArray(const QByteArray &data, qsizetype recordSize, const QByteArray &name,
                       const std::function<std::optional<quint16>(qint32)> &codeOf,
                       CodeConverter &converter)
{
    const qint32 records = recordSize > 0 ? qint32(data.size() / recordSize) : 0;
    QByteArray text;
    text.reserve(data.size() * 6 + qsizetype(records) * 40);
    text += "const unsigned char " + name + "[" + QByteArray::number(records) + "]["
            + QByteArray::number(recordSize) + "] = {\n";
    static const char digits[] = "0123456789ABCDEF";
    for (qint32 record = 0; record < records; ++record) {
        text += "    {";
        for (qsizetype i = 0; i < recordSize; ++i) {
            const quint8 byte = quint8(data.at(record * recordSize + i));
            text += i ? ", 0x" : "0x";
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
        text += "}, " + recordComment(record, codeOf(record), converter) + '\n';
    }
    text += "};\n";
    return text;
}

QByteArray fontAsCArray(const QByteArray &data, const RecordLayout &layout,
                        const CodeOrder &order, CodeConverter &converter,
                        const QString &outputPath, const QString &description)
{
    return cCommentLine(description)
           + cGlyphArray(data, layout.recordSize(), cIdentifier(outputPath),
                         [&](qint32 record) { return order.codeAt(record); }, converter);
}
