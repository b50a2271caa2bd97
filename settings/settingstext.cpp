// The line rules of the settings file, as the Windows private-profile
// service reads such a file:
// - a file starting with the byte order mark FF FE or FE FF is UTF-16
//   (little- or big-endian) and is read and written in UTF-16 code units,
//   its BOM kept; any other file is 8-bit, its values UTF-8, and a UTF-8
//   BOM (EF BB BF) at its start is kept and is not part of the first line;
// - a line ends at "\n"; a "\r" before it belongs to the line ending;
// - a line whose first non-blank character is '[' and that holds a ']'
//   starts a section, named by the text between them, trimmed;
// - other lines are "key=value", split at the first '='; key and value
//   are trimmed of blanks (space, tab, CR, VT, FF); values are not
//   unquoted, and only their first 2047 characters count; lines without
//   '=' are kept and ignored;
// - section and key names compare case-insensitively (ASCII);
// - the settings are the keys of the first [Set] section, and of a key
//   given twice the first line counts. Later [Set] sections and the
//   later duplicates are kept and ignored.
// A save writes all five keys in the order width, height, rad, HW, BM:
// each in place of the line that a read takes, the missing ones after the
// last non-blank line of the section, or in a new [Set] section at the end
// of the file, with the file's own line ending. Everything else, bytes
// that are no valid text included, is left as it is.

#include "settingstext.h"

#include "iniinteger.h"

#include <QString>
#include <QStringView>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace {

constexpr qsizetype kMaxValueChars = 2047;

constexpr char kSectionName[] = "Set";
// In the order they are read and written.
constexpr std::array<const char *, 5> kKeys = {"width", "height", "rad", "HW", "BM"};
enum KeyIndex { WidthKey, HeightKey, RadKey, HwKey, BmKey };

// The line rules, over the code units of an 8-bit file (QByteArrayView)
// or of a UTF-16 one (QStringView).

char16_t unitOf(char c) { return uchar(c); }
char16_t unitOf(QChar c) { return c.unicode(); }

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

template <typename View>
View trimmed(View text)
{
    while (!text.isEmpty() && isBlank(unitOf(text.front())))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(unitOf(text.back())))
        text.chop(1);
    return text;
}

qsizetype indexOfUnit(QByteArrayView text, char16_t unit, qsizetype from = 0)
{
    return text.indexOf(char(unit), from);
}

qsizetype indexOfUnit(QStringView text, char16_t unit, qsizetype from = 0)
{
    return text.indexOf(QChar(unit), from);
}

char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

template <typename View>
bool sameName(View name, QByteArrayView wanted)
{
    if (name.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (asciiLower(unitOf(name[i])) != asciiLower(unitOf(wanted[i])))
            return false;
    }
    return true;
}

// A value as the integer rule sees it: its first kMaxValueChars UTF-16
// code units. Of an 8-bit file's UTF-8 bytes only the first 4 per unit
// are decoded: a unit takes at most 3, so a character cut short by that
// lies past the units kept.
QString valueText(QByteArrayView value)
{
    return QString::fromUtf8(value.first(qMin(value.size(), 4 * kMaxValueChars))).left(kMaxValueChars);
}

QString valueText(QStringView value)
{
    return value.first(qMin(value.size(), kMaxValueChars)).toString();
}

struct KeyLine
{
    bool found = false;
    qsizetype begin = 0;  // its text, line ending excluded, in code units
    qsizetype end = 0;
    QString value;
};

// Where the settings lie in a text, from one pass over it.
struct SettingsLayout
{
    bool sectionFound = false;
    std::array<KeyLine, kKeys.size()> keys;
    // Where missing keys go: after the section's last non-blank line, or
    // at the end of the text when there is no section.
    qsizetype insertAt = 0;
    bool insertAfterUnterminated = false;  // the line before has no line ending
    QByteArray eol = "\n";                 // the text's own line ending
};

template <typename View>
void noteKey(SettingsLayout &layout, View name, View value, qsizetype begin, qsizetype end)
{
    for (size_t i = 0; i < kKeys.size(); ++i) {
        KeyLine &key = layout.keys[i];
        if (!key.found && sameName(name, kKeys[i])) {
            key = {true, begin, end, valueText(value)};
            return;
        }
    }
}

template <typename View>
SettingsLayout findSettings(View text)
{
    SettingsLayout layout;
    bool eolKnown = false;
    bool inside = false;
    for (qsizetype begin = 0; begin < text.size();) {
        const qsizetype newline = indexOfUnit(text, u'\n', begin);
        const bool terminated = newline >= 0;
        const qsizetype end = terminated ? newline + 1 : text.size();
        qsizetype contentEnd = terminated ? newline : end;
        const bool crlf = terminated && contentEnd > begin && unitOf(text[contentEnd - 1]) == u'\r';
        contentEnd -= crlf ? 1 : 0;
        if (!eolKnown && terminated) {
            layout.eol = crlf ? "\r\n" : "\n";
            eolKnown = true;
        }
        const View line = trimmed(text.sliced(begin, contentEnd - begin));
        const qsizetype lineBegin = begin;
        begin = end;

        const qsizetype close = line.isEmpty() || unitOf(line.front()) != u'[' ? -1 : indexOfUnit(line, u']');
        if (close >= 0) {
            if (inside)
                return layout;  // the end of the settings section
            if (!layout.sectionFound && sameName(trimmed(line.sliced(1, close - 1)), kSectionName)) {
                layout.sectionFound = inside = true;
                layout.insertAt = end;
                layout.insertAfterUnterminated = !terminated;
            }
            continue;
        }
        if (!inside || line.isEmpty())
            continue;
        layout.insertAt = end;
        layout.insertAfterUnterminated = !terminated;
        const qsizetype equals = indexOfUnit(line, u'=');
        if (equals >= 0)
            noteKey(layout, trimmed(line.first(equals)), trimmed(line.sliced(equals + 1)), lineBegin, contentEnd);
    }
    if (!layout.sectionFound) {
        layout.insertAt = text.size();
        layout.insertAfterUnterminated = !text.isEmpty() && unitOf(text.back()) != u'\n';
    }
    return layout;
}

Settings settingsFrom(const SettingsLayout &layout)
{
    const auto value = [&layout](KeyIndex index, qint32 fallback) {
        const KeyLine &key = layout.keys[index];
        return key.found ? parseIniInteger(key.value).value_or(fallback) : fallback;
    };
    Settings settings;
    settings.width = value(WidthKey, settings.width);
    settings.height = value(HeightKey, settings.height);
    settings.rad = value(RadKey, settings.rad);
    settings.hw = value(HwKey, 1) != 0;
    settings.bm = value(BmKey, settings.bm);
    return settings;
}

enum class Encoding { EightBit, Utf16LE, Utf16BE };

// How a file's bytes hold its text: the byte order mark and the size of a
// code unit.
struct TextForm
{
    Encoding encoding = Encoding::EightBit;
    qsizetype bomBytes = 0;
    qsizetype unitBytes = 1;

    qsizetype byteOffset(qsizetype unit) const { return bomBytes + unit * unitBytes; }
};

TextForm textFormOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return {Encoding::Utf16LE, 2, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return {Encoding::Utf16BE, 2, 2};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {Encoding::EightBit, 3, 1};
    return {};
}

// The UTF-16 code units of a UTF-16 file, lone surrogates and all; an odd
// last byte is no code unit and is left out.
QString utf16Units(QByteArrayView bytes, const TextForm &form)
{
    const qsizetype count = (bytes.size() - form.bomBytes) / 2;
    QString units(count, Qt::Uninitialized);
    const char *source = bytes.constData() + form.bomBytes;
    if (form.encoding == Encoding::Utf16LE)
        qFromLittleEndian<char16_t>(source, count, units.data());
    else
        qFromBigEndian<char16_t>(source, count, units.data());
    return units;
}

SettingsLayout findSettings(QByteArrayView bytes, const TextForm &form)
{
    if (form.encoding == Encoding::EightBit)
        return findSettings(bytes.sliced(form.bomBytes));
    return findSettings(QStringView(utf16Units(bytes, form)));
}

// ASCII text in the file's encoding.
QByteArray encoded(const QByteArray &ascii, const TextForm &form)
{
    if (form.encoding == Encoding::EightBit)
        return ascii;
    const QString text = QString::fromLatin1(ascii);
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    if (form.encoding == Encoding::Utf16LE)
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    else
        qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

} // namespace

Settings settingsInText(QByteArrayView bytes)
{
    return settingsFrom(findSettings(bytes, textFormOf(bytes)));
}

std::vector<TextEdit> editsToStore(QByteArrayView bytes, const Settings &values)
{
    const TextForm form = textFormOf(bytes);
    const SettingsLayout layout = findSettings(bytes, form);
    const std::array<QByteArray, kKeys.size()> written = {
        QByteArray::number(values.width), QByteArray::number(values.height),
        QByteArray::number(values.rad), values.hw ? "1" : "0", QByteArray::number(values.bm)};
    std::vector<TextEdit> edits;
    const auto edit = [&form](qsizetype begin, qsizetype end, const QByteArray &ascii) {
        return TextEdit{form.byteOffset(begin), form.byteOffset(end), encoded(ascii, form)};
    };
    QByteArray added;
    if (layout.insertAfterUnterminated)
        added += layout.eol;
    if (!layout.sectionFound)
        added += QByteArray("[") + kSectionName + "]" + layout.eol;
    bool adding = false;
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const KeyLine &key = layout.keys[i];
        const QByteArray line = kKeys[i] + ('=' + written[i]);
        if (key.found) {
            edits.push_back(edit(key.begin, key.end, line));
        } else {
            added += line + layout.eol;
            adding = true;
        }
    }
    std::sort(edits.begin(), edits.end(), [](const TextEdit &a, const TextEdit &b) { return a.begin < b.begin; });
    // The keys found all lie before the end of their section.
    if (adding)
        edits.push_back(edit(layout.insertAt, layout.insertAt, added));
    return edits;
}

