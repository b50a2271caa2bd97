// DSET.ini is read and written by the small INI code below, not by
// QSettings. QSettings rewrites the whole file on every sync: it drops
// comments and blank lines, sorts the keys, percent-encodes foreign key
// names, re-quotes foreign values and reads backslashes as escapes, so a
// user's line "path=C:\dir\x" comes back as "path=C:ir". When reading it
// unquotes values and turns "1,2" into a list, so the integer rule would
// not see the text as stored, and of duplicate keys the last one wins.
// The code below changes only the one line it writes and keeps every
// other byte of the file; each write replaces the whole file through
// QSaveFile (temporary file, then rename), so a failed or interrupted
// write leaves the previous file complete.
//
// How the file is read, as by the Windows private-profile service:
// - a line ends at "\n"; a "\r" before it belongs to the line ending;
// - a line whose first non-blank character is '[' and that holds a ']'
//   starts a section, named by the text between them, trimmed;
// - other lines are "key=value", split at the first '='; key and value
//   are trimmed of blanks (space, tab, CR, VT, FF); lines without '='
//   are kept and ignored;
// - section and key names compare case-insensitively (ASCII);
// - the settings are the keys of the first [Set] section, and of a key
//   given twice the first line counts. Later [Set] sections and the
//   later duplicates are kept and ignored. A write changes the line that
//   a read takes, or adds the key after the last non-blank line of the
//   section, or adds a [Set] section at the end of the file;
// - only the first 64 KiB of a line are looked at (the rest is skipped,
//   and kept when writing), so reading needs little memory whatever the
//   file holds.

#include "settingsfile.h"

#include "usererror.h"

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxValueChars = 2047;
constexpr qsizetype kLineHeadBytes = 64 * 1024;
constexpr qint64 kChunkBytes = 64 * 1024;

constexpr char kSectionName[] = "Set";
// In the order they are read and written.
constexpr std::array<const char *, 5> kKeys = {"width", "height", "rad", "HW", "BM"};
enum KeyIndex { WidthKey, HeightKey, RadKey, HwKey, BmKey };

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArrayView trimmedLeft(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    return text;
}

QByteArrayView trimmedRight(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// One line of the file: where it lies, and the start of its text.
struct Line
{
    qint64 begin = 0;         // offset of its first byte
    qint64 contentEnd = 0;    // offset of its line ending, or of the end of the file
    qint64 end = 0;           // offset after its line ending
    QByteArray head;          // the first kLineHeadBytes bytes of its text
    bool cut = false;         // the text is longer than head
    bool tailBlank = true;    // what lies beyond head is all blanks
    bool terminated = false;  // ends with "\n"
    bool crlf = false;        // ends with "\r\n"
};

// Splits a file into lines, reading it in chunks.
class LineReader
{
public:
    explicit LineReader(QIODevice &device) : m_device(device) {}

    // False at the end of the file or when reading fails (see failed()).
    bool next(Line &line);
    bool failed() const { return m_failed; }

private:
    bool fill();

    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_offset = 0;  // file offset of m_buffer[0]
    bool m_failed = false;
};

bool LineReader::fill()
{
    m_offset += m_buffer.size();
    m_pos = 0;
    m_buffer.resize(kChunkBytes);
    qint64 got = m_device.read(m_buffer.data(), kChunkBytes);
    if (got < 0) {
        m_failed = true;
        got = 0;
    }
    m_buffer.resize(got);
    return got > 0;
}

bool LineReader::next(Line &line)
{
    line.begin = m_offset + m_pos;
    line.head.clear();
    line.cut = false;
    line.tailBlank = true;
    line.terminated = false;
    line.crlf = false;
    qint64 length = 0;
    bool lastWasCr = false;
    for (;;) {
        if (m_pos == m_buffer.size() && !fill()) {
            if (m_failed || length == 0)
                return false;
            line.contentEnd = line.end = line.begin + length;
            return true;
        }
        const char *data = m_buffer.constData() + m_pos;
        const qsizetype available = m_buffer.size() - m_pos;
        const auto *newline = static_cast<const char *>(std::memchr(data, '\n', size_t(available)));
        const qsizetype take = newline ? qsizetype(newline - data) : available;
        const qsizetype keep = qMin(take, kLineHeadBytes - line.head.size());
        line.head.append(data, keep);
        if (keep < take) {
            line.cut = true;
            for (qsizetype i = keep; line.tailBlank && i < take; ++i)
                line.tailBlank = isBlank(data[i]);
        }
        if (take > 0)
            lastWasCr = data[take - 1] == '\r';
        length += take;
        m_pos += take;
        if (newline) {
            ++m_pos;
            line.terminated = true;
            line.crlf = lastWasCr;
            line.contentEnd = line.begin + length - (lastWasCr ? 1 : 0);
            line.end = line.begin + length + 1;
            return true;
        }
    }
}

struct Entry
{
    enum Kind { Blank, Section, Key, Other };
    Kind kind = Other;
    QByteArrayView name;   // of the section or key
    QByteArrayView value;  // of the key, trimmed
};

// Classifies a line; the views point into line.head.
Entry parseLine(const Line &line, bool firstLine)
{
    QByteArrayView text(line.head);
    if (firstLine && text.startsWith("\xEF\xBB\xBF"))  // UTF-8 byte order mark
        text = text.sliced(3);
    // Whether head holds the end of the line's text, blanks aside.
    const bool headEndsText = !line.cut || line.tailBlank;
    text = trimmedLeft(text);
    if (text.isEmpty())
        return {headEndsText ? Entry::Blank : Entry::Other, {}, {}};
    if (text.front() == '[') {
        const qsizetype close = text.indexOf(']');
        if (close < 0)
            return {};
        return {Entry::Section, trimmedRight(trimmedLeft(text.sliced(1, close - 1))), {}};
    }
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return {};
    QByteArrayView value = trimmedLeft(text.sliced(equals + 1));
    if (headEndsText)
        value = trimmedRight(value);
    return {Entry::Key, trimmedRight(text.first(equals)), value};
}

struct KeyLine
{
    bool found = false;
    qint64 begin = 0;      // the text of its line, line ending excluded
    qint64 end = 0;
    QString value;         // at most kMaxValueChars characters
};

// Where the settings lie in a file, from one pass over it.
struct SettingsLayout
{
    bool sectionFound = false;
    std::array<KeyLine, kKeys.size()> keys;
    // Where a missing key goes: after the section's last non-blank line,
    // or at the end of the file when there is no section.
    qint64 insertAt = 0;
    bool insertAfterUnterminated = false;  // the line before has no line ending
    QByteArray eol = "\n";                 // the file's own line ending
};

// False when the file cannot be read to the end of the settings section.
bool scanSettings(QIODevice &file, SettingsLayout &layout)
{
    LineReader reader(file);
    Line line;
    bool firstLine = true;
    bool eolKnown = false;
    bool inside = false;
    qint64 lastEnd = 0;
    bool lastTerminated = true;
    while (reader.next(line)) {
        if (!eolKnown && line.terminated) {
            layout.eol = line.crlf ? "\r\n" : "\n";
            eolKnown = true;
        }
        const Entry entry = parseLine(line, firstLine);
        firstLine = false;
        lastEnd = line.end;
        lastTerminated = line.terminated;

        if (entry.kind == Entry::Section) {
            if (inside)
                return true;  // the end of the settings section
            if (!layout.sectionFound && sameName(entry.name, kSectionName)) {
                layout.sectionFound = true;
                inside = true;
                layout.insertAt = line.end;
                layout.insertAfterUnterminated = !line.terminated;
            }
            continue;
        }
        if (!inside || entry.kind == Entry::Blank)
            continue;
        layout.insertAt = line.end;
        layout.insertAfterUnterminated = !line.terminated;
        if (entry.kind != Entry::Key)
            continue;
        for (size_t i = 0; i < kKeys.size(); ++i) {
            KeyLine &key = layout.keys[i];
            if (!key.found && sameName(entry.name, kKeys[i])) {
                key.found = true;
                key.begin = line.begin;
                key.end = line.contentEnd;
                key.value = QString::fromUtf8(entry.value).left(kMaxValueChars);
                break;
            }
        }
    }
    if (reader.failed())
        return false;
    if (!layout.sectionFound) {
        layout.insertAt = lastEnd;
        layout.insertAfterUnterminated = !lastTerminated;
    }
    return true;
}

enum class Opened { Yes, Missing, NotAFile, Failed };

// Opens the settings file for reading, if it is a regular file. Anything
// else under that name, a named pipe or a link to a device, is refused
// without being read: opening a pipe would wait for a writer and reading
// /dev/zero would never end, and either would hang the program.
Opened openRegularFile(QFile &file, const QString &path)
{
    // Non-blocking, so that opening a pipe returns at once; a regular file
    // ignores the flag.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? Opened::Missing : Opened::Failed;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Opened::NotAFile;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Opened::Failed;
    }
    return Opened::Yes;
}

[[noreturn]] void throwUnableToWrite(const QString &path)
{
    throw UserError::unableToWrite(path);
}

// Copies count bytes, or everything up to the end of the file when count
// is negative. False when a read or write fails or the file is short.
bool copyBytes(QIODevice &from, QIODevice &to, qint64 count)
{
    QByteArray buffer(kChunkBytes, Qt::Uninitialized);
    while (count != 0) {
        const qint64 want = count < 0 ? kChunkBytes : qMin(count, kChunkBytes);
        const qint64 got = from.read(buffer.data(), want);
        if (got < 0)
            return false;
        if (got == 0)
            return count < 0;
        if (to.write(buffer.constData(), got) != got)
            return false;
        if (count > 0)
            count -= got;
    }
    return true;
}

// Writes one key: the file is replaced by a copy in which only that key's
// line is new.
void writeKey(const QString &path, KeyIndex index, const QByteArray &value)
{
    // Whatever is there and is not a regular file is left alone: the save
    // would replace a pipe, or through a link a device, with a file.
    QFile in;
    const Opened opened = openRegularFile(in, path);
    if (opened != Opened::Yes && opened != Opened::Missing)
        throwUnableToWrite(path);
    const bool exists = opened == Opened::Yes;

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throwUnableToWrite(path);

    SettingsLayout layout;
    if (exists && !scanSettings(in, layout))
        throwUnableToWrite(path);

    const KeyLine &key = layout.keys[index];
    QByteArray text = QByteArray(kKeys[index]) + '=' + value;
    qint64 replaceBegin = key.begin;
    qint64 replaceEnd = key.end;
    if (!key.found) {
        QByteArray before;
        if (layout.insertAfterUnterminated)
            before += layout.eol;
        if (!layout.sectionFound)
            before += QByteArray("[") + kSectionName + "]" + layout.eol;
        text = before + text + layout.eol;
        replaceBegin = replaceEnd = layout.insertAt;
    }

    if (exists) {
        if (!in.seek(0) || !copyBytes(in, out, replaceBegin) || out.write(text) != text.size()
            || !in.seek(replaceEnd) || !copyBytes(in, out, -1)) {
            throwUnableToWrite(path);
        }
    } else if (out.write(text) != text.size()) {
        throwUnableToWrite(path);
    }
    in.close();
    // commit() ignores a failure of its own final flush and would put a
    // truncated file in place (QTBUG-75077), so flush first and check.
    if (!out.flush() || !out.commit())
        throwUnableToWrite(path);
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

namespace {

// The settings in a file's text; nullptr stands for no file at all.
Settings readSettings(QIODevice *file)
{
    Settings settings;
    SettingsLayout layout;
    // A read that fails partway keeps the keys read before it.
    if (file)
        scanSettings(*file, layout);

    const auto value = [&layout](KeyIndex index, qint32 fallback) {
        const KeyLine &key = layout.keys[index];
        if (!key.found)
            return fallback;
        return parseIniInteger(key.value).value_or(fallback);
    };
    settings.width = value(WidthKey, settings.width);
    settings.height = value(HeightKey, settings.height);
    settings.rad = value(RadKey, settings.rad);
    settings.hw = value(HwKey, 1) != 0;
    settings.bm = value(BmKey, settings.bm);
    return settings;
}

} // namespace

Settings ReadIni(const QString &path)
{
    // A file that cannot be opened gives the defaults.
    QFile file;
    return readSettings(openRegularFile(file, path) == Opened::Yes ? &file : nullptr);
}

Settings ReadIniText(const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return readSettings(&buffer);
}

void SaveIni(const QString &path, const Settings &values)
{
    writeKey(path, WidthKey, QByteArray::number(values.width));
    writeKey(path, HeightKey, QByteArray::number(values.height));
    writeKey(path, RadKey, QByteArray::number(values.rad));
    writeKey(path, HwKey, values.hw ? "1" : "0");
    writeKey(path, BmKey, QByteArray::number(values.bm));
}
