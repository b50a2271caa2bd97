#ifndef QUORVANE_ENCODINGS_H
#define QUORVANE_ENCODINGS_H

#include <QLatin1StringView>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <span>

// The character encodings whose code order a font file can follow: one
// row per encoding holds every fact about it that the program uses, so
// that adding an encoding means adding one row.

// A run of valid code bytes, first to last. Every byte from `from` up to
// the next band's `from` is numbered by this band, valid or not, so a byte
// outside the lists still has a record number: the count of valid bytes
// in the bands before, plus byte - first.
struct CodeBand
{
    int from;
    int first;
    int last;
};

// The valid lead or trail bytes of an encoding: one or two bands.
class CodeBands
{
public:
    constexpr CodeBands(CodeBand band) : m_bands{band, band}, m_count(1) {}
    constexpr CodeBands(CodeBand low, CodeBand high) : m_bands{low, high}, m_count(2) {}

    constexpr std::span<const CodeBand> bands() const { return {m_bands.data(), size_t(m_count)}; }

    // How many bytes are valid.
    constexpr int size() const
    {
        int count = 0;
        for (const CodeBand &band : bands())
            count += band.last - band.first + 1;
        return count;
    }

    // Position of `byte` in the ascending list of valid bytes; for a byte
    // outside the list, what its band's numbering gives (wrapping, never
    // undefined).
    qint32 ordinal(qint32 byte) const;

    // The reverse for valid bytes: the byte at `ordinal` in the ascending
    // list of valid bytes, or -1 when the list is shorter.
    int byteAt(qint32 ordinal) const;

private:
    std::array<CodeBand, 2> m_bands;
    int m_count;
};

// How a code becomes the two 7-bit bytes (0x21-0x7E each) under which the
// X11 bitmap fonts of GB2312 and JIS X 0208 store their glyphs: EUC codes
// lose their high bits, Shift JIS codes are rearranged.
enum class SevenBitForm { ClearHighBits, FromShiftJis };

// How an X11 (BDF) font of the encoding's own codes names its character
// set, and whether it stores a code as two 7-bit bytes (sevenBitForm) or
// as the encoding's bytes.
struct X11Charset
{
    const char *registry;  // CHARSET_REGISTRY, "GB2312.1980"
    const char *encoding;  // CHARSET_ENCODING, "0"
    bool sevenBit;
};

// A run of codes, first to last; {0, 0} is none.
struct CodeRange
{
    int first = 0;
    int last = 0;
};

struct Encoding
{
    const char *name;       // as the encoding list shows it
    CodeBands lead;
    CodeBands trail;
    const char *charset;    // glibc iconv's name; nullptr: a code is a code point
    X11Charset x11;
    SevenBitForm sevenBitForm = SevenBitForm::ClearHighBits;
    // What the font files people hold do with the table, besides holding it
    // whole: where they often start (hanzi only, kanji only; 0: nowhere
    // else), a zone in the middle they often leave out, and the last lead
    // byte of the user-defined rows some carry past the table's end (0:
    // none, the table ends at the last lead byte).
    int usualFirstCode = 0;
    CodeRange leftOutZone = {};
    int lastExtraLead = 0;
    // Other iconv tables of the same encoding, which some converters and
    // systems use and which give a few codes other characters (Windows'
    // CP932 and glibc's SHIFT_JIS at 8160, the wave dash): answers about a
    // code name them where they disagree. Up to two; nullptr: none.
    std::array<const char *, 2> otherCharsets = {};

    QLatin1StringView displayName() const { return QLatin1StringView(name); }

    // Records follow each other lead byte by lead byte, one record for
    // every valid trail byte.
    qint32 recordsPerLead() const { return trail.size(); }
    qint32 recordCount() const { return lead.size() * trail.size(); }
};

// All encodings, in the order of the viewer's encoding list; a position in
// it is what the settings file stores.
std::span<const Encoding> encodings();
// How many there are, for tables sized at compile time (checked against
// the table itself).
constexpr int kEncodingCount = 5;

// The encoding of that name, compared exactly (case-sensitively); nullptr
// for any other name, an empty one included.
const Encoding *findEncoding(QStringView name);

// The same, ignoring case: for names typed on a command line.
const Encoding *findEncodingIgnoringCase(QStringView name);

#endif
