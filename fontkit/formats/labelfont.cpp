/*
 * Turns short strings into blocks of grey pixels from a built-in dot table. drawLabel looks up
 * each character's rows, then fills one scale x scale square per inked dot, clipped to the image.
 * labelWidth uses the same character pitch, so a caller can place a label before drawing it.
 */
#include "formats/labelfont.h"

#include <cstring>

namespace {

// Each character as 7 rows of 5 dots, '#' inked.
struct LabelGlyph
{
    char character;
    const char *rows;
};

// Row r, column c of a glyph is at index r * 5 + c, so each string needs exactly 35 characters.
constexpr LabelGlyph kGlyphs[] = {
    {'0', ".###.#...##..###.#.###..##...#.###."},
    {'1', "..#...##....#....#....#....#...###."},
    {'2', ".###.#...#....#...#...#...#...#####"},
    {'3', "#####...#...#.....#.....##...#.###."},
    {'4', "...#...##..#.#.#..#.#####...#....#."},
    {'5', "######....####.....#....##...#.###."},
    {'6', "..##..#...#....####.#...##...#.###."},
    {'7', "#####....#...#...#...#....#....#..."},
    {'8', ".###.#...##...#.###.#...##...#.###."},
    {'9', ".###.#...##...#.####....#...#..##.."},
    {'A', ".###.#...##...#######...##...##...#"},
    {'B', "####.#...##...#####.#...##...#####."},
    {'C', ".###.#...##....#....#....#...#.###."},
    {'D', "###..#..#.#...##...##...##..#.###.."},
    {'E', "######....#....####.#....#....#####"},
    {'F', "######....#....####.#....#....#...."},
    {'+', ".......#....#..#####..#....#......."},
    {'-', "...............#####..............."},
};

const char *rowsOf(QChar c)
{
    for (const LabelGlyph &glyph : kGlyphs) {
        if (QLatin1Char(glyph.character) == c)
            return glyph.rows;
    }
    // A space ends here too, as do lowercase letters: the match is exact.
    return nullptr;
}

} // namespace

int labelWidth(const QString &text, int scale)
{
    // The last character has no gap after it: 3 characters at scale 2 take 3 * 6 * 2 - 2 = 34
    // pixels.
    return text.isEmpty() ? 0 : int(text.size()) * (kLabelDotsWide + 1) * scale - scale;
}

void drawLabel(QImage &grey, int x, int y, const QString &text, int scale, uchar shade)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char *rows = rowsOf(text.at(i));
        // Counted from the index, so a character without a glyph still leaves a blank cell.
        const int left = x + int(i) * (kLabelDotsWide + 1) * scale;
        for (int row = 0; rows && row < kLabelDotsHigh; ++row) {
            for (int column = 0; column < kLabelDotsWide; ++column) {
                if (rows[row * kLabelDotsWide + column] != '#')
                    continue;
                for (int py = y + row * scale; py < y + (row + 1) * scale; ++py) {
                    if (py < 0 || py >= grey.height())
                        continue;
                    uchar *line = grey.scanLine(py);
                    // With left -3 and scale 2, column 1 spans -1 to 1 and is cut to pixel 0.
                    const int from = qMax(0, left + column * scale);
                    const int to = qMin(grey.width(), left + (column + 1) * scale);
                    // A dot wholly outside gives to <= from; its difference, if negative, would
                    // become a huge size_t.
                    if (to > from)
                        std::memset(line + from, shade, size_t(to - from));
                }
            }
        }
    }
}
