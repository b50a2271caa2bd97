#include "commands/diff.h"
#include "model/toolmessages.h"

#include "commands/safeoutput.h"
#include "formats/diffsheet.h"
#include "model/charset.h"
#include "model/toolerror.h"
#include "sources/rawfont.h"

#include "encodings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// A font's records seen in place through a map of its file: comparing two
// fonts reads each once, at the speed of reading them.
class MappedFont
{
public:
    explicit MappedFont(const DiffSide &side)
        : m_side(side)
    {
        // Reading it first refuses what cannot be a font file, in the
        // toolkit's words (a directory, a device, a header past the end).
        const RawFont font = RawFont::read(side.path, side.layout, std::nullopt, side.headerBytes);
        m_records = font.recordCount();
        m_file.setFileName(side.path);
        const qint64 size = m_file.size() - side.headerBytes;
        if (size > 0 && m_file.open(QIODevice::ReadOnly))
            m_bytes = reinterpret_cast<const char *>(m_file.map(side.headerBytes, size));
        if (size > 0 && !m_bytes)
            throw ToolError(toolMessage(ToolMessage::CannotRead).arg(side.path, m_file.errorString()));
        m_size = qMax<qint64>(size, 0);
    }

    qint32 recordCount() const { return m_records; }
    qint64 size() const { return m_size; }

    // The record of `key` (a code, or a record number), or -1 when the
    // font holds none.
    qint32 recordOf(qint32 key) const
    {
        if (key >= kPastCodes)
            return key - kPastCodes < m_records ? key - kPastCodes : -1;
        const std::optional<qint32> record = m_side.order.recordOf(quint16(key));
        return record && *record < m_records ? *record : -1;
    }

    // A record's bytes; the last may be cut short.
    QByteArrayView record(qint32 record) const
    {
        const qint64 size = m_side.layout.recordSize();
        const qint64 offset = qint64(record) * size;
        return QByteArrayView(m_bytes + offset, qMin(size, m_size - offset));
    }

    GlyphBitmap glyph(qint32 record) const { return unpackGlyph(this->record(record), m_side.layout); }

private:
    const DiffSide &m_side;
    QFile m_file;
    const char *m_bytes = nullptr;
    qint64 m_size = 0;
    qint32 m_records = 0;
};

// The codes of either order in ascending order, then, in one order, the
// records past its last code up to the longer font's end (all of them by
// record number): records no code names differ too.
QList<qint32> keysOf(const DiffOptions &options, const MappedFont &a, const MappedFont &b)
{
    QList<qint32> keys;
    for (quint16 code : options.a.order.codes())
        keys.append(code);
    if (options.b.order.encoding() != options.a.order.encoding()) {
        for (quint16 code : options.b.order.codes())
            keys.append(code);
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return keys;
    }
    const qint32 end = qMax(a.recordCount(), b.recordCount());
    for (qint32 record = options.a.order.recordCount().value_or(0); record < end; ++record)
        keys.append(kPastCodes + record);
    return keys;
}

// Dots that differ between two glyphs, the smaller cell's missing dots
// counting as blank.
qint64 differingDots(const GlyphBitmap &a, const GlyphBitmap &b)
{
    const int width = qMax(a.width(), b.width());
    const int height = qMax(a.height(), b.height());
    const GlyphBitmap left = a.resized(width, height);
    const GlyphBitmap right = b.resized(width, height);
    qint64 dots = 0;
    for (int y = 0; y < height; ++y) {
        const char *one = left.rowData(y);
        const char *other = right.rowData(y);
        for (int x = 0; x < width; ++x)
            dots += (one[x] != 0) != (other[x] != 0);
    }
    return dots;
}

// The dots two records differ by; records of one layout that are the same
// bytes are the same glyph, and only those that are not are unpacked.
qint64 compareRecords(const DiffOptions &options, const MappedFont &a, qint32 recordA, const MappedFont &b, qint32 recordB)
{
    const QByteArrayView left = a.record(recordA);
    const QByteArrayView right = b.record(recordB);
    if (options.a.layout == options.b.layout && left.size() == right.size()
        && std::memcmp(left.data(), right.data(), size_t(left.size())) == 0)
        return 0;
    return differingDots(a.glyph(recordA), b.glyph(recordB));
}

// The most records a font of the order holds: its codes, and the user
// rows some files carry past them; nothing by record number.
std::optional<qint32> mostRecords(const CodeOrder &order)
{
    const Encoding *encoding = order.encoding();
    if (!encoding)
        return std::nullopt;
    const int lastLead = encoding->lead.bands().back().last;
    return encoding->recordCount() + qMax(encoding->lastExtraLead - lastLead, 0) * encoding->recordsPerLead();
}

// Fonts read with one set of options must be of one cell size: a file
// that is no whole number of records, or holds more than a font of the
// order can, while the other does, was made with another.
void checkSameCells(const DiffOptions &options, const MappedFont &a, const MappedFont &b)
{
    if (options.bDescribed || a.size() == b.size())
        return;
    const qint64 recordSize = options.a.layout.recordSize();
    const auto fits = [&](const MappedFont &font, const CodeOrder &order) {
        const std::optional<qint32> most = mostRecords(order);
        return font.size() % recordSize == 0 && (!most || font.recordCount() <= *most);
    };
    if (!fits(a, options.a.order) || !fits(b, options.b.order))
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 (%2 bytes) and %3 (%4 bytes) do not both read as whole %5-byte records of %6: "
                                                    "if their cells differ, give B's with --b-width and --b-height")
                            .arg(options.a.path).arg(a.size()).arg(options.b.path).arg(b.size())
                            .arg(recordSize).arg(options.a.order.name()));
}

void writeSheet(const DiffOptions &options, const DiffResult &result, const MappedFont &a, const MappedFont &b)
{
    const QList<GlyphDifference> &pairs = result.differing;
    const DiffSheetLayout sheet(options.a.layout, options.b.layout, options.scale, qsizetype(pairs.size()));
    if (!sheet.fits())
        throw ToolError(QCoreApplication::translate("quorvane-font", "a sheet of %1 differing pairs at %2 pixels a dot would be %3 x %4 pixels, "
                                                    "more than a sheet can be; draw smaller (--scale)")
                            .arg(pairs.size()).arg(options.scale).arg(sheet.width()).arg(sheet.height()));
    const QImage picture = drawDiffSheet(sheet, [&](qsizetype i) {
        const GlyphDifference &pair = pairs.at(i);
        return DiffPair{pair.key < kPastCodes ? codeText(quint16(pair.key)) : QString::number(pair.key - kPastCodes),
                        a.glyph(pair.recordA), b.glyph(pair.recordB)};
    });
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "PNG"))
        throw ToolError(toolMessage(ToolMessage::CannotMakePng));
    writeOutputFile(options.sheetPath, png, {options.a.path, options.b.path});
}

} // namespace

void checkDiffOptions(const DiffOptions &options)
{
    if (options.a.order.hasCodes() != options.b.order.hasCodes())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "diff: compare both fonts by code or both by record number"));
    if (!options.sheetPath.isEmpty())
        checkOutputPath(options.sheetPath, {options.a.path, options.b.path});
}

DiffResult runDiff(const DiffOptions &options)
{
    const MappedFont a(options.a);
    const MappedFont b(options.b);
    checkSameCells(options, a, b);
    DiffResult result;
    for (qint32 key : keysOf(options, a, b)) {
        const qint32 recordA = a.recordOf(key);
        const qint32 recordB = b.recordOf(key);
        if (recordA < 0 || recordB < 0) {
            if (recordA >= 0)
                result.onlyInA.append(key);
            else if (recordB >= 0)
                result.onlyInB.append(key);
            continue;
        }
        ++result.compared;
        if (const qint64 dots = compareRecords(options, a, recordA, b, recordB)) {
            result.differing.append({key, recordA, recordB, dots});
            result.differingDots += dots;
        }
    }
    if (!options.sheetPath.isEmpty())
        writeSheet(options, result, a, b);
    return result;
}
