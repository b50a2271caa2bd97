#include "codelists.h"

namespace {

struct ByteRange
{
    int first;
    int last;
};

struct EncodingCodes
{
    const char *name;
    QList<ByteRange> lead;
    QList<ByteRange> trail;
};

// The one table of valid code bytes, in the order of the encoding list.
const QList<EncodingCodes> &encodingTable()
{
    static const QList<EncodingCodes> table = {
        {"GB2312", {{0xA1, 0xF7}}, {{0xA1, 0xFE}}},
        {"GBK", {{0x81, 0xFE}}, {{0x40, 0x7E}, {0x80, 0xFE}}},
        {"BIG5", {{0xA1, 0xF9}}, {{0x40, 0x7E}, {0xA1, 0xFE}}},
        {"SJIS", {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}},
        {"UNICODE", {{0x00, 0xFF}}, {{0x00, 0xFF}}},
    };
    return table;
}

const EncodingCodes *findEncoding(const QString &encoding)
{
    for (const EncodingCodes &codes : encodingTable()) {
        if (encoding == QLatin1String(codes.name))
            return &codes;
    }
    return nullptr;
}

QList<int> expand(const QList<ByteRange> &ranges)
{
    QList<int> bytes;
    for (const ByteRange &range : ranges) {
        for (int byte = range.first; byte <= range.last; ++byte)
            bytes.append(byte);
    }
    return bytes;
}

QStringList toEntries(const QList<int> &bytes)
{
    QStringList entries;
    entries.reserve(bytes.size());
    for (int byte : bytes)
        entries.append(entryText(byte));
    return entries;
}

} // namespace

QStringList encodingNames()
{
    QStringList names;
    for (const EncodingCodes &codes : encodingTable())
        names.append(QLatin1String(codes.name));
    return names;
}

QList<int> leadBytes(const QString &encoding)
{
    const EncodingCodes *codes = findEncoding(encoding);
    return codes ? expand(codes->lead) : QList<int>();
}

QList<int> trailBytes(const QString &encoding)
{
    const EncodingCodes *codes = findEncoding(encoding);
    return codes ? expand(codes->trail) : QList<int>();
}

QString entryText(int byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

int entryValue(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    return ok ? value : 0;
}

QStringList leadEntries(const QString &encoding)
{
    return toEntries(leadBytes(encoding));
}

QStringList trailEntries(const QString &encoding)
{
    return toEntries(trailBytes(encoding));
}
