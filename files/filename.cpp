#include "filename.h"

namespace {

// A byte that is no UTF-8 is held as U+DC00 + the byte.
constexpr char16_t kHeldByte = 0xDC00;

// The length of the shortest-form UTF-8 sequence at `at`, or 0 when there
// is none (RFC 3629: no surrogates, nothing past U+10FFFF).
int utf8Length(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return quint8(bytes.at(i)); };
    const quint8 lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length;
    char32_t value;
    char32_t lowest;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, value = lead & 0x1F, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, value = lead & 0x0F, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, value = lead & 0x07, lowest = 0x10000;
    else
        return 0;
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    const bool valid = value >= lowest && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    return valid ? length : 0;
}

} // namespace

QString fileNameFromNative(const QByteArray &native)
{
    QString name;
    name.reserve(native.size());
    qsizetype at = 0;
    while (at < native.size()) {
        const int length = utf8Length(native, at);
        if (length == 0) {
            name.append(QChar(char16_t(kHeldByte + quint8(native.at(at)))));
            ++at;
        } else {
            name.append(QString::fromUtf8(native.constData() + at, length));
            at += length;
        }
    }
    return name;
}

QByteArray nativeFileName(const QString &name)
{
    QByteArray native;
    native.reserve(name.size());
    qsizetype from = 0;  // the start of the run of plain text not yet added
    for (qsizetype at = 0; at < name.size(); ++at) {
        const char16_t unit = name.at(at).unicode();
        const bool heldByte = unit >= kHeldByte + 0x80 && unit <= kHeldByte + 0xFF;
        // Half of a pair is a character's; a lone one is a held byte.
        const bool paired = (at > 0 && QChar::isHighSurrogate(name.at(at - 1).unicode()));
        if (!heldByte || paired)
            continue;
        native.append(QStringView(name).sliced(from, at - from).toUtf8());
        native.append(char(unit - kHeldByte));
        from = at + 1;
    }
    native.append(QStringView(name).sliced(from).toUtf8());
    return native;
}
