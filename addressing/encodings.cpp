#include "encodings.h"

#include "wrapping.h"

#include <iterator>

namespace {

// GB2312 counts one band of trail bytes; GBK, BIG5 and SJIS skip a gap
// after 0x7E whose bytes are numbered with the band above it; SJIS also
// skips lead bytes 0xA0-0xDF, numbered with the band below until 0xE0.
constexpr Encoding kEncodings[] = {
    // Files often hold the hanzi alone, from B0A1, or leave out the rows
    // AA-AF that no character uses; some carry the user rows F8-FE.
    {"GB2312", {{0x00, 0xA1, 0xF7}}, {{0x00, 0xA1, 0xFE}}, "GB2312", {"GB2312.1980", "0", true},
     SevenBitForm::ClearHighBits, 0xB0A1, {0xAAA1, 0xAFFE}, 0xFE},
    // GB18030 gives GBK's user-defined rows their private-use characters.
    {"GBK", {{0x00, 0x81, 0xFE}}, {{0x00, 0x40, 0x7E}, {0x7F, 0x80, 0xFE}}, "GBK", {"GBK", "0", false},
     SevenBitForm::ClearHighBits, 0, {}, 0, {"GB18030", nullptr}},
    // Hanzi from A440; the rarely used C6A1-C8FE is often left out; user
    // rows FA-FE follow the table in some files. The Hong Kong table reads
    // some punctuation (A145 as U+2022, not U+2027) and C6A1-C8FE otherwise.
    {"BIG5", {{0x00, 0xA1, 0xF9}}, {{0x00, 0x40, 0x7E}, {0x7F, 0xA1, 0xFE}}, "BIG5", {"BIG5", "0", false},
     SevenBitForm::ClearHighBits, 0xA440, {0xC6A1, 0xC8FE}, 0xFE, {"BIG5-HKSCS", nullptr}},
    // glibc's SHIFT_JIS is JIS X 0208 without the Windows additions (CP932);
    // kanji files start at 889F.
    {"SJIS", {{0x00, 0x81, 0x9F}, {0xE0, 0xE0, 0xFC}}, {{0x00, 0x40, 0x7E}, {0x7F, 0x80, 0xFC}}, "SHIFT_JIS",
     {"JISX0208.1983", "0", true}, SevenBitForm::FromShiftJis, 0x889F, {}, 0, {"CP932", nullptr}},
    {"UNICODE", {{0x00, 0x00, 0xFF}}, {{0x00, 0x00, 0xFF}}, nullptr, {"ISO10646", "1", false}},
};

const Encoding *find(QStringView name, Qt::CaseSensitivity sensitivity)
{
    for (const Encoding &encoding : kEncodings) {
        if (name.compare(encoding.displayName(), sensitivity) == 0)
            return &encoding;
    }
    return nullptr;
}

} // namespace

qint32 CodeBands::ordinal(qint32 byte) const
{
    const std::span<const CodeBand> all = bands();
    size_t band = 0;
    qint32 before = 0;
    while (band + 1 < all.size() && byte >= all[band + 1].from) {
        before += all[band].last - all[band].first + 1;
        ++band;
    }
    return wrappingAdd(wrappingSub(byte, all[band].first), before);
}

int CodeBands::byteAt(qint32 ordinal) const
{
    if (ordinal < 0)
        return -1;
    for (const CodeBand &band : bands()) {
        const int count = band.last - band.first + 1;
        if (ordinal < count)
            return band.first + ordinal;
        ordinal -= count;
    }
    return -1;
}

std::span<const Encoding> encodings()
{
    return kEncodings;
}

static_assert(std::size(kEncodings) == kEncodingCount, "kEncodingCount must count the encodings table");

const Encoding *findEncoding(QStringView name)
{
    return find(name, Qt::CaseSensitive);
}

const Encoding *findEncodingIgnoringCase(QStringView name)
{
    return find(name, Qt::CaseInsensitive);
}
