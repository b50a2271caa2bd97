#ifndef QUORVANE_CIDENTIFIER_H
#define QUORVANE_CIDENTIFIER_H

#include <QByteArray>
#include <QString>
#include <QStringView>

// The name of a font's C array. It is an object with external linkage in
// the firmware's program, so it must be an identifier that neither the
// compiler (keywords) nor the linker (the C library's own names: `main`,
// `printf`, `memcpy`) already gives a meaning to.

// A C identifier made from a file name: "gb2312-16x16.c" gives
// "gb2312_16x16"; a name that is taken, or has nothing to keep, gets a
// "font" of its own ("int.c" gives "font_int", "main.c" "font_main",
// "汉字.c" "font").
QByteArray cIdentifier(const QString &fileName);

// Why `name` may not name the array, one line; empty when it may.
QString cIdentifierRefusal(const QString &name);

#endif
