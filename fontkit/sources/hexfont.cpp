#include "sources/hexfont.h"

#include "model/toolerror.h"
#include "readablefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QIODevice>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of a run of hex digits, or nothing if any character is not one.
std::optional<quint32> hexNumber(QByteArrayView digits)
{
    quint32 value = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + quint32(digit);
    }
    return value;
}

bool isTrailingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr int kHexGlyphHeight = 16;

[[noreturn]] void cannotRead(const QString &name, const QString &reason)
{
    throw ToolError(QCoreApplication::translate("quorvane-font", "cannot read %1: %2").arg(name, reason));
}

void addLine(HexFont &font, QByteArrayView line)
{
    if (line.trimmed().isEmpty())
        return;
    std::optional<HexLine> parsed = parseHexLine(line);
    if (!parsed)
        ++font.skippedLines;
    else if (!font.glyphs.contains(parsed->codePoint))
        font.glyphs.insert(parsed->codePoint, std::move(parsed->glyph));
}

} // namespace

std::optional<HexLine> parseHexLine(QByteArrayView line)
{
    qsizetype end = line.size();
    while (end > 0 && isTrailingSpace(line.at(end - 1)))
        --end;
    line = line.first(end);
    const qsizetype colon = line.indexOf(':');
    if (colon < 4 || colon > 6 || line.lastIndexOf(':') != colon)
        return std::nullopt;
    const std::optional<quint32> codePoint = hexNumber(line.first(colon));
    if (!codePoint || *codePoint > 0x10FFFF)
        return std::nullopt;

    const QByteArrayView digits = line.sliced(colon + 1);
    if (digits.size() != 32 && digits.size() != 64)
        return std::nullopt;
    const int bytesPerRow = int(digits.size() / 32);

    HexLine parsed{char32_t(*codePoint), GlyphBitmap(8 * bytesPerRow, kHexGlyphHeight)};
    for (int row = 0; row < kHexGlyphHeight; ++row) {
        for (int b = 0; b < bytesPerRow; ++b) {
            const std::optional<quint32> byte = hexNumber(digits.sliced(2 * (row * bytesPerRow + b), 2));
            if (!byte)
                return std::nullopt;
            for (int bit = 0; bit < 8; ++bit)
                parsed.glyph.setDot(8 * b + bit, row, *byte & (0x80u >> bit));
        }
    }
    return parsed;
}

HexFont readHexFont(QIODevice &device, const QString &name, QCryptographicHash *hash)
{
    HexFont font;
    QByteArray pending;  // the start of a line whose end has not come yet
    qint64 lineNumber = 1;
    char chunk[65536];
    for (;;) {
        const qint64 got = device.read(chunk, sizeof chunk);
        if (got < 0)
            cannotRead(name, device.errorString());
        // Nothing now: the end of a file, or a process or socket that has
        // not written yet (waitForReadyRead() is false once it is closed).
        if (got == 0 && !device.waitForReadyRead(-1))
            break;
        if (hash)
            hash->addData(QByteArrayView(chunk, got));
        // Only the new bytes are searched, and `pending` never holds more
        // than one line: linear in the input whatever its lines.
        const QByteArrayView bytes(chunk, got);
        qsizetype start = 0;
        for (qsizetype newline; (newline = bytes.indexOf('\n', start)) >= 0; start = newline + 1, ++lineNumber) {
            pending.append(bytes.sliced(start, newline - start));
            if (pending.size() > kLongestHexLine)
                break;
            addLine(font, pending);
            pending.clear();
        }
        if (pending.size() <= kLongestHexLine)
            pending.append(bytes.sliced(start));
        if (pending.size() > kLongestHexLine)
            cannotRead(name, QCoreApplication::translate("quorvane-font", "line %1 is longer than a glyph line can be (over %2 bytes)")
                                 .arg(lineNumber).arg(kLongestHexLine));
    }
    addLine(font, pending);  // a last line without a newline
    return font;
}

std::optional<SourceGlyph> HexSource::glyph(const WantedGlyph &wanted)
{
    const auto found = wanted.character ? m_font.glyphs.constFind(*wanted.character) : m_font.glyphs.constEnd();
    if (found == m_font.glyphs.constEnd())
        return std::nullopt;
    return SourceGlyph{*found};
}

HexFont readHexFile(const QString &path, QCryptographicHash *hash)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat status = {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        const QString reason = systemReason(errno);
        if (fd >= 0)
            ::close(fd);
        cannotRead(path, reason);
    }
    // A pipe or a terminal is the one stream the toolkit reads: waited on
    // for its first bytes (or its end), then read as it comes.
    const bool stream = S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode);
    const QString kind = stream ? QString() : unsupportedKind(status.st_mode, Devices::AreRefused);
    if (!kind.isEmpty()) {
        ::close(fd);
        cannotRead(path, kind);
    }
    if (stream) {
        pollfd ready{fd, POLLIN, 0};
        while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        cannotRead(path, file.errorString());
    }
    return readHexFont(file, path, hash);
}
