#ifndef QUORVANE_PROBE_REFERENCES_H
#define QUORVANE_PROBE_REFERENCES_H

#include "encodings.h"
#include "model/codeorder.h"

#include <QtGlobal>

#include <array>
#include <optional>
#include <span>
#include <vector>

struct Encoding;

// The characters the probe looks for in a file, and where each code order
// puts them. A file is read in the code order of each encoding of the
// table, and by record number: a single-byte font, record n is character n.

// Every order a file is read in: the encodings' in the table's order, then
// record numbers.
constexpr size_t kProbedOrders = kEncodingCount + 1;
std::span<const CodeOrder> probedOrders();
// An order's place in probedOrders(), for what is kept per order.
size_t placeOf(const CodeOrder &order);
// A single-byte font holds at most this many codes: a reading by record
// number past it is none, and a UNICODE reading that ends below it is a
// single-byte font.
constexpr qint64 kSingleByteCodes = 0x100;

// The order of a reading's encoding; by record number for nullptr.
CodeOrder orderOf(const Encoding *encoding);

struct ReferenceCharacter
{
    char32_t character;
    // Its record number in each order, by placeOf(); -1 where the order
    // has no code for it.
    std::array<qint32, kProbedOrders> ordinals;

    qint32 ordinalIn(const CodeOrder &order) const { return ordinals[placeOf(order)]; }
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
std::optional<char32_t> characterOfOrdinal(const CodeOrder &order, qint64 ordinal);

// The positions in referenceCharacters() of the characters an order holds.
const std::vector<int> &charactersOfOrder(const CodeOrder &order);

#endif
