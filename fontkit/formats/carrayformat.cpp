// The "c" format: a C array of the records for a firmware's source tree.

#include "formats/outputformat.h"

#include "formats/cidentifier.h"
#include "formats/subsetindex.h"
#include "model/charset.h"

#include <QtGlobal>

namespace {

constexpr char kNameOption[] = "name";  // the array's name, when not the output's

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

// One array of records, each on its own line with a comment giving its
// code, its character and its record number (for record-number orders,
// the number only).
class CArrayWriter : public RecordWriter
{
public:
    explicit CArrayWriter(const FontDescription &font)
        : m_font(font),
          m_name(font.formatValues.contains(QLatin1StringView(kNameOption))
                     ? font.formatValues.value(QLatin1StringView(kNameOption)).toLatin1()
                     : cIdentifier(font.outputPath))
    {
    }

    QByteArray begin() override
    {
        return "/* " + m_font.about.toUtf8().replace("*/", "* /") + " */\n"
               + (m_font.subsetCodes ? cCodesArray(m_name, *m_font.subsetCodes) : QByteArray())
               + "const unsigned char " + m_name + "[" + QByteArray::number(m_font.records) + "]["
               + QByteArray::number(m_font.layout.recordSize()) + "] = {\n";
    }

    QByteArray record(qint32 index, QByteArrayView bytes) override
    {
        static const char digits[] = "0123456789ABCDEF";
        QByteArray line;
        line.reserve(bytes.size() * 6 + 64);
        line += "    {";
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const quint8 byte = quint8(bytes.at(i));
            line += i ? ", 0x" : "0x";
            line += digits[byte >> 4];
            line += digits[byte & 15];
        }
        return line + "}, " + recordComment(index, m_font.codeOf(index), m_font.converter) + '\n';
    }

    QByteArray end() override { return "};\n"; }
    QString codesInside() const override { return QString::fromLatin1(m_name) + QStringLiteral("_codes[]"); }

private:
    const FontDescription &m_font;
    QByteArray m_name;
};

const FormatOption kOptions[] = {
    {kNameOption, "identifier", QT_TRANSLATE_NOOP("quorvane-font", "name of the C array (default: from the output file's name)."),
     cIdentifierRefusal},
};

} // namespace

extern const OutputFormat kCArrayFormat{
    "c", "c", QT_TRANSLATE_NOOP("quorvane-font", "a C array, one commented line per record, a subset's codes before it in NAME_codes[]"),
    true, {}, SubsetCodes::Inside, kOptions,
    [](const FontDescription &font) -> std::unique_ptr<RecordWriter> { return std::make_unique<CArrayWriter>(font); }};
