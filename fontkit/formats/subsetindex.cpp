/*
 * Turns a subset's codes into the raw bytes of its index or into C source. Both keep the order of
 * the list they are given and sort nothing, so the caller must pass the codes ascending for a
 * binary search to work.
 */
#include "formats/subsetindex.h"

#include "model/codeorder.h"

#include <QtEndian>

QString indexPath(const QString &outputPath)
{
    return outputPath + QStringLiteral(".index");
}

QByteArray indexBytes(const QList<quint16> &codes)
{
    // Code i sits at byte 2 * i: 0x4E00, 0x4E01 become 00 4E 01 4E.
    QByteArray bytes(codes.size() * 2, '\0');
    for (qsizetype i = 0; i < codes.size(); ++i)
        qToLittleEndian(codes.at(i), bytes.data() + i * 2);
    return bytes;
}

QByteArray cCodesArray(const QByteArray &name, const QList<quint16> &codes)
{
    QByteArray text = "#include <stdint.h>\n\n"
                      "/* The codes of the glyphs below, ascending: a binary search finds a code's record. */\n"
                      "const uint16_t " + name + "_codes[" + QByteArray::number(codes.size()) + "] = {";
    for (qsizetype i = 0; i < codes.size(); ++i)
        text += (i % 12 == 0 ? "\n    0x" : " 0x") + codeText(codes.at(i)).toLatin1() + ',';
    return text + "\n};\n\n";
}
