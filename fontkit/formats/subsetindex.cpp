#include "subsetindex.h"

#include "outputformat.h"

#include <QtEndian>

QString indexPath(const QString &outputPath)
{
    return outputPath + QStringLiteral(".index");
}

QByteArray indexBytes(const QList<quint16> &codes)
{
    QByteArray bytes(codes.size() * 2, '\0');
    for (qsizetype i = 0; i < codes.size(); ++i)
        qToLittleEndian(codes.at(i), bytes.data() + i * 2);
    return bytes;
}

QByteArray subsetAsCArray(const QByteArray &data, const RecordLayout &layout,
                          const QList<quint16> &codes, CodeConverter &converter,
                          const QString &outputPath, const QString &description)
{
    const QByteArray name = cIdentifier(outputPath);
    QByteArray text = cCommentLine(description) + "#include <stdint.h>\n\n";
    text += "/* The codes of the glyphs below, ascending: a binary search finds a code's record. */\n";
    text += "const uint16_t " + name + "_codes[" + QByteArray::number(codes.size()) + "] = {";
    for (qsizetype i = 0; i < codes.size(); ++i)
        text += (i % 12 == 0 ? "\n    0x" : " 0x") + codeText(codes.at(i)).toLatin1() + ',';
    text += "\n};\n\n";
    return text + cGlyphArray(data, layout.recordSize(), name,
                              [&](qint32 record) { return std::optional<quint16>(codes.value(record)); },
                              converter);
}
