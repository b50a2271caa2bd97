#ifndef QUORVANE_NATIVECODE_H
#define QUORVANE_NATIVECODE_H

#include <QtGlobal>

struct Encoding;

// The code under which a font's own code table holds the character of
// `code` in `encoding`, for building with --native. A table of two 7-bit
// bytes (X11 fonts of GB2312 and JIS X 0208: 0x2121-0x7E7E) takes an EUC
// code without its high bits and a Shift JIS code converted to JIS; any
// other table takes the code as it is (BIG5 fonts, TrueType tables).
quint32 nativeCode(const Encoding &encoding, quint16 code, bool sevenBitTable);

// A Shift JIS code as a JIS X 0208 code (row and cell plus 0x20 each), or
// 0 for a code that is not a valid two-byte Shift JIS code.
quint16 shiftJisToJis(quint16 code);

#endif
