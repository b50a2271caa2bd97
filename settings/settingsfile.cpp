// DSET.ini is read and written by the small INI code below, not by
// QSettings. QSettings rewrites the whole file on every sync: it drops
// comments and blank lines, sorts the keys, percent-encodes foreign key
// names, re-quotes foreign values and reads backslashes as escapes, so a
// user's line "path=C:\dir\x" comes back as "path=C:ir". When reading it
// unquotes values and turns "1,2" into a list, so the integer rule would
// not see the text as stored, and of duplicate keys the last one wins.
//
// The file is read whole into memory, with one read, and its lines are
// found in place. A save writes the bytes before, between and after the
// lines it changes unchanged, around the five new key lines, through one
// QSaveFile: the file is replaced once (temporary file, then rename), so
// a failed or interrupted save leaves the previous file as it was, and
// two programs saving at once leave the whole save of one of them.
//
// How the text is read, as by the Windows private-profile service:
// - a file starting with the byte order mark FF FE or FE FF is UTF-16
//   (little- or big-endian) and is read and written in UTF-16 code units,
//   its BOM kept; any other file is 8-bit, its values UTF-8, and a UTF-8
//   BOM (EF BB BF) at its start is kept and not part of the first line;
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
//   later duplicates are kept and ignored. A save changes the lines that
//   a read takes, adds the missing keys after the last non-blank line of
//   the section, or adds a [Set] section at the end of the file.
//
// Only a regular file of at most kMaxSettingsFileBytes is read. A real
// settings file is under 1 KiB; the cap keeps a huge or sparse file at
// the settings path (16 GiB of holes reads for many seconds) from
// stalling start-up or making a save allocate and copy all of it. Such a
// file reads as the defaults and is not saved over.

#include "settingsfile.h"

#include "usererror.h"

#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>
#include <QStringView>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxValueChars = 2047;

constexpr char kSectionName[] = "Set";
// In the order they are read and written.
constexpr std::array<const char *, 5> kKeys = {"width", "height", "rad", "HW", "BM"};
enum KeyIndex { WidthKey, HeightKey, RadKey, HwKey, BmKey };

// ---- The line rules, over the code units of an 8-bit file
// (QByteArrayView) or of a UTF-16 one (QStringView).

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

template <typename View>
qsizetype indexOfUnit(View text, char16_t unit, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (unitOf(text[i]) == unit)
            return i;
    }
    return -1;
}

qsizetype indexOfUnit(QByteArrayView text, char16_t unit, qsizetype from = 0)
{
    return text.indexOf(char(unit), from);  // memchr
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

// ---- The bytes of a file, as text.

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

// ---- Reading and replacing the file.

// A file descriptor, closed when it goes out of scope.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

enum class Found { File, Missing, Refused };

struct SettingsFile
{
    Found found = Found::Missing;
    QByteArray bytes;
    struct stat status = {};
};

// Reads all of fd, expecting `size` bytes; false when reading fails or
// the file holds more than the cap.
bool readAll(int fd, qint64 size, QByteArray &bytes)
{
    // One byte more than expected: a regular file gives fewer bytes than
    // asked for only at its end, so one read usually sees the end.
    bytes.resize(qsizetype(size) + 1);
    qsizetype got = 0;
    for (;;) {
        const ssize_t count = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        got += count;
        if (count == 0 || got < bytes.size())
            break;
        if (got > kMaxSettingsFileBytes)  // it has grown since fstat()
            return false;
        bytes.resize(qMin<qsizetype>(2 * got, kMaxSettingsFileBytes + 1));
    }
    bytes.resize(got);
    return true;
}

// The settings file, if path names a regular file that can be read whole.
// Anything else under that name, a named pipe or a link to a device, is
// refused without being read: opening a pipe would wait for a writer and
// reading /dev/zero would never end, and either would hang the program.
SettingsFile readSettingsFile(const QString &path)
{
    SettingsFile file;
    // Non-blocking, so that opening a pipe returns at once; a regular file
    // ignores the flag.
    const Descriptor in{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        file.found = errno == ENOENT ? Found::Missing : Found::Refused;
        return file;
    }
    const bool whole = ::fstat(in.fd, &file.status) == 0 && S_ISREG(file.status.st_mode)
        && file.status.st_size <= kMaxSettingsFileBytes && readAll(in.fd, file.status.st_size, file.bytes);
    file.found = whole ? Found::File : Found::Refused;
    return file;
}

// Gives the new file the old one's owner, where the process may. QSaveFile
// has given it the old file's permissions already.
void keepOwner(int fd, const struct stat &old)
{
    // The new file belongs to the process (these do not change while it
    // runs), or to the group of a set-group-ID folder.
    static const uid_t user = ::geteuid();
    static const gid_t group = ::getegid();
    if (old.st_uid != user || old.st_gid != group)
        (void)::fchown(fd, old.st_uid, old.st_gid);  // refused to others than root
}

// A line the save writes: [begin, end) of the text, in code units, is
// replaced by `text`.
struct Edit
{
    qsizetype begin;
    qsizetype end;
    QByteArray text;
};

std::vector<Edit> editsFor(const SettingsLayout &layout, const Settings &values)
{
    const std::array<QByteArray, kKeys.size()> written = {
        QByteArray::number(values.width), QByteArray::number(values.height),
        QByteArray::number(values.rad), values.hw ? "1" : "0", QByteArray::number(values.bm)};
    std::vector<Edit> edits;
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
            edits.push_back({key.begin, key.end, line});
        } else {
            added += line + layout.eol;
            adding = true;
        }
    }
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.begin < b.begin; });
    // The keys found all lie before the end of their section.
    if (adding)
        edits.push_back({layout.insertAt, layout.insertAt, added});
    return edits;
}

// The old bytes with the edits made, written to out.
bool writeEdited(QIODevice &out, QByteArrayView bytes, const TextForm &form, const std::vector<Edit> &edits)
{
    qsizetype kept = 0;  // bytes written of the old file
    const auto keep = [&](qsizetype upTo) {
        const bool ok = out.write(bytes.constData() + kept, upTo - kept) == upTo - kept;
        kept = upTo;
        return ok;
    };
    for (const Edit &edit : edits) {
        const QByteArray text = encoded(edit.text, form);
        if (!keep(form.byteOffset(edit.begin)) || out.write(text) != text.size())
            return false;
        kept = form.byteOffset(edit.end);
    }
    return keep(bytes.size());
}

} // namespace

std::optional<qint32> parseIniInteger(const QString &text)
{
    QStringView rest(text);
    bool hex = false;
    if (rest.size() > 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) {
        // "0x1A" reads as "$1A"; a bare "0x" is left alone and is no number.
        rest = rest.sliced(2);
        hex = true;
    } else {
        while (!rest.isEmpty() && rest.front() == u' ')
            rest = rest.sliced(1);
        if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X')) {
            rest = rest.sliced(1);
            hex = true;
        } else if (rest.startsWith(u"0x") || rest.startsWith(u"0X")) {
            rest = rest.sliced(2);
            hex = true;
        }
    }

    if (hex) {
        if (rest.isEmpty())
            return std::nullopt;
        quint64 value = 0;
        for (const QChar c : rest) {
            const char16_t u = c.unicode();
            int digit;
            if (u >= u'0' && u <= u'9')
                digit = u - u'0';
            else if (u >= u'a' && u <= u'f')
                digit = u - u'a' + 10;
            else if (u >= u'A' && u <= u'F')
                digit = u - u'A' + 10;
            else
                return std::nullopt;
            value = value * 16 + quint64(digit);
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        return qint32(quint32(value));  // a 32-bit pattern: $FFFFFFFF is -1
    }

    bool negative = false;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.front() == u'-';
        rest = rest.sliced(1);
    }
    if (rest.isEmpty())
        return std::nullopt;
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (const QChar c : rest) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        value = value * 10 + (u - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return qint32(negative ? -value : value);
}

Settings ReadIni(const QString &path)
{
    const SettingsFile file = readSettingsFile(path);
    return file.found == Found::File ? ReadIniText(file.bytes) : Settings();
}

Settings ReadIniText(const QByteArray &text)
{
    return settingsFrom(findSettings(text, textFormOf(text)));
}

void SaveIni(const QString &path, const Settings &values)
{
    const SettingsFile file = readSettingsFile(path);
    const bool exists = file.found == Found::File;
    // Whatever is there and is not a regular file is left alone: the save
    // would replace a pipe, or through a link a device, with a file. A
    // file whose owner may not write it is kept as it is, even by root.
    if (file.found == Found::Refused || (exists && !(file.status.st_mode & S_IWUSR)))
        throw UserError::unableToWrite(path);

    const TextForm form = textFormOf(file.bytes);
    const std::vector<Edit> edits = editsFor(findSettings(file.bytes, form), values);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw UserError::unableToWrite(path);
    if (exists)
        keepOwner(out.handle(), file.status);
    if (!writeEdited(out, file.bytes, form, edits))
        throw UserError::unableToWrite(path);
    // commit() ignores a failure of its own final flush and would put a
    // truncated file in place (QTBUG-75077), so flush first and check.
    if (!out.flush() || !out.commit())
        throw UserError::unableToWrite(path);
}
