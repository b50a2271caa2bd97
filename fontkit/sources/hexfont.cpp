#include "sources/hexfont.h"
#include "model/toolmessages.h"

#include "model/toolerror.h"
#include "filereader.h"
#include "filename.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QIODevice>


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
    throw ToolError(toolMessage(ToolMessage::CannotRead).arg(name, reason));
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

namespace {

// Lines put together from the chunks a file or a device delivers.
class HexReader
{
public:
    HexReader(const QString &name, QCryptographicHash *hash) : m_name(name), m_hash(hash) {}

    void add(QByteArrayView bytes);
    // The font, a last line without a newline included.
    HexFont finish()
    {
        addLine(m_font, m_pending);
        return std::move(m_font);
    }

private:
    QString m_name;
    QCryptographicHash *m_hash;
    HexFont m_font;
    QByteArray m_pending;  // the start of a line whose end has not come yet
    qint64 m_lineNumber = 1;
};

void HexReader::add(QByteArrayView bytes)
{
    if (m_hash)
        m_hash->addData(bytes);
    // Only the new bytes are searched, and `pending` never holds more
    // than one line: linear in the input whatever its lines.
    qsizetype start = 0;
    for (qsizetype newline; (newline = bytes.indexOf('\n', start)) >= 0; start = newline + 1, ++m_lineNumber) {
        m_pending.append(bytes.sliced(start, newline - start));
        if (m_pending.size() > kLongestHexLine)
            break;
        addLine(m_font, m_pending);
        m_pending.clear();
    }
    if (m_pending.size() <= kLongestHexLine)
        m_pending.append(bytes.sliced(start));
    if (m_pending.size() > kLongestHexLine)
        cannotRead(m_name, QCoreApplication::translate("quorvane-font", "line %1 is longer than a glyph line can be (over %2 bytes)")
                               .arg(m_lineNumber).arg(kLongestHexLine));
}

constexpr qint64 kChunk = 65536;

} // namespace

HexFont readHexFont(QIODevice &device, const QString &name, QCryptographicHash *hash)
{
    HexReader reader(name, hash);
    char chunk[kChunk];
    for (;;) {
        const qint64 got = device.read(chunk, sizeof chunk);
        if (got < 0)
            cannotRead(name, device.errorString());
        // Nothing now: the end of a file, or a process or socket that has
        // not written yet (waitForReadyRead() is false once it is closed).
        if (got == 0 && !device.waitForReadyRead(-1))
            break;
        reader.add(QByteArrayView(chunk, got));
    }
    return reader.finish();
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
    // A pipe or a terminal is the one stream the toolkit reads: waited on
    // for its first bytes (or its end), then read as it comes.
    FileReader file;
    QString reason;
    if (!file.openStream(nativeFileName(path), &reason))
        cannotRead(path, reason);
    HexReader reader(path, hash);
    char chunk[kChunk];
    for (;;) {
        int error = 0;
        const qint64 got = file.readNext(chunk, sizeof chunk, &error);
        if (got < 0)
            cannotRead(path, systemReason(error));
        if (got == 0)
            break;
        reader.add(QByteArrayView(chunk, got));
    }
    return reader.finish();
}
