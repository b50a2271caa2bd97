#ifndef QUORVANE_EXPORTFONT_H
#define QUORVANE_EXPORTFONT_H

#include "model/recordlayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CodeConverter;
struct Encoding;
struct FontDescription;

// A raw font on its way into another program's format (BDF, PSF). Those
// formats store every glyph as rows of dots, the first dot in a byte's top
// bit, ink 1, and name each glyph by its character or code; this holds
// what each record stands for, and the writers are given the records in
// that one layout, one at a time.

struct ExportGlyph
{
    std::optional<quint16> code;        // its code in the font's encoding
    std::optional<char32_t> character;  // the Unicode character it draws
};

struct ExportFont
{
    QString name;       // the source's family name, for the font's own name
    int width = 0;
    int height = 0;
    int ascent = 0;     // rows above the baseline; the rest is the descent
    const Encoding *encoding = nullptr;  // the encoding of the codes; nullptr: none
    QList<ExportGlyph> glyphs;  // one per record

    qsizetype rowBytes() const { return (width + 7) / 8; }
    qsizetype glyphSize() const { return rowBytes() * height; }
};

// The font a writer is told of: what each record
// stands for (the subset's or the order's codes and their characters, or
// for records by number the bytes of the description's one-byte set); a
// ToolError when that set is unknown.
ExportFont exportInfo(const FontDescription &font);

// Only the characters of its glyphs, one per record: for a writer that
// needs no codes, with no glyph list made for a whole font.
QList<std::optional<char32_t>> exportCharacters(const FontDescription &font);

// Record bytes in `layout` as exportLayout() wants them.
QByteArray recordInExportLayout(QByteArrayView record, const RecordLayout &layout);

// The layout these formats store.
RecordLayout exportLayout(int width, int height);

// "BDF stores rows, msb first, ink 1: the 16x16 columns lsb ink-0 records are
// converted" as a writer's note, or no note when `layout` is that already.
QStringList exportLayoutNotes(const RecordLayout &layout, const QString &formatName);

// What records stand for when record i holds codes[i]: the code and its
// character through `converter`. A control character (C0, DEL, C1) stands
// for nothing: a glyph in its place (a UNICODE font's first records) is no
// picture of a character, and a console or terminal must not draw it for
// a control.
QList<ExportGlyph> glyphsOfCodes(const QList<quint16> &codes, CodeConverter &converter);

// What records numbered from 0 stand for in a single-byte font: record n is
// byte n of `charset` (an iconv name, "CP437") through iconv; with no
// charset, records 0x20-0x7E are ASCII. Control characters, records past
// 0xFF and bytes iconv has no character for stand for nothing: no guess.
// A charset iconv does not know is a ToolError.
QList<ExportGlyph> glyphsOfBytes(qint32 records, const QByteArray &charset);

// The ascent given to a raw font with no baseline of its own: the bottom
// eighth of the cell (rounded) is the descent, as in GNU Unifont's 16 rows
// (14 + 2) and the usual 8 x 16 console fonts.
int defaultAscent(int height);

#endif
