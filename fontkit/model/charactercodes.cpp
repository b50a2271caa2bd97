/*
 * Asks each iconv table of an encoding for a character's code or a code's character, and works out
 * zone and position numbers. codesOf() and charactersOf() go through tablesOf() in order, so the
 * encoding's own table answers first. Both get their converters from converter(), which opens one
 * on first use and keeps it as long as the CodeTables lives.
 */
#include "model/charactercodes.h"

#include "model/nativecode.h"

#include "encodings.h"

// JIS X 0208 and GB2312 both lay out 94 zones of 94 positions, stored as
// two bytes 0x21-0x7E: a zone or position is its byte less 0x20.
constexpr int kZones = 94;

QList<QByteArray> tablesOf(const Encoding &encoding)
{
    QList<QByteArray> tables;
    if (!encoding.charset)
        return tables;
    tables.append(QByteArray(encoding.charset));
    for (const char *other : encoding.otherCharsets) {
        if (other)
            tables.append(QByteArray(other));
    }
    return tables;
}

std::optional<ZonePosition> zonePositionOf(const Encoding &encoding, quint16 code)
{
    if (!encoding.x11.sevenBit)
        return std::nullopt;
    const quint32 sevenBit = nativeCode(encoding, code, true);
    // Bytes 0x30 0x21 give zone 16, position 1; a byte of 0x20 gives 0 and is refused below.
    const int zone = int(sevenBit >> 8) - 0x20;
    const int position = int(sevenBit & 0xFF) - 0x20;
    if (zone < 1 || zone > kZones || position < 1 || position > kZones)
        return std::nullopt;
    return ZonePosition{zone, position};
}

CodeTables::CodeTables() = default;
CodeTables::~CodeTables() = default;

CodeConverter &CodeTables::converter(const QByteArray &table)
{
    // The converters are held by pointer, so a reference returned earlier stays good when the
    // vector grows. A table iconv cannot open is kept too, and gives empty answers.
    for (const std::unique_ptr<CodeConverter> &open : m_converters) {
        if (open->charset() == table)
            return *open;
    }
    m_converters.push_back(std::make_unique<CodeConverter>(table));
    return *m_converters.back();
}

QList<TableCode> CodeTables::codesOf(const Encoding &encoding, char32_t character)
{
    // The empty name selects the converter that takes codes as code points.
    if (!encoding.charset)
        return {{QByteArray(), converter(QByteArray()).fromCodePoint(character)}};
    QList<TableCode> codes;
    for (const QByteArray &table : tablesOf(encoding))
        codes.append({table, converter(table).fromCodePoint(character)});
    return codes;
}

QList<TableCharacter> CodeTables::charactersOf(const Encoding &encoding, quint16 code)
{
    if (!encoding.charset)
        return {{QByteArray(), converter(QByteArray()).toCodePoint(code >> 8, code & 0xFF)}};
    QList<TableCharacter> characters;
    for (const QByteArray &table : tablesOf(encoding))
        characters.append({table, converter(table).toCodePoint(code >> 8, code & 0xFF)});
    return characters;
}
