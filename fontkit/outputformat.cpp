/*
 * Turns font records into output bytes, either raw or as the source of a C array. A format is
 * looked up by name in one table, and its factory makes the writer for a font description. For the
 * C array, the output of begin, then of record for each record, then of end must follow in that
 * order to form a whole declaration. The identifier functions make or check the array's name, and
 * the help texts are built from the same table.
 */
#include "outputformat.h"

#include "charset.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// What a comment may show of a character: printable, and never one that
// could end the comment or the line early.
bool showable(char32_t character)
{
    // A character past U+FFFF becomes two UTF-16 units, the first of them a surrogate, which is
    // not printable; such a character is left out and the comment shows its number only.
    const QString text = QString::fromUcs4(&character, 1);
    return character > 0x20 && character != 0x7F && character != U'*' && character != U'/'
           && character != U'\\' && text.size() >= 1 && text.at(0).isPrint()
           && !(character >= 0x80 && character < 0xA0);
}

QByteArray recordComment(qint32 record, const CodeOrder &order, CodeConverter &converter)
{
    // The code is split into lead and trail byte for the converter, 0xB0A1 into 0xB0 and 0xA1. If
    // it has no code point, the comment keeps the code and the record number.
    const std::optional<quint16> code = order.codeAt(record);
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

class BinaryWriter : public RecordWriter
{
public:
    // Copies the bytes, so the result does not depend on the memory behind the view.
    QByteArray record(qint32, QByteArrayView bytes) override { return bytes.toByteArray(); }
};

// One array of records, each on its own line with a comment giving its
// code, its character and its record number (for record-number orders,
// the number only).
class CArrayWriter : public RecordWriter
{
public:
    explicit CArrayWriter(const FontDescription &font) : m_font(font) {}

    QByteArray begin() override
    {
        // The description is split wherever it would close the comment. The name goes in as it is,
        // so it must be a C identifier already.
        return "/* " + m_font.about.toUtf8().replace("*/", "* /") + " */\n"
               + "const unsigned char " + m_font.name + "[" + QByteArray::number(m_font.records) + "]["
               + QByteArray::number(m_font.layout.recordSize()) + "] = {\n";
    }

    QByteArray record(qint32 index, QByteArrayView bytes) override
    {
        static const char digits[] = "0123456789ABCDEF";
        QByteArray line;
        // A byte takes at most 6 characters, as in ", 0x3C"; the 64 leave room for the braces and
        // the comment.
        line.reserve(bytes.size() * 6 + 64);
        line += "    {";
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const quint8 byte = quint8(bytes.at(i));
            line += i ? ", 0x" : "0x";
            line += digits[byte >> 4];
            line += digits[byte & 15];
        }
        return line + "}, " + recordComment(index, m_font.order, m_font.converter) + '\n';
    }

    QByteArray end() override { return "};\n"; }

private:
    // A reference, not a copy: the description, with its order and converter, must outlive the
    // writer.
    const FontDescription &m_font;
};

// The binary format must stay first, because binaryFormat returns the front entry. The help and
// the list of names follow this order too.
const std::array kFormats{
    OutputFormat{"binary", "the records' bytes as they are (the default)",
                 [](const FontDescription &) -> std::unique_ptr<RecordWriter> {
                     return std::make_unique<BinaryWriter>();
                 }},
    OutputFormat{"c", "a C array, one commented line per record",
                 [](const FontDescription &font) -> std::unique_ptr<RecordWriter> {
                     return std::make_unique<CArrayWriter>(font);
                 }},
};

// C's keywords up to C23, and the extensions GCC reserves without an
// underscore: an array named by one of them does not compile.
constexpr const char *kCKeywords[] = {
    "alignas", "alignof", "asm", "auto", "bool", "break", "case", "char", "const", "constexpr",
    "continue", "default", "do", "double", "else", "enum", "extern", "false", "float", "for",
    "goto", "if", "inline", "int", "long", "nullptr", "register", "restrict", "return", "short",
    "signed", "sizeof", "static", "static_assert", "struct", "switch", "thread_local", "true",
    "typedef", "typeof", "typeof_unqual", "union", "unsigned", "void", "volatile", "while",
};

bool isAsciiAlnum(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isKeyword(QByteArrayView name)
{
    return std::any_of(std::begin(kCKeywords), std::end(kCKeywords),
                       [&](const char *keyword) { return name == QByteArrayView(keyword); });
}

} // namespace

std::span<const OutputFormat> outputFormats()
{
    return kFormats;
}

const OutputFormat &binaryFormat()
{
    return kFormats.front();
}

// The pointer refers to the static table, so it stays valid and is not the caller's to delete;
// nullptr means that no format has this name.
const OutputFormat *findOutputFormat(QStringView name)
{
    for (const OutputFormat &format : kFormats) {
        if (name.compare(QLatin1StringView(format.name), Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

QString outputFormatHelp()
{
    QStringList rows;
    for (const OutputFormat &format : kFormats)
        rows << QStringLiteral("%1: %2").arg(QLatin1StringView(format.name), QLatin1StringView(format.help));
    return rows.join(QStringLiteral("; ")) + QLatin1Char('.');
}

QString outputFormatNames()
{
    QStringList names;
    for (const OutputFormat &format : kFormats)
        names << QLatin1StringView(format.name);
    // Needs at least one format in the table; with the present two the result is "binary or c".
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// Makes an array name from a file name: "my-font.v2.bin" gives my_font_v2, and "12x12.fnt" gives
// font_12x12. Working on whole code points turns a character past U+FFFF into one underscore, not
// two.
QByteArray cIdentifier(const QString &fileName)
{
    QByteArray name;
    bool kept = false;  // any letter or digit of the file's name
    for (char32_t c : QFileInfo(fileName).completeBaseName().toUcs4()) {
        kept = kept || isAsciiAlnum(c);
        name += isAsciiAlnum(c) ? char(c) : '_';
    }
    // Also covers an empty base name, so name.at(0) below has a character to read.
    if (!kept)
        return "font";
    // A leading digit is no identifier; a leading underscore, or a keyword,
    // is one the compiler keeps for itself.
    if (!std::isalpha(static_cast<unsigned char>(name.at(0))) || isKeyword(name))
        name.prepend("font_");
    return name;
}

// Tests a name without changing it, and is less strict than cIdentifier about underscores: _a
// passes here, while __a and _A do not.
bool isCIdentifier(QStringView name)
{
    if (name.isEmpty() || name.front().isDigit() || name.startsWith(QLatin1String("__"))
        || (name.size() > 1 && name.at(0) == QLatin1Char('_') && name.at(1).isUpper()))
        return false;
    for (QChar c : name) {
        if (!isAsciiAlnum(c.unicode()) && c != QLatin1Char('_'))
            return false;
    }
    // By now the name is known to be ASCII, so the conversion to Latin-1 loses nothing.
    return !isKeyword(name.toLatin1());
}
