/*
 * Draws a range of a font's records as a grid of 16 columns and saves it as a PNG. runSheet()
 * checks the output path, reads the font, draws, encodes and writes, stopping at the first error.
 * drawSheet() first has sheetRows() assign records to rows, as the image's height depends on how
 * many rows and gaps there are, and then walks the same rows to paint them. The painting helpers
 * write one byte per pixel, so the image must stay Format_Grayscale8.
 */
#include "sheet.h"

#include "labelfont.h"
#include "safeoutput.h"

#include <QBuffer>

#include <cstring>

namespace {

constexpr int kColumns = 16;

struct SheetRow
{
    QString label;
    qint32 records[kColumns];  // -1: no record in this place
    bool startsBlock = false;
};

QList<SheetRow> sheetRows(const CodeOrder &order, qint32 first, qint32 end)
{
    QList<SheetRow> rows;
    qint64 currentKey = -1;
    int currentLead = -1;
    for (qint32 record = first; record < end; ++record) {
        const std::optional<quint16> code = order.codeAt(record);
        // The code without its last hex digit picks the row and that digit the column: B0A1 has
        // key B0A and goes to column 1. A record without a code goes by its number: 100 has key 6,
        // label 96 and column 4. Rows that would hold no record are not made.
        const qint64 key = code ? *code >> 4 : record / kColumns;
        if (key != currentKey) {
            SheetRow row;
            std::fill(std::begin(row.records), std::end(row.records), -1);
            row.label = code ? codeText(quint16(key << 4)) : QString::number(key * kColumns);
            const int lead = code ? *code >> 8 : -1;
            // A gap goes before a row whose high byte differs from that of the row above, as from
            // B0FE to B1A1. Records without a code count as lead -1.
            row.startsBlock = !rows.isEmpty() && lead != currentLead;
            currentLead = lead;
            currentKey = key;
            rows.append(row);
        }
        rows.last().records[code ? *code & 15 : record % kColumns] = record;
    }
    return rows;
}

// Clips at the top and bottom but not at the sides: x and width must lie inside the image, or
// memset runs past the line.
void fillRect(QImage &image, int x, int y, int width, int height, uchar value)
{
    for (int py = qMax(0, y); py < qMin(image.height(), y + height); ++py)
        std::memset(image.scanLine(py) + x, value, size_t(width));
}

// Draws one row of dots enlarged into the first of its pixel lines, then
// copies that line to the others.
void drawGlyph(QImage &image, int left, int top, const GlyphBitmap &glyph, int scale)
{
    const int width = glyph.width() * scale;
    for (int y = 0; y < glyph.height(); ++y) {
        const char *dots = glyph.rowData(y);
        uchar *first = image.scanLine(top + y * scale) + left;
        bool inked = false;
        for (int x = 0; x < glyph.width(); ++x) {
            if (!dots[x])
                continue;
            inked = true;
            for (int i = 0; i < scale; ++i)
                first[x * scale + i] = kSheetInk;
        }
        // A row of dots without ink needs no copies, as the paper filled in beforehand shows
        // through.
        for (int py = 1; inked && py < scale; ++py)
            std::memcpy(image.scanLine(top + y * scale + py) + left, first, size_t(width));
    }
}

} // namespace

QImage drawSheet(const RawFont &font, const CodeOrder &order, qint32 first, qint32 count, int scale)
{
    // Added in 64 bits, as first + count can exceed qint32, then cut at the font's end: 500
    // records from 8000 in a font of 8178 end at 8178. A negative first uses up part of the count:
    // -5 with 10 draws records 0 to 4.
    const qint32 end = qint32(qMin<qint64>(qint64(first) + qMax(count, 0), font.recordCount()));
    const QList<SheetRow> rows = sheetRows(order, qMax(first, 0), end);
    const RecordLayout &layout = font.layout();
    const int cellWidth = layout.width * scale + 1;   // one grid line after each cell
    const int cellHeight = layout.height * scale + 1;
    // For example, 16 dots at scale 2 make a cell 33 pixels high, and labels of scale 33 / 12 = 2.
    const int labelScale = qBound(1, cellHeight / 12, 4);
    const int pad = 2 * labelScale;
    qsizetype longest = 4;
    for (const SheetRow &row : rows)
        longest = qMax(longest, row.label.size());
    const int labelColumn = labelWidth(QString(longest, QLatin1Char('0')), labelScale) + 2 * pad;
    const int headerHeight = kLabelDotsHigh * labelScale + 2 * pad;
    const int blockGap = 2 * pad;
    // Must add up as `top` does in the painting loop below; the extra 1 is the last row's closing
    // grid line.
    int height = headerHeight + 1;
    for (const SheetRow &row : rows)
        height += cellHeight + (row.startsBlock ? blockGap : 0);

    QImage image(labelColumn + kColumns * cellWidth + 1, height, QImage::Format_Grayscale8);
    if (image.isNull())
        return image;
    image.fill(kSheetPaper);
    for (int column = 0; column < kColumns; ++column) {
        const QString digit = QString::number(column, 16).toUpper();
        drawLabel(image, labelColumn + column * cellWidth + 1 + (cellWidth - labelWidth(digit, labelScale)) / 2,
                  pad, digit, labelScale, kSheetLabel);
    }
    int top = headerHeight;
    for (const SheetRow &row : rows) {
        if (row.startsBlock)
            top += blockGap;
        fillRect(image, labelColumn, top, kColumns * cellWidth + 1, 1, kSheetGrid);
        drawLabel(image, pad, top + 1 + (cellHeight - 1 - kLabelDotsHigh * labelScale) / 2, row.label, labelScale, kSheetLabel);
        for (int column = 0; column < kColumns; ++column) {
            const int left = labelColumn + column * cellWidth;
            fillRect(image, left, top, 1, cellHeight + 1, kSheetGrid);
            if (row.records[column] < 0)
                fillRect(image, left + 1, top + 1, cellWidth - 1, cellHeight - 1, kSheetNoCode);
            else
                drawGlyph(image, left + 1, top + 1, font.glyph(row.records[column]), scale);
        }
        fillRect(image, labelColumn + kColumns * cellWidth, top, 1, cellHeight + 1, kSheetGrid);
        top += cellHeight;
        // Falls on the next row's top line unless a gap follows, where it closes the block.
        fillRect(image, labelColumn, top, kColumns * cellWidth + 1, 1, kSheetGrid);
    }
    return image;
}

SheetResult runSheet(const SheetOptions &options)
{
    SheetResult result;
    result.error = checkOutputPath(options.outputPath, {options.fontPath});
    if (!result.error.isEmpty())
        return result;
    // Passing first as the record that must exist keeps the subtraction below at 1 or more.
    const std::optional<RawFont> font = RawFont::read(options.fontPath, options.layout, &result.error, options.first);
    if (!font)
        return result;
    const qint32 count = options.count.value_or(font->recordCount() - options.first);
    const QImage sheet = drawSheet(*font, options.order, options.first, count, options.scale);
    if (sheet.isNull()) {
        result.error = QStringLiteral("a sheet of %1 records at %2 pixels a dot is too large; "
                                      "draw fewer records (--count) or smaller (--scale)")
                           .arg(count).arg(options.scale);
        return result;
    }
    // Encoded in memory first, so a failed encoding leaves the output file untouched.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!sheet.save(&buffer, "PNG")) {
        result.error = QStringLiteral("cannot make a PNG of the sheet");
        return result;
    }
    result.error = writeOutputFile(options.outputPath, png, {options.fontPath});
    // Filled in even if the write failed, so `error` is what tells success.
    result.glyphs = qMin(count, font->recordCount() - options.first);
    result.size = sheet.size();
    return result;
}
