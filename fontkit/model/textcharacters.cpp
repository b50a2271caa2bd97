#include "model/textcharacters.h"

#include "model/toolmessages.h"

#include "model/toolerror.h"

#include <QCoreApplication>

#include <QChar>
#include <QSet>

namespace {

struct Decoded
{
    char32_t character = 0;
    int length = 0;  // 0: not UTF-8 at this byte
};

// One character of strict UTF-8 at `at` (RFC 3629: shortest form only, no
// surrogates, nothing past U+10FFFF).
Decoded decodeOne(QByteArrayView text, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return quint8(text.at(i)); };
    const quint8 lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    int length;
    char32_t character;
    char32_t lowest;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, character = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, character = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, character = lead & 0x07, lowest = 0x10000;
    } else {
        return {};
    }
    if (at + length > text.size())
        return {};
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {};
        character = character << 6 | (byte(at + i) & 0x3F);
    }
    if (character < lowest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return {};
    return {character, length};
}

bool isControl(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character < 0xA0) || character == 0x2028
           || character == 0x2029;
}

bool isSpace(char32_t character)
{
    return character <= 0xFFFF && QChar(char16_t(character)).isSpace();
}

// The form of UTF-16 a text has, when it has the usual shape of one: a
// byte order mark, or zero bytes all at odd positions (little-endian:
// the high bytes of Latin letters, digits and line ends) or all at even
// ones (big-endian). UTF-8 text has no zero bytes, and the characters read
// from UTF-16 as if it were UTF-8 would be others.
const char *utf16Form(QByteArrayView text)
{
    if (text.startsWith("\xFF\xFE"))
        return "UTF-16LE";
    if (text.startsWith("\xFE\xFF"))
        return "UTF-16BE";
    bool zeroAtEven = false;
    bool zeroAtOdd = false;
    for (qsizetype at = text.indexOf('\0'); at >= 0; at = text.indexOf('\0', at + 1))
        (at % 2 ? zeroAtOdd : zeroAtEven) = true;
    if (zeroAtEven == zeroAtOdd)
        return nullptr;
    return zeroAtOdd ? "UTF-16LE" : "UTF-16BE";
}

} // namespace

QList<char32_t> charactersOfText(QByteArrayView utf8, bool keepSpace, const QString &textName)
{
    if (const char *form = utf16Form(utf8)) {
        throw ToolError(toolMessage(ToolMessage::TextNotUtf8).arg(textName, QLatin1StringView(form)));
    }
    QList<char32_t> characters;
    QSet<char32_t> seen;
    qsizetype at = utf8.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < utf8.size()) {
        const Decoded decoded = decodeOne(utf8, at);
        if (decoded.length == 0) {
            throw ToolError(toolMessage(ToolMessage::NotUtf8AtByte)
                                .arg(textName, QString::number(at),
                                     QString::number(quint8(utf8.at(at)), 16).rightJustified(2, QLatin1Char('0'))));
        }
        at += decoded.length;
        const char32_t character = decoded.character;
        if (isControl(character) || (!keepSpace && isSpace(character)) || seen.contains(character))
            continue;
        seen.insert(character);
        characters.append(character);
    }
    return characters;
}
