/*
 * Turns a FONTX2 header that has already been parsed into the probe's report: translated text for
 * a reader, JSON with fixed English keys for a program. The font itself is not opened here; its
 * path is printed and quoted into the commands, and its base name suggests names for new files.
 * Both reports carry the lines openingCommands() makes, so a change there shows in both.
 */
#include "commands/fontxprobe.h"

#include "model/shellwords.h"
#include "sources/fontxfont.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// The command lines that open the font, by the first code it holds, each
// file named so that the shell hands it over whole.
QStringList openingCommands(const FontxHeader &header, const QString &path)
{
    const QString font = fileArgument(path);
    // The directory and the last suffix go: "fonts/a.b.fnt" gives "a.b", so the commands propose
    // "a.b.png" and "a.b.bin" in the current directory.
    const QString base = QFileInfo(path).completeBaseName();
    // A double-byte font is shown by the first code of its first block, so its header must hold at
    // least one block here. A single-byte one is asked by record number, 65 being "A" in ASCII.
    const QString pick = header.doubleByte ? QStringLiteral("--code %1").arg(codeText(header.blocks.front().first))
                                           : QStringLiteral("--record 65");
    return {
        QStringLiteral("quorvane-font show --font %1 %2").arg(font, pick),
        QStringLiteral("quorvane-font sheet --font %1 --output %2").arg(font, fileArgument(base + QStringLiteral(".png"))),
        QStringLiteral("quorvane-font convert --input %1 --output %2").arg(font, fileArgument(base + QStringLiteral(".bin"))),
    };
}

} // namespace

QString fontxProbeText(const FontxHeader &header, const QString &path)
{
    QString text = QCoreApplication::translate("quorvane-font", "%1: FONTX2 font \"%2\", %3, rows msb ink-1, %4 bytes a glyph "
                                               "from byte %5, as its header says\n")
                       .arg(path, QString::fromLatin1(header.name), header.description())
                       .arg(header.glyphSize())
                       .arg(header.headerSize());
    text += QCoreApplication::translate("quorvane-font", "Its header gives the cell and the codes: build, show, sheet and convert "
                                        "read it as it is, with no layout options%1. To open it:\n")
                .arg(header.doubleByte ? QCoreApplication::translate("quorvane-font", ", in Shift-JIS order") : QString());
    for (const QString &command : openingCommands(header, path))
        text += QStringLiteral("  %1\n").arg(command);
    return text;
}

QJsonObject fontxProbeJson(const FontxHeader &header, const QString &path)
{
    QJsonArray blocks;
    // Codes go out as text, as --code takes them, not as JSON numbers; a header with no blocks
    // gives an empty array.
    for (const FontxBlock &block : header.blocks)
        blocks.append(QJsonObject{{QStringLiteral("first"), codeText(block.first)}, {QStringLiteral("last"), codeText(block.last)}});
    return QJsonObject{
        {QStringLiteral("file"), path},
        {QStringLiteral("format"), QStringLiteral("FONTX2")},
        {QStringLiteral("name"), QString::fromLatin1(header.name)},
        {QStringLiteral("width"), header.width},
        {QStringLiteral("height"), header.height},
        {QStringLiteral("codes"), header.doubleByte ? QStringLiteral("double-byte") : QStringLiteral("single-byte")},
        {QStringLiteral("encoding"), header.doubleByte ? QStringLiteral("SJIS") : QStringLiteral("record")},
        {QStringLiteral("blocks"), blocks},
        {QStringLiteral("glyphs"), header.glyphCount()},
        {QStringLiteral("glyphSize"), header.glyphSize()},
        {QStringLiteral("headerSize"), header.headerSize()},
        {QStringLiteral("open"), QJsonArray::fromStringList(openingCommands(header, path))},
    };
}
