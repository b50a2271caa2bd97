#ifndef QUORVANE_BENCH_BUILTFONTS_H
#define QUORVANE_BENCH_BUILTFONTS_H

#include <QString>

// Fonts the toolkit's own build makes from GNU Unifont for the toolkit
// lines, so that they depend on no sample file.

inline const QString unifontHexPath = QStringLiteral("/usr/share/unifont/unifont.hex");

// Path in `dir` of a 16 x 16 font of encoding `encodingName` (GB2312,
// UNICODE, ...) built from Unifont, made on first use. Throws
// std::runtime_error when the build fails.
QString unifontBuiltFont(const QString &dir, const QString &encodingName);

#endif
