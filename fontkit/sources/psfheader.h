#ifndef QUORVANE_PSFHEADER_H
#define QUORVANE_PSFHEADER_H

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// The Linux console's font, PSF, as a file says it is one. Two versions:
//
//  PSF 1: 0x36 0x04, a mode byte (0x01: 512 glyphs, else 256; 0x02 or
//  0x04: a Unicode table follows the glyphs), the bytes a glyph (its
//  height: the cell is 8 dots wide, a byte a row). The table gives each
//  glyph in turn 16-bit little-endian characters, 0xFFFE before a
//  sequence of characters drawn as that one glyph, 0xFFFF after the last.
//
//  PSF 2: 72 B5 4A 86, then 32-bit little-endian words: version (0), the
//  header's size, flags (0x01: a Unicode table), the glyph count, the
//  bytes a glyph, height, width. Rows of ⌈width / 8⌉ bytes. The table
//  gives each glyph its characters in UTF-8, 0xFE before a sequence, 0xFF
//  after the last.
//
// Either way a glyph is its rows, the leftmost dot in a byte's top bit,
// ink 1, and the glyphs are in the font's own order: only the table says
// which character each draws.

struct PsfHeader
{
    int version = 0;          // 1 or 2
    qint64 glyphCount = 0;
    int width = 0;
    int height = 0;
    qint64 glyphSize = 0;     // bytes a glyph
    qint64 headerSize = 0;    // where the first glyph starts
    bool hasUnicodeTable = false;
    qint64 mappedGlyphs = 0;  // glyphs the table gives a character or a sequence
    // The glyph the table gives the letter A, a glyph worth showing first.
    std::optional<qint64> letterGlyph;
    qint64 end = 0;           // where the font ends: after its glyphs and its table
    qint64 fileSize = 0;

    qint64 glyphsEnd() const { return headerSize + glyphCount * glyphSize; }
    // Bytes of the file after the font's end: another font, or padding.
    qint64 restSize() const { return fileSize - end; }
};

// Whether `start` (a file's first bytes) opens a PSF font: PSF 2's four
// bytes, or PSF 1's two followed by a mode kbd loads, 0 to 5 (two bytes
// alone could as well be a raw font's first row).
bool hasPsfMagic(QByteArrayView start);

// `length` bytes of the file from `offset` (fewer past its end).
using PsfReader = std::function<QByteArray(qint64 offset, qint64 length)>;

// The font's header and the extent of its Unicode table, checked whole:
// a header cut short, sizes that contradict each other, a cell the toolkit
// does not read, more glyphs than the file holds, a table that runs past
// the file's end. Each is a ToolError of one line naming `name`; nothing
// the header says is believed before it is checked against the file.
// `start` holds the file's first bytes (its header at least, when the file
// has that many); the table is read through `read`.
PsfHeader parsePsfHeader(QByteArrayView start, qint64 fileSize, const PsfReader &read, const QString &name);

// The header of the file at `path` when it starts like a PSF font; nothing
// when it does not, or cannot be read (the reading proper says why). A
// file that starts like one and is broken is a ToolError.
std::optional<PsfHeader> readPsfHeader(const QString &path);

#endif
