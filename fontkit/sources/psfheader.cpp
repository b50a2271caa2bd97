#include "sources/psfheader.h"

#include "model/toolerror.h"
#include "model/toolmessages.h"
#include "filereader.h"
#include "readablefile.h"

#include <QCoreApplication>
#include <QtEndian>

namespace {

constexpr char kPsf1Magic[] = {0x36, 0x04};
constexpr char kPsf2Magic[] = {char(0x72), char(0xB5), 0x4A, char(0x86)};
constexpr int kPsf1HeaderSize = 4;
constexpr int kPsf2HeaderSize = 32;  // the eight words; a header may say it is longer
constexpr quint8 kPsf1Has512 = 0x01;
constexpr quint8 kPsf1HasTable = 0x02;
constexpr quint8 kPsf1HasSequences = 0x04;  // a table with sequences: a table too
// kbd's loaders refuse a mode past 0x05 ("Unsupported psf file mode"): a
// file that says more is no PSF 1 font to them, nor to the probe.
constexpr quint8 kPsf1LargestMode = 0x05;
constexpr quint32 kPsf2HasTable = 0x01;
// The largest cell the toolkit's commands read (their --width, --height).
constexpr quint32 kLargestCell = 256;
// The table is read in pieces of this many bytes (even: PSF 1's 16-bit
// values never straddle two), so that its size costs no memory.
constexpr qint64 kTablePiece = 64 * 1024;

[[noreturn]] void broken(const QString &name, int version, const QString &reason)
{
    throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is a broken PSF %2 font: %3").arg(name).arg(version).arg(reason));
}

quint32 word(QByteArrayView bytes, int index)
{
    return qFromLittleEndian<quint32>(bytes.data() + 4 * index);
}

// The cell's dots and bytes against each other and the toolkit's limits.
void checkCell(const PsfHeader &header, quint32 width, quint32 height, quint32 glyphSize, const QString &name)
{
    if (width == 0 || height == 0)
        broken(name, header.version, QCoreApplication::translate("quorvane-font", "its cell is %1x%2 dots").arg(width).arg(height));
    if (width > kLargestCell || height > kLargestCell)
        broken(name, header.version, QCoreApplication::translate("quorvane-font", "its cell of %1x%2 dots is larger than the toolkit reads (%3x%3 at most)")
                                         .arg(width).arg(height).arg(kLargestCell));
    const quint32 rows = (width + 7) / 8 * height;
    if (glyphSize != rows)
        broken(name, header.version, QCoreApplication::translate("quorvane-font", "it declares %1 bytes a glyph, but a %2x%3 cell takes %4")
                                         .arg(glyphSize).arg(width).arg(height).arg(rows));
}

PsfHeader psf1Header(QByteArrayView start, const QString &name)
{
    PsfHeader header;
    header.version = 1;
    if (start.size() < kPsf1HeaderSize)
        broken(name, 1, QCoreApplication::translate("quorvane-font", "the file ends inside its %1-byte header").arg(kPsf1HeaderSize));
    const quint8 mode = quint8(start.at(2));
    header.glyphCount = mode & kPsf1Has512 ? 512 : 256;
    header.hasUnicodeTable = mode & (kPsf1HasTable | kPsf1HasSequences);
    header.glyphSize = quint8(start.at(3));
    checkCell(header, 8, quint32(header.glyphSize), quint32(header.glyphSize), name);
    header.width = 8;
    header.height = int(header.glyphSize);
    header.headerSize = kPsf1HeaderSize;
    return header;
}

PsfHeader psf2Header(QByteArrayView start, qint64 fileSize, const QString &name)
{
    PsfHeader header;
    header.version = 2;
    if (start.size() < kPsf2HeaderSize)
        broken(name, 2, QCoreApplication::translate("quorvane-font", "the file ends inside its %1-byte header").arg(kPsf2HeaderSize));
    if (const quint32 version = word(start, 1); version != 0)
        broken(name, 2, QCoreApplication::translate("quorvane-font", "its version is %1; only 0 is known").arg(version));
    const quint32 headerSize = word(start, 2);
    if (headerSize < quint32(kPsf2HeaderSize) || headerSize > fileSize)
        broken(name, 2, QCoreApplication::translate("quorvane-font", "its header says it is %1 bytes long; it takes %2 at least, and the file holds %3")
                            .arg(headerSize).arg(kPsf2HeaderSize).arg(fileSize));
    header.hasUnicodeTable = word(start, 3) & kPsf2HasTable;
    header.glyphCount = word(start, 4);
    checkCell(header, word(start, 7), word(start, 6), word(start, 5), name);
    header.glyphSize = word(start, 5);
    header.width = int(word(start, 7));
    header.height = int(word(start, 6));
    header.headerSize = headerSize;
    return header;
}

// Whether the file holds every glyph the header declares, compared without
// multiplying: a count of 2^32 - 1 cannot overflow.
void checkGlyphsFit(const PsfHeader &header, const QString &name)
{
    if (header.glyphCount == 0)
        broken(name, header.version, QCoreApplication::translate("quorvane-font", "it declares no glyph"));
    const qint64 follow = header.fileSize - header.headerSize;
    if (header.glyphCount > follow / header.glyphSize)
        broken(name, header.version, QCoreApplication::translate("quorvane-font", "it declares %1 glyphs of %2 bytes (%3 bytes), but %4 bytes follow its header")
                                         .arg(header.glyphCount).arg(header.glyphSize)
                                         .arg(header.glyphCount * header.glyphSize).arg(follow));
}

// Where the Unicode table is, glyph by glyph: each entry is read to its
// end mark, a character (or a sequence's first) of a glyph marking it
// mapped, the letter A noted.
class TableWalk
{
public:
    explicit TableWalk(PsfHeader &header) : m_header(header) {}
    bool done() const { return m_glyph == m_header.glyphCount; }

    // One unit of the table: a PSF 1 value, a PSF 2 byte.
    void take(quint32 unit, quint32 sequenceStart, quint32 entryEnd)
    {
        if (unit == entryEnd) {
            m_header.mappedGlyphs += m_mapped ? 1 : 0;
            m_mapped = m_inSequence = false;
            ++m_glyph;
            return;
        }
        if (unit == sequenceStart) {
            m_inSequence = true;
            return;
        }
        m_mapped = true;
        if (unit == 'A' && !m_inSequence && !m_header.letterGlyph)
            m_header.letterGlyph = m_glyph;
    }
    qint64 glyph() const { return m_glyph; }

private:
    PsfHeader &m_header;
    qint64 m_glyph = 0;
    bool m_mapped = false;
    bool m_inSequence = false;
};

// Reads the table from the glyphs' end to its last end mark; its end is
// the font's. A table cut short by the file's end is broken.
void walkTable(PsfHeader &header, const PsfReader &read, const QString &name)
{
    TableWalk walk(header);
    const int unitSize = header.version == 1 ? 2 : 1;
    qint64 at = header.glyphsEnd();
    while (!walk.done() && at + unitSize <= header.fileSize) {
        const QByteArray piece = read(at, qMin(kTablePiece, header.fileSize - at));
        if (piece.size() < unitSize)
            throw ToolError(toolMessage(ToolMessage::CannotRead).arg(name, QCoreApplication::translate("quorvane-font", "the file ends early")));
        qsizetype i = 0;
        for (; i + unitSize <= piece.size() && !walk.done(); i += unitSize) {
            if (unitSize == 2)
                walk.take(qFromLittleEndian<quint16>(piece.constData() + i), 0xFFFE, 0xFFFF);
            else
                walk.take(quint8(piece.at(i)), 0xFE, 0xFF);
        }
        at += i;
    }
    if (!walk.done())
        broken(name, header.version, QCoreApplication::translate("quorvane-font", "its Unicode table runs past the end of the file: the entry of glyph %1 of %2 has no end")
                                         .arg(walk.glyph()).arg(header.glyphCount));
    header.end = at;
}

} // namespace

bool hasPsfMagic(QByteArrayView start)
{
    if (start.startsWith(QByteArrayView(kPsf2Magic, sizeof kPsf2Magic)))
        return true;
    return start.size() >= 3 && start.startsWith(QByteArrayView(kPsf1Magic, sizeof kPsf1Magic))
        && quint8(start.at(2)) <= kPsf1LargestMode;
}

PsfHeader parsePsfHeader(QByteArrayView start, qint64 fileSize, const PsfReader &read, const QString &name)
{
    PsfHeader header = start.startsWith(QByteArrayView(kPsf2Magic, sizeof kPsf2Magic)) ? psf2Header(start, fileSize, name)
                                                                                    : psf1Header(start, name);
    header.fileSize = fileSize;
    checkGlyphsFit(header, name);
    header.end = header.glyphsEnd();
    if (header.hasUnicodeTable)
        walkTable(header, read, name);
    return header;
}

std::optional<PsfHeader> readPsfHeader(const QString &path)
{
    FileReader file;
    const std::optional<QByteArray> start = openAndReadStart(file, path, kPsf2HeaderSize);
    if (!start || !hasPsfMagic(*start))
        return std::nullopt;
    const PsfReader read = [&file, &path](qint64 offset, qint64 length) {
        int error = 0;
        QByteArray bytes = file.readAt(offset, length, &error);
        if (error)
            throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, systemReason(error)));
        return bytes;
    };
    return parsePsfHeader(*start, file.size(), read, path);
}
