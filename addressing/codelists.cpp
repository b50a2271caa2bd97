/*
 * Turns the bands of valid bytes in the encodings table into flat lists, and those into
 * hexadecimal texts. A name goes through findEncoding(), its lead or trail bands are expanded to
 * bytes, and entryText() formats each byte; entryValue() reads such a text back.
 */
#include "codelists.h"

#include "encodings.h"

namespace {

// Both ends of a band count: GBK's trail bands 0x40-0x7E and 0x80-0xFE give 63 + 127 = 190 bytes,
// with 0x7F left out.
QList<int> expand(const CodeBands &codes)
{
    QList<int> bytes;
    bytes.reserve(codes.size());
    for (const CodeBand &band : codes.bands()) {
        for (int byte = band.first; byte <= band.last; ++byte)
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
    for (const Encoding &encoding : encodings())
        names.append(encoding.displayName());
    return names;
}

QList<int> leadBytes(const QString &encoding)
{
    const Encoding *known = findEncoding(encoding);
    return known ? expand(known->lead) : QList<int>();
}

QList<int> trailBytes(const QString &encoding)
{
    const Encoding *known = findEncoding(encoding);
    return known ? expand(known->trail) : QList<int>();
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
