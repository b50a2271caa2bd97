/*
 * Maps two-byte codes to record numbers and back, and reads and writes codes as hex text. A
 * CodeOrder stands on an encoding, or on null for plain record numbers, in which case its lookups
 * give nothing. Records run through the lead bytes band by band and, within each lead, through the
 * trail bytes; codeAt() and codes() both follow that order, and glyphIndex() behind recordOf() has
 * to agree with it.
 */
#include "model/codeorder.h"

#include "encodings.h"
#include "glyphposition.h"

namespace {

// Both ends of a band belong to it; a byte in a gap between bands is not valid.
bool isValidByte(const CodeBands &bands, int byte)
{
    for (const CodeBand &band : bands.bands()) {
        if (byte >= band.first && byte <= band.last)
            return true;
    }
    return false;
}

} // namespace

CodeOrder CodeOrder::ofEncoding(const Encoding &encoding)
{
    return CodeOrder(&encoding);
}

CodeOrder CodeOrder::byRecordNumber()
{
    return CodeOrder(nullptr);
}

std::optional<qint32> CodeOrder::recordCount() const
{
    if (!m_encoding)
        return std::nullopt;
    return m_encoding->recordCount();
}

std::optional<qint32> CodeOrder::recordOf(quint16 code) const
{
    // Both bytes are checked first, so glyphIndex() is not asked about codes in the gaps.
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    if (!m_encoding || !isValidByte(m_encoding->lead, lead) || !isValidByte(m_encoding->trail, trail))
        return std::nullopt;
    return glyphIndex(*m_encoding, lead, trail);
}

std::optional<quint16> CodeOrder::codeAt(qint32 record) const
{
    if (!m_encoding || record < 0 || record >= m_encoding->recordCount())
        return std::nullopt;
    // With 94 records a lead, record 200 takes lead index 200 / 94 = 2 and trail index 200 % 94 =
    // 12, both from 0.
    const qint32 perLead = m_encoding->recordsPerLead();
    const int lead = m_encoding->lead.byteAt(record / perLead);
    const int trail = m_encoding->trail.byteAt(record % perLead);
    return quint16(lead << 8 | trail);
}

QList<quint16> CodeOrder::codes() const
{
    QList<quint16> all;
    if (!m_encoding)
        return all;
    // Band by band rather than codeAt() for each: a whole font's codes.
    all.resize(m_encoding->recordCount());
    // The writes are not bounds-checked: recordCount() must equal the number of codes the loops
    // produce.
    quint16 *code = all.data();
    for (const CodeBand &leads : m_encoding->lead.bands())
        for (int lead = leads.first; lead <= leads.last; ++lead)
            for (const CodeBand &trails : m_encoding->trail.bands())
                for (int trail = trails.first; trail <= trails.last; ++trail)
                    *code++ = quint16(lead << 8 | trail);
    return all;
}

QString CodeOrder::name() const
{
    return m_encoding ? QString(m_encoding->displayName()) : QStringLiteral("record number");
}

QString codeText(quint16 code)
{
    // Padded to four digits without a prefix: 0xA1 gives "00A1".
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

std::optional<quint16> codeFromText(QStringView text)
{
    // Only one prefix is dropped, and "0x" alone leaves an empty text, which gives nothing.
    if (text.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    quint16 value = 0;
    for (QChar c : text) {
        // The ASCII test has to come before the narrowing to char: U+0161 would otherwise become
        // 0x61 and be read as the digit 'a'.
        const int digit = QChar::isPrint(c.unicode()) && c.unicode() < 0x80
                              ? QByteArrayView("0123456789abcdef").indexOf(char(c.toLower().unicode()))
                              : -1;
        if (digit < 0)
            return std::nullopt;
        value = quint16(value * 16 + digit);
    }
    return value;
}

std::optional<quint16> codeFromText(QStringView text, const CodeOrder &order)
{
    // "U+" is accepted only where codes are code points; in other orders it stays in the text and
    // fails as a non-digit.
    const bool codePoints = order.encoding() && !order.encoding()->charset;
    if (codePoints && text.startsWith(QLatin1StringView("U+"), Qt::CaseInsensitive)) {
        text = text.mid(2);
        // Not a second prefix after the first ("U+0x4E00").
        if (text.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive))
            return std::nullopt;
    }
    return codeFromText(text);
}
