#include "formats/outputformat.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>

// The formats, one row each: a new one is a file of its own that defines
// its row (formats/*format.cpp), and one line here.
extern const OutputFormat kBinaryFormat;
extern const OutputFormat kCArrayFormat;
extern const OutputFormat kBdfFormat;
extern const OutputFormat kPsfFormat;

namespace {

const std::array kFormats{
    &kBinaryFormat,  // the default: first
    &kCArrayFormat,
    &kBdfFormat,
    &kPsfFormat,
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

const OutputFormat &binaryFormat()
{
    return *kFormats.front();
}

const OutputFormat *findOutputFormat(QStringView name)
{
    for (const OutputFormat *format : kFormats) {
        if (name.compare(QLatin1StringView(format->name), Qt::CaseInsensitive) == 0)
            return format;
    }
    return nullptr;
}

QString outputFormatHelp()
{
    QStringList rows;
    for (const OutputFormat *format : kFormats)
        rows << QCoreApplication::translate("quorvane-font", "%1: %2")
                    .arg(QLatin1StringView(format->name), QCoreApplication::translate("quorvane-font", format->help));
    return rows.join(QCoreApplication::translate("quorvane-font", "; ")) + QCoreApplication::translate("quorvane-font", ".");
}

QString outputFormatNames()
{
    QStringList names;
    for (const OutputFormat *format : kFormats)
        names << QLatin1StringView(format->name);
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QCoreApplication::translate("quorvane-font", ", "))
                                 + QCoreApplication::translate("quorvane-font", " or ") + last;
}

QByteArray cIdentifier(const QString &fileName)
{
    QByteArray name;
    bool kept = false;  // any letter or digit of the file's name
    for (char32_t c : QFileInfo(fileName).completeBaseName().toUcs4()) {
        kept = kept || isAsciiAlnum(c);
        name += isAsciiAlnum(c) ? char(c) : '_';
    }
    if (!kept)
        return "font";
    // A leading digit is no identifier; a leading underscore, or a keyword,
    // is one the compiler keeps for itself.
    if (!std::isalpha(static_cast<unsigned char>(name.at(0))) || isKeyword(name))
        name.prepend("font_");
    return name;
}

bool isCIdentifier(QStringView name)
{
    if (name.isEmpty() || name.front().isDigit() || name.startsWith(QLatin1String("__"))
        || (name.size() > 1 && name.at(0) == QLatin1Char('_') && name.at(1).isUpper()))
        return false;
    for (QChar c : name) {
        if (!isAsciiAlnum(c.unicode()) && c != QLatin1Char('_'))
            return false;
    }
    return !isKeyword(name.toLatin1());
}
