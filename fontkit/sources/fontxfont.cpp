/*
 * Reads FONTX2 bitmap fonts and hands their glyphs on in two forms: as raw font records in code
 * order, or one by one as a source for a font being made. The header is parsed and checked first,
 * because the glyphs' place, size, number, layout and code order all follow from it. Glyphs stay
 * packed in file order, so a code is turned into a glyph index by walking the blocks, and the
 * index into a byte range. Broken or misread fonts end in a ToolError.
 */
#include "sources/fontxfont.h"
#include "model/toolmessages.h"

#include "encodings.h"
#include "model/charset.h"
#include "model/toolerror.h"
#include "filename.h"
#include "filereader.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// Serves both as the converter's character set and as the name the build's character set is
// compared with, byte for byte.
constexpr char kShiftJis[] = "SHIFT_JIS";

// Never returns, so the code after a failed check may rely on the condition it tested.
[[noreturn]] void broken(const QString &name, const QString &reason)
{
    throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is a broken FONTX2 font: %2").arg(name, reason));
}

quint16 littleEndian16(QByteArrayView bytes, qsizetype at)
{
    // The casts to quint8 keep a byte of 0x80 or more from being sign-extended where char is
    // signed. Bytes 9F 88 give 0x889F.
    return quint16(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
}

// The blocks of a double-byte header, after its count byte.
QList<FontxBlock> parseBlocks(QByteArrayView bytes, const QString &name)
{
    // The count is the byte right after the 17 fixed ones, so exactly 17 bytes are still too few.
    if (bytes.size() <= kFontxHeaderSize)
        broken(name, QCoreApplication::translate("quorvane-font", "the header ends before its count of code blocks"));
    const int count = quint8(bytes.at(kFontxHeaderSize));
    if (count == 0)
        broken(name, QCoreApplication::translate("quorvane-font", "it declares no code blocks"));
    // Two blocks end the table at 17 + 1 + 4 * 2 = 26 bytes. Checking this once lets the loop read
    // each pair without a test of its own.
    const qint64 tableEnd = kFontxHeaderSize + 1 + 4 * qint64(count);
    if (bytes.size() < tableEnd)
        broken(name, QCoreApplication::translate("quorvane-font", "its %1 code blocks need %2 bytes of header; the file holds %3")
                         .arg(count).arg(tableEnd).arg(bytes.size()));
    QList<FontxBlock> blocks;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = kFontxHeaderSize + 1 + 4 * i;
        const FontxBlock block{littleEndian16(bytes, at), littleEndian16(bytes, at + 2)};
        // A block of one code (first equal to last) is allowed. A backwards one would make the
        // sums of last - first + 1 wrong in glyphCount() and glyphIndex().
        if (block.first > block.last)
            broken(name, QCoreApplication::translate("quorvane-font", "code block %1 runs backwards, from %2 to %3")
                             .arg(i + 1).arg(codeText(block.first), codeText(block.last)));
        blocks.append(block);
    }
    return blocks;
}

// A file's bytes up to `count`, or all of it when shorter.
QByteArray readStart(const FileReader &file, const QString &path, qint64 count)
{
    int error = 0;
    QByteArray bytes = file.readAt(0, qMin(count, file.size()), &error);
    if (error)
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, systemReason(error)));
    return bytes;
}

// Where a single-byte font's code order is record numbers, a double-byte
// one's is Shift JIS.
const Encoding &shiftJis()
{
    return *findEncoding(u"SJIS");
}

} // namespace

// Both ends of a block count: 8140-817E is 62 + 1 = 63 glyphs. A code held by two blocks is
// counted twice, since the file stores a glyph for each.
qint64 FontxHeader::glyphCount() const
{
    if (!doubleByte)
        return kFontxAnkGlyphs;
    qint64 count = 0;
    for (const FontxBlock &block : blocks)
        count += block.last - block.first + 1;
    return count;
}

RecordLayout FontxHeader::layout() const
{
    return RecordLayout{width, height, Scan::Rows, BitOrder::MsbFirst, true};
}

CodeOrder FontxHeader::order() const
{
    return doubleByte ? CodeOrder::ofEncoding(shiftJis()) : CodeOrder::byRecordNumber();
}

QString FontxHeader::description() const
{
    const QString cell = QStringLiteral("%1x%2").arg(width).arg(height);
    if (!doubleByte)
        return QCoreApplication::translate("quorvane-font", "single-byte (ANK), %1, %2 glyphs").arg(cell).arg(glyphCount());
    QStringList ranges;
    for (const FontxBlock &block : blocks)
        ranges << QStringLiteral("%1-%2").arg(codeText(block.first), codeText(block.last));
    return QCoreApplication::translate("quorvane-font", "double-byte, %1, %2 block(s) of Shift-JIS codes (%3), %4 glyphs")
        .arg(cell).arg(blocks.size()).arg(ranges.join(QStringLiteral(", "))).arg(glyphCount());
}

bool hasFontxMagic(QByteArrayView bytes)
{
    // The view made from the array ends before its closing NUL, so six bytes are compared and the
    // name's first byte is not.
    return bytes.startsWith(QByteArrayView(kFontxMagic));
}

// Does not look at the magic itself; readFontxHeader() and readFontxFile() do that beforehand.
// Fields are read at fixed offsets: 6 bytes of magic and 8 of name put the width at 14, the height
// at 15 and the code flag at 16.
FontxHeader parseFontxHeader(QByteArrayView bytes, const QString &name, std::optional<qint64> fileSize)
{
    if (bytes.size() < kFontxHeaderSize)
        broken(name, QCoreApplication::translate("quorvane-font", "the header ends after %1 of its %2 bytes").arg(bytes.size()).arg(kFontxHeaderSize));
    FontxHeader header;
    header.name = bytes.sliced(6, kFontxNameSize).toByteArray();
    while (!header.name.isEmpty() && (header.name.back() == ' ' || header.name.back() == '\0'))
        header.name.chop(1);
    header.width = quint8(bytes.at(14));
    header.height = quint8(bytes.at(15));
    const int flag = quint8(bytes.at(16));
    if (flag > 1)
        broken(name, QCoreApplication::translate("quorvane-font", "its code flag is %1, neither 0 (single-byte) nor 1 (double-byte)").arg(flag));
    if (header.width == 0 || header.height == 0)
        broken(name, QCoreApplication::translate("quorvane-font", "its cell is %1x%2 dots").arg(header.width).arg(header.height));
    header.doubleByte = flag == 1;
    if (header.doubleByte)
        header.blocks = parseBlocks(bytes, name);
    // The blocks must be parsed by now, as glyphCount() and headerSize() both depend on them. A
    // single-byte 8x16 font needs 256 * 16 = 4096 bytes after its header. Extra bytes at the end
    // are accepted.
    const qint64 needed = header.glyphCount() * header.glyphSize();
    const qint64 present = fileSize.value_or(bytes.size()) - header.headerSize();
    if (present < needed)
        broken(name, QCoreApplication::translate("quorvane-font", "it declares %1 glyphs of %2 bytes (%3 bytes), but %4 bytes follow its header")
                         .arg(header.glyphCount()).arg(header.glyphSize()).arg(needed).arg(present));
    return header;
}

// Adds up the lengths of the blocks passed over. With blocks 8140-817E and 8180-81AC, code 8182
// lies 2 into the second block, so its index is 63 + 2 = 65.
std::optional<qint64> FontxFont::glyphIndex(quint16 code) const
{
    if (!header.doubleByte)
        return code < kFontxAnkGlyphs ? std::optional<qint64>(code) : std::nullopt;
    qint64 index = 0;
    for (const FontxBlock &block : header.blocks) {
        if (code >= block.first && code <= block.last)
            return index + (code - block.first);
        index += block.last - block.first + 1;
    }
    return std::nullopt;
}

// The view points into `glyphs` and lasts no longer than those bytes do. The index must be one the
// font has, as glyphIndex() gives it.
QByteArrayView FontxFont::glyphBytes(qint64 index) const
{
    return QByteArrayView(glyphs).sliced(index * header.glyphSize(), header.glyphSize());
}

QList<quint16> FontxFont::codes() const
{
    QList<quint16> codes;
    if (!header.doubleByte) {
        for (int code = 0; code < kFontxAnkGlyphs; ++code)
            codes << quint16(code);
        return codes;
    }
    for (const FontxBlock &block : header.blocks) {
        // The counter is an int because a quint16 would wrap to 0 after FFFF and the loop would
        // not end for a block whose last code is FFFF.
        for (int code = block.first; code <= block.last; ++code)
            codes << quint16(code);
    }
    return codes;
}

std::optional<FontxHeader> readFontxHeader(const QString &path)
{
    FileReader file;
    // 17 + 1 + 4 * 255 = 1038 bytes hold the longest header there can be, as the block count is
    // one byte.
    const std::optional<QByteArray> start = openAndReadStart(file, path, kFontxHeaderSize + 1 + 4 * 255);
    if (!start || !hasFontxMagic(*start))
        return std::nullopt;
    // The glyphs' bytes are counted from the file's size, not read.
    return parseFontxHeader(*start, path, file.size());
}

FontxFont readFontxFile(const QString &path)
{
    FileReader file;
    QString reason;
    if (!file.open(nativeFileName(path), Devices::AreRefused, &reason))
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, reason));
    const QByteArray start = readStart(file, path, kFontxHeaderSize + 1 + 4 * 255);
    if (!hasFontxMagic(start))
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is no FONTX2 font: it does not start with \"FONTX2\"").arg(path));
    // Checked against the file's size first, so that a header that
    // declares more than the file holds is refused before anything is read.
    FontxHeader header = parseFontxHeader(start, path, file.size());
    FontxFont font{std::move(header), {}};
    int error = 0;
    // Reads just the declared glyphs, so whatever follows them in the file is left out.
    font.glyphs = file.readAt(font.header.headerSize(), font.header.glyphCount() * font.header.glyphSize(), &error);
    if (error)
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, systemReason(error)));
    return font;
}

namespace {

// The font's order and layout are its header's: what the command line
// says otherwise is refused rather than read as something else.
void checkFontxReading(const FontxHeader &header, const QString &path, const RecordLayout &layout, const CodeOrder &order)
{
    if (!(layout == header.layout()))
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is a FONTX2 font of %2 records; it is read as its header says, "
                                                    "without other layout options")
                            .arg(path, layoutDescription(header.layout())));
    if (order.encoding() != header.order().encoding())
        throw ToolError(header.doubleByte
                            ? QCoreApplication::translate("quorvane-font", "%1 is a FONTX2 font of Shift-JIS codes: read it with --encoding SJIS, or none").arg(path)
                            : QCoreApplication::translate("quorvane-font", "%1 is a single-byte FONTX2 font: read it by record number (no --encoding)").arg(path));
}

} // namespace

RawFont fontxRecords(const FontxFont &font, const QString &path, const RecordLayout &layout, const CodeOrder &order)
{
    checkFontxReading(font.header, path, layout, order);
    const qint64 size = font.header.glyphSize();
    if (!font.header.doubleByte) {
        // Glyph n is already record n here, so the bytes serve as records unchanged. In an 8x16
        // font, record 65 starts at file offset 17 + 65 * 16 = 1057.
        RawFont laidOut(font.glyphs, layout);
        QList<qint64> offsets(kFontxAnkGlyphs);
        for (int record = 0; record < kFontxAnkGlyphs; ++record)
            offsets[record] = font.header.headerSize() + record * size;
        laidOut.setFileOffsets(std::move(offsets));
        return laidOut;
    }
    // Ink is 1, so zero bytes leave a record without a glyph blank; its file offset stays -1.
    QByteArray records(qint64(*order.recordCount()) * size, '\0');
    QList<qint64> offsets(*order.recordCount(), -1);
    // The first block that holds a code wins, as glyphIndex() says; codes
    // that are no Shift-JIS code have no record to go to.
    qint64 index = font.header.glyphCount();
    const QList<quint16> codes = font.codes();
    // Goes backwards so that the earliest glyph of a repeated code is copied last and stays: with
    // glyphs 70 and 5 for one code, 5 overwrites 70. The index steps down even for a code without
    // a record, to keep in step with the code list.
    for (auto code = codes.crbegin(); code != codes.crend(); ++code) {
        --index;
        if (const std::optional<qint32> record = order.recordOf(*code)) {
            std::memcpy(records.data() + *record * size, font.glyphBytes(index).data(), size_t(size));
            offsets[*record] = font.header.headerSize() + index * size;
        }
    }
    RawFont laidOut(std::move(records), layout);
    laidOut.setFileOffsets(std::move(offsets));
    return laidOut;
}

RawFont readRawOrFontx(const QString &path, const RecordLayout &layout, const CodeOrder &order,
                       std::optional<qint32> mustHold, qint64 skipBytes)
{
    // A file whose start cannot be read also goes this way, and RawFont::read() then deals with
    // it.
    if (!readFontxHeader(path))
        return RawFont::read(path, layout, mustHold, skipBytes);
    if (skipBytes > 0)
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is a FONTX2 font, whose header says where its glyphs start: "
                                                    "no bytes to skip").arg(path));
    RawFont font = fontxRecords(readFontxFile(path), path, layout, order);
    // Records count from 0, so a number equal to the record count is already past the end.
    if (mustHold && *mustHold >= font.recordCount())
        throw ToolError(font.pastEnd(*mustHold, path));
    return font;
}

// The flag is worked out from m_font, as the parameter has been moved from by then; this needs
// m_font to be declared before m_sameCodes.
FontxSource::FontxSource(FontxFont font, const QByteArray &buildCharset)
    : m_font(std::move(font)),
      m_sameCodes(m_font.header.doubleByte && buildCharset == kShiftJis),
      m_shiftJis(std::make_unique<CodeConverter>(kShiftJis))
{
    if (!m_font.header.doubleByte) {
        // The position in the list is the byte itself, so a byte without a character still takes
        // an entry, an empty one.
        for (int byte = 0; byte < kFontxAnkGlyphs; ++byte)
            m_byteCharacters << m_shiftJis->byteToCodePoint(byte);
    }
}

// Defined here because the header only declares CodeConverter, and the unique_ptr needs the whole
// type to delete it.
FontxSource::~FontxSource() = default;

std::optional<quint16> FontxSource::fontxCode(const WantedGlyph &wanted)
{
    // Comes before the test for a character, so a code that stands for none can still find its
    // glyph.
    if (m_sameCodes)
        return wanted.code;
    if (!wanted.character)
        return std::nullopt;
    if (m_font.header.doubleByte)
        return m_shiftJis->fromCodePoint(*wanted.character);
    // Finds the lowest byte with this character: 'A' gives 65. Empty entries never match, as the
    // value sought always holds a character.
    const qsizetype byte = m_byteCharacters.indexOf(std::optional<char32_t>(*wanted.character));
    return byte >= 0 ? std::optional<quint16>(quint16(byte)) : std::nullopt;
}

std::optional<SourceGlyph> FontxSource::glyph(const WantedGlyph &wanted)
{
    const std::optional<quint16> code = fontxCode(wanted);
    const std::optional<qint64> index = code ? m_font.glyphIndex(*code) : std::nullopt;
    if (!index)
        return std::nullopt;
    // The glyph keeps the font's own cell size and is not marked as clipped, even if the cell
    // being filled is smaller.
    return SourceGlyph{unpackGlyph(m_font.glyphBytes(*index), m_font.header.layout())};
}
