/*
 * Finds the code for a font's own table: unchanged, with the high bits cleared, or computed from
 * Shift JIS.
 */
#include "model/nativecode.h"

#include "encodings.h"

quint16 shiftJisToJis(quint16 code)
{
    int lead = code >> 8;
    const int trail = code & 0xFF;
    const bool leadValid = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF);
    if (!leadValid || trail < 0x40 || trail > 0xFC || trail == 0x7F)
        return 0;
    // Each lead byte covers two JIS rows: trail bytes 0x40-0x9E the odd
    // row (0x7F skipped), 0x9F-0xFC the even one.
    if (lead >= 0xE0)
        lead -= 0x40;
    // For 0x889F, lead 0x88 gives row 0x2F; trail 0x9F then moves it to 0x30 with cell 0x21, so
    // the result is 0x3021.
    int row = (lead - 0x81) * 2 + 0x21;
    int cell;
    if (trail >= 0x9F) {
        ++row;
        cell = trail - 0x9F + 0x21;
    } else {
        // Closes the gap that 0x7F leaves: trail 0x7E gives cell 0x5F and 0x80 gives 0x60.
        cell = trail - 0x40 + 0x21 - (trail > 0x7F ? 1 : 0);
    }
    return quint16(row << 8 | cell);
}

quint32 nativeCode(const Encoding &encoding, quint16 code, bool sevenBitTable)
{
    if (!sevenBitTable || !encoding.charset)
        return code;
    switch (encoding.sevenBitForm) {
    case SevenBitForm::FromShiftJis:
        return shiftJisToJis(code);
    case SevenBitForm::ClearHighBits:
        break;
    }
    return code & 0x7F7F;
}
