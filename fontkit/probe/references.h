#ifndef QUORVANE_PROBE_REFERENCES_H
#define QUORVANE_PROBE_REFERENCES_H

#include "encodings.h"

#include <QtGlobal>

#include <array>
#include <optional>
#include <span>
#include <vector>

struct Encoding;

// The characters the probe looks for in a file, and where each code order
// puts them. An order is one of the encodings, or plain numbering (a
// single-byte font: record n is character n).

// Orders: the encodings' positions in encodings(), then plain numbering.
constexpr int kNumbered = kEncodingCount;
constexpr int kOrders = kNumbered + 1;

// The encoding of an order; nullptr for plain numbering.
const Encoding *encodingOfOrder(int order);
// The order of an encoding of the table; plain numbering for nullptr.
int orderOfEncoding(const Encoding *encoding);

struct ReferenceCharacter
{
    char32_t character;
    // Its record number in each order; -1 where the order has no code for it.
    std::array<qint32, kOrders> ordinal;
};

// Simple hanzi of few bold strokes (in every CJK character set; several
// change when turned or mirrored), Latin letters that are not their own
// mirror image, and characters spread over each code table, so that a file
// cut short or with a zone left out still holds some.
const std::vector<ReferenceCharacter> &referenceCharacters();

// Whether a character is a CJK ideograph: a font's hanzi (kanji), drawn
// alike by every font of a script, where symbols, kana and Latin letters
// of one code table differ much from font to font.
constexpr bool isIdeograph(char32_t character)
{
    return (character >= 0x4E00 && character <= 0x9FFF) || (character >= 0x3400 && character <= 0x4DBF);
}

// The character of an order's record number; nothing where the order has
// none (an unassigned code, past the table).
std::optional<char32_t> characterOfOrdinal(int order, qint64 ordinal);

// The positions in referenceCharacters() of the characters an order holds.
const std::vector<int> &charactersOfOrder(int order);

#endif
