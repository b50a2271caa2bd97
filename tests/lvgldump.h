#ifndef QUORVANE_TESTS_LVGLDUMP_H
#define QUORVANE_TESTS_LVGLDUMP_H

// An LVGL font's C file, compiled with `cc -Wall -Wextra -Werror` against
// the tests' declaration of LVGL's font structures (tests/lvgl/lvgl.h,
// from LVGL's public headers) into tests/lvgl/lvgldump.c, which prints
// each glyph its character maps lead to; and that print read back.

#include "model/glyphbitmap.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

struct LvglDump
{
    QString trouble;  // why there is none: the compiler's or the program's words
    QByteArray text;  // as printed, one glyph after another
    int lineHeight = 0;
    int baseLine = 0;
    struct Glyph
    {
        int advance16 = 0, width = 0, height = 0, x = 0, y = 0;
        QByteArray rows;  // '#' and '.', a line a row
    };
    QMap<uint, Glyph> glyphs;  // by code point

    // The glyph drawn in a cell of the font's line height, `ascent` rows
    // above the baseline, as a raw font's record holds it.
    GlyphBitmap cell(uint codePoint, int width, int ascent) const
    {
        GlyphBitmap cell(width, lineHeight);
        const Glyph glyph = glyphs.value(codePoint);
        const QList<QByteArray> rows = glyph.rows.split('\n');
        const int top = ascent - glyph.y - glyph.height;
        for (int row = 0; row < glyph.height && row < rows.size(); ++row) {
            for (int x = 0; x < glyph.width && x < rows.at(row).size(); ++x)
                cell.setDot(glyph.x + x, top + row, rows.at(row).at(x) == '#');
        }
        return cell;
    }
};

inline LvglDump parseLvglDump(const QByteArray &text)
{
    LvglDump dump;
    dump.text = text;
    uint current = 0;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (line.startsWith("line_height") && words.size() == 4) {
            dump.lineHeight = words.at(1).toInt();
            dump.baseLine = words.at(3).toInt();
        } else if (line.startsWith("U+") && words.size() == 9) {
            current = words.at(0).mid(2).toUInt(nullptr, 16);
            dump.glyphs[current] = {words.at(2).toInt(), words.at(4).toInt(), words.at(5).toInt(),
                                    words.at(7).toInt(), words.at(8).toInt(), {}};
        } else if (!line.isEmpty()) {
            dump.glyphs[current].rows += line + '\n';
        }
    }
    return dump;
}

// Compiles `cFile`, which defines the font `fontName`, for LVGL `version`
// (8 or 9) in `scratch`, and runs it.
inline LvglDump dumpLvglFont(const QString &cFile, const QString &fontName, int version, const QDir &scratch)
{
    const QString program = scratch.filePath(QStringLiteral("lvgldump-%1").arg(version));
    QProcess cc;
    cc.setProcessChannelMode(QProcess::MergedChannels);
    cc.start(QStringLiteral("cc"), {"-std=c11", "-Wall", "-Wextra", "-Werror", QStringLiteral("-DLVGL_VERSION_MAJOR=%1").arg(version),
                                    "-DLV_LVGL_H_INCLUDE_SIMPLE", "-DFONT_NAME=" + fontName, "-I" QUORVANE_LVGL_TEST_DIR,
                                    "-o", program, QStringLiteral(QUORVANE_LVGL_TEST_DIR "/lvgldump.c"), cFile});
    LvglDump dump;
    if (!cc.waitForFinished(120000) || cc.exitCode() != 0) {
        dump.trouble = QStringLiteral("cc: ") + QString::fromLocal8Bit(cc.readAll());
        return dump;
    }
    QProcess run;
    run.start(program, {});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        dump.trouble = QStringLiteral("the dump failed");
        return dump;
    }
    return parseLvglDump(run.readAllStandardOutput());
}

// An LVGL font that reads its glyphs from a raw font file (lvgl-external),
// compiled the same way into tests/lvgl/lvglexternal.c and run over
// `rawFile` held in memory, drawing `codePoints` as LVGL `version` would;
// with `readFunction`, the font's read function is that file's, not the
// program's.
struct LvglDrawn
{
    QString trouble;  // why there is none: the compiler's or the program's words
    int lineHeight = 0;
    int baseLine = 0;
    // By code point: "none", "unread", or "adv A box W H ofs X Y" and a
    // line of '#' and '.' a row.
    QMap<uint, QString> glyphs;
};

inline LvglDrawn drawWithLvglExternal(const QString &cFile, const QString &fontName, int version, const QDir &scratch,
                                      const QString &rawFile, const QList<uint> &codePoints,
                                      const QStringList &readFunction = {})
{
    const QString program = scratch.filePath(QStringLiteral("lvglexternal-%1").arg(version));
    QStringList sources{"-std=c11", "-Wall", "-Wextra", "-Werror", QStringLiteral("-DLVGL_VERSION_MAJOR=%1").arg(version),
                        "-DLV_LVGL_H_INCLUDE_SIMPLE", "-DFONT_NAME=" + fontName, "-I" QUORVANE_LVGL_TEST_DIR,
                        "-o", program, QStringLiteral(QUORVANE_LVGL_TEST_DIR "/lvglexternal.c"), cFile};
    if (!readFunction.isEmpty())
        sources << "-DREAD_ELSEWHERE" << readFunction;
    QProcess cc;
    cc.setProcessChannelMode(QProcess::MergedChannels);
    cc.start(QStringLiteral("cc"), sources);
    LvglDrawn drawn;
    if (!cc.waitForFinished(120000) || cc.exitCode() != 0) {
        drawn.trouble = QStringLiteral("cc: ") + QString::fromLocal8Bit(cc.readAll());
        return drawn;
    }
    QStringList arguments{rawFile};
    for (uint codePoint : codePoints)
        arguments << QString::number(codePoint, 16);
    QProcess run;
    run.start(program, arguments);
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        drawn.trouble = QStringLiteral("the program failed: ") + QString::fromLocal8Bit(run.readAllStandardError());
        return drawn;
    }
    uint current = 0;
    for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (line.startsWith("line_height") && words.size() == 4) {
            drawn.lineHeight = words.at(1).toInt();
            drawn.baseLine = words.at(3).toInt();
        } else if (line.startsWith("U+")) {
            current = words.at(0).mid(2).toUInt(nullptr, 16);
            drawn.glyphs[current] = QString::fromLatin1(line.mid(line.indexOf(' ') + 1));
        } else if (!line.isEmpty()) {
            drawn.glyphs[current] += QLatin1Char('\n') + QString::fromLatin1(line);
        }
    }
    return drawn;
}

#endif
