#ifndef QUORVANE_CODEORDER_H
#define QUORVANE_CODEORDER_H

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

struct Encoding;

// The order in which a font file's records follow each other: the code
// order of an encoding (record n holds the n-th valid two-byte code), or
// plain record numbers, where a record stands for no code.
class CodeOrder
{
public:
    static CodeOrder ofEncoding(const Encoding &encoding);
    static CodeOrder byRecordNumber();

    // nullptr when records are plain numbers.
    const Encoding *encoding() const { return m_encoding; }
    bool hasCodes() const { return m_encoding != nullptr; }

    // Records in a whole font of the encoding; nothing for record numbers,
    // whose fonts are as long as their files.
    std::optional<qint32> recordCount() const;

    // The record of a valid code (lead * 256 + trail); nothing for a code
    // with an invalid lead or trail byte, or without codes.
    std::optional<qint32> recordOf(quint16 code) const;

    // The code that a record holds; nothing past the end or without codes.
    std::optional<quint16> codeAt(qint32 record) const;

    // Every valid code in record order (empty without codes).
    QList<quint16> codes() const;

    // "GB2312", or "record number".
    QString name() const;

    bool operator==(const CodeOrder &other) const = default;

private:
    explicit CodeOrder(const Encoding *encoding) : m_encoding(encoding) {}
    const Encoding *m_encoding = nullptr;
};

// A code as four upper-case hex digits, "B0A1".
QString codeText(quint16 code);

// "B0A1" (case ignored, an optional 0x in front) as a code.
std::optional<quint16> codeFromText(QStringView text);

// The same for a code of `order`; where its codes are code points
// (UNICODE), "U+4E00" too, as the probe and Unicode's charts write them.
std::optional<quint16> codeFromText(QStringView text, const CodeOrder &order);

#endif
