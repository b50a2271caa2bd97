#include "formats/sheetpicture.h"

#include "formats/labelfont.h"

#include <cstring>

namespace {

constexpr int kColumns = 16;

struct SheetRow
{
    QString label;
    qint32 records[kColumns];  // -1: no record in this place
    bool startsBlock = false;
};

// The records drawn, first .. end - 1, fall in two runs: those with codes
// (a code order's whole font; none in record order), drawn a lead byte to a
// block, then those past the last code, sixteen record numbers a row.
struct SheetRange
{
    qint32 first;
    qint32 end;
    qint32 codesEnd;  // the first record without a code

    SheetRange(const CodeOrder &order, qint32 recordCount, qint32 first, qint32 count)
        : first(qMax(first, 0)),
          end(qint32(qMin<qint64>(qint64(this->first) + qMax(count, 0), recordCount))),
          codesEnd(qBound(this->first, order.recordCount().value_or(0), qMax(this->first, end)))
    {
    }

    // Rows of record numbers: sixteen to a row, aligned on multiples of 16.
    qint64 numberRows() const { return codesEnd < end ? (end - 1) / kColumns - codesEnd / kColumns + 1 : 0; }
};

// Walks the rows of the sheet in order, handing each to `row`.
template<typename RowFunction>
void forEachRow(const CodeOrder &order, const SheetRange &range, RowFunction row)
{
    SheetRow current;
    bool open = false;
    int currentLead = -1;
    bool any = false;
    qint64 currentKey = -1;
    for (qint32 record = range.first; record < range.end; ++record) {
        const std::optional<quint16> code = record < range.codesEnd ? order.codeAt(record) : std::nullopt;
        // Code rows and number rows never share a key.
        const qint64 key = code ? *code >> 4 : (qint64(1) << 32) + record / kColumns;
        if (!open || key != currentKey) {
            if (open)
                row(current);
            std::fill(std::begin(current.records), std::end(current.records), -1);
            current.label = code ? codeText(quint16(*code & 0xFFF0)) : QString::number(qint64(record / kColumns) * kColumns);
            const int lead = code ? *code >> 8 : -1;
            current.startsBlock = any && lead != currentLead;
            currentLead = lead;
            currentKey = key;
            open = any = true;
        }
        current.records[code ? *code & 15 : record % kColumns] = record;
    }
    if (open)
        row(current);
}

// The sizes the sheet's parts take at a cell size, scale and label length.
struct SheetMetrics
{
    int cellWidth;
    int cellHeight;
    int labelScale;
    int pad;
    int labelColumn;
    int headerHeight;
    int blockGap;

    SheetMetrics(const RecordLayout &layout, int scale, qsizetype longestLabel)
        : cellWidth(layout.width * scale + 1),  // one grid line after each cell
          cellHeight(layout.height * scale + 1),
          labelScale(qBound(1, cellHeight / 12, 4)),
          pad(2 * labelScale),
          labelColumn(labelWidth(QString(qMax<qsizetype>(longestLabel, 4), QLatin1Char('0')), labelScale) + 2 * pad),
          headerHeight(kLabelDotsHigh * labelScale + 2 * pad),
          blockGap(2 * pad)
    {
    }

    qint64 width() const { return labelColumn + qint64(kColumns) * cellWidth + 1; }
};

// The longest row label: a code's four digits, or the last number row's.
qsizetype longestLabel(const SheetRange &range)
{
    return range.numberRows() > 0 ? QString::number(qint64((range.end - 1) / kColumns) * kColumns).size() : 4;
}

SheetSize sizeOf(const RecordLayout &layout, const CodeOrder &order, const SheetRange &range, int scale)
{
    const SheetMetrics metrics(layout, scale, longestLabel(range));
    qint64 rows = range.numberRows();
    qint64 blocks = 0;
    // Codes are at most 65,536 records: walked; number rows are counted.
    const SheetRange codes{order, range.codesEnd, range.first, range.codesEnd - range.first};
    qint64 codeRows = 0;
    forEachRow(order, codes, [&](const SheetRow &row) {
        ++codeRows;
        blocks += row.startsBlock ? 1 : 0;
    });
    if (codeRows > 0 && rows > 0)
        ++blocks;  // the number rows start a block of their own
    rows += codeRows;
    return {metrics.width(), metrics.headerHeight + 1 + rows * metrics.cellHeight + blocks * metrics.blockGap};
}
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
        for (int py = 1; inked && py < scale; ++py)
            std::memcpy(image.scanLine(top + y * scale + py) + left, first, size_t(width));
    }
}

} // namespace

SheetSize sheetSize(const RecordLayout &layout, qint32 recordCount, const CodeOrder &order,
                    qint32 first, qint32 count, int scale)
{
    return sizeOf(layout, order, SheetRange(order, recordCount, first, count), scale);
}

QImage drawSheet(const RawFont &font, const CodeOrder &order, qint32 first, qint32 count, int scale)
{
    const SheetRange range(order, font.recordCount(), first, count);
    const SheetSize size = sizeOf(font.layout(), order, range, scale);
    if (!size.fits())
        return QImage();
    const SheetMetrics metrics(font.layout(), scale, longestLabel(range));
    const int cellWidth = metrics.cellWidth;
    const int cellHeight = metrics.cellHeight;
    const int labelScale = metrics.labelScale;
    const int pad = metrics.pad;
    const int labelColumn = metrics.labelColumn;
    QImage image(int(size.width), int(size.height), QImage::Format_Grayscale8);
    if (image.isNull())
        return image;
    image.fill(kSheetPaper);
    for (int column = 0; column < kColumns; ++column) {
        const QString digit = QString::number(column, 16).toUpper();
        drawLabel(image, labelColumn + column * cellWidth + 1 + (cellWidth - labelWidth(digit, labelScale)) / 2,
                  pad, digit, labelScale, kSheetLabel);
    }
    int top = metrics.headerHeight;
    forEachRow(order, range, [&](const SheetRow &row) {
        if (row.startsBlock)
            top += metrics.blockGap;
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
        fillRect(image, labelColumn, top, kColumns * cellWidth + 1, 1, kSheetGrid);
    });
    return image;
}

