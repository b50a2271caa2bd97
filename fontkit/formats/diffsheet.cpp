/*
 * Paints pairs of glyphs into one indexed picture. The layout's constructor fixes the size of a
 * pair's cell from both record layouts, and width(), height() and the drawing loop all step by it.
 * drawDiffSheet() casts both sizes to int without asking fits(), so that check belongs before the
 * call.
 */
#include "formats/diffsheet.h"

#include "formats/labelfont.h"
#include "formats/sheetpicture.h"

namespace {

constexpr int kPairsPerRow = 4;
constexpr int kLabelScale = 2;
constexpr int kMargin = 8;  // pixels around each pair and between its glyphs
constexpr int kLabelHeight = kLabelDotsHigh * kLabelScale + 4;

// Grey levels, but for the two marks, which are red.
QList<QRgb> palette()
{
    QList<QRgb> colours(256);
    for (int level = 0; level < 256; ++level)
        colours[level] = qRgb(level, level, level);
    // Replaces the two darkest greys after black; the other indices stay their own grey level.
    colours[kDiffOnlyHere] = qRgb(220, 0, 0);
    colours[kDiffOnlyThere] = qRgb(255, 190, 190);
    return colours;
}

// One glyph of a pair at (left, top), each dot marked against the other's.
void drawGlyph(QImage &sheet, int left, int top, const GlyphBitmap &glyph, const GlyphBitmap &other, int scale)
{
    // Nothing is clipped here: a glyph must be no larger than its cell in the layout.
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const bool here = glyph.dot(x, y);
            const bool there = other.dot(x, y);
            const uchar shade = here ? (there ? kDiffInk : kDiffOnlyHere) : (there ? kDiffOnlyThere : kDiffPaper);
            for (int py = 0; py < scale; ++py)
                std::fill_n(sheet.scanLine(top + y * scale + py) + left + x * scale, scale, shade);
        }
    }
}

} // namespace

// Two 16-dot cells at scale 4 take 32 * 4 + 8 = 136 pixels, or a ten-character label's width if
// that is more, plus 16 of margin.
DiffSheetLayout::DiffSheetLayout(const RecordLayout &a, const RecordLayout &b, int scale, qsizetype pairs)
    : scale(scale), pairs(pairs), widthA(a.width), heightA(a.height), widthB(b.width), heightB(b.height),
      pairWidth(qMax((a.width + b.width) * scale + kMargin, labelWidth(QStringLiteral("FFFFFFFFFF"), kLabelScale)) + 2 * kMargin),
      pairHeight(kLabelHeight + qMax(a.height, b.height) * scale + 2 * kMargin)
{
}

qint64 DiffSheetLayout::width() const
{
    return qint64(pairWidth) * qMin<qint64>(qMax<qint64>(pairs, 1), kPairsPerRow);
}

qint64 DiffSheetLayout::height() const
{
    // Rounds up to whole rows: 5 pairs give (5 + 3) / 4 = 2. No pairs count as one, which keeps a
    // row.
    return qint64(pairHeight) * ((qMax<qint64>(pairs, 1) + kPairsPerRow - 1) / kPairsPerRow);
}

bool DiffSheetLayout::fits() const
{
    return width() * height() <= kLargestSheetPixels && height() <= kHighestSheet;
}

QImage drawDiffSheet(const DiffSheetLayout &layout, const std::function<DiffPair(qsizetype)> &pairOf)
{
    QImage sheet(int(layout.width()), int(layout.height()), QImage::Format_Indexed8);
    if (sheet.isNull())
        return sheet;
    sheet.setColorTable(palette());
    sheet.fill(kDiffBackground);
    for (qsizetype i = 0; i < layout.pairs; ++i) {
        const DiffPair pair = pairOf(i);
        const int left = int(i % kPairsPerRow) * layout.pairWidth + kMargin;
        const int top = int(i / kPairsPerRow) * layout.pairHeight + kMargin;
        drawLabel(sheet, left, top, pair.label, kLabelScale, kDiffLabel);
        const int glyphTop = top + kLabelHeight;
        drawGlyph(sheet, left, glyphTop, pair.a, pair.b, layout.scale);
        // The glyphs swap roles, so that B's own extra dots are the red ones. The offset is the
        // layout's cell width, not the glyph's.
        drawGlyph(sheet, left + layout.widthA * layout.scale + kMargin, glyphTop, pair.b, pair.a, layout.scale);
    }
    return sheet;
}
