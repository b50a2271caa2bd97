#include "formats/outputformat.h"

#include "model/toolmessages.h"

#include <QCoreApplication>

#include <array>

// The formats, one row each: a new one is a file of its own that defines
// its row (formats/*format.cpp), and one line here.
extern const OutputFormat kBinaryFormat;
extern const OutputFormat kCArrayFormat;
extern const OutputFormat kBdfFormat;
extern const OutputFormat kPsfFormat;
extern const OutputFormat kFontxFormat;
extern const OutputFormat kLvglFormat;
extern const OutputFormat kLvglBinFormat;
extern const OutputFormat kLvglExternalFormat;

namespace {

const std::array kFormats{
    &kBinaryFormat,  // the default: first
    &kCArrayFormat,
    &kBdfFormat,
    &kPsfFormat,
    &kFontxFormat,
    &kLvglFormat,
    &kLvglBinFormat,
    &kLvglExternalFormat,
};

// A message marked with QT_TRANSLATE_NOOP in a row, in the user's language.
QString translated(const char *text)
{
    return QCoreApplication::translate("quorvane-font", text);
}

// What the row says of the cells a format takes: ", cells 8, 9, 12 or 16
// dots wide", or nothing when it takes any.
QString widthsText(const OutputFormat &format)
{
    if (format.widths.empty())
        return {};
    QStringList widths;
    for (int width : format.widths)
        widths << QString::number(width);
    return QCoreApplication::translate("quorvane-font", ", cells %1 dots wide").arg(orList(widths));
}

// `text` in lines of at most `width` columns, the first after `lead`, the
// others under it: a --help that stays readable in an 80-column terminal.
QString hangingLines(const QString &lead, const QString &text, qsizetype width = 79)
{
    QString lines = lead;
    qsizetype column = lead.size();
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (column > lead.size() && column + 1 + word.size() > width) {
            lines += QLatin1Char('\n') + QString(lead.size(), QLatin1Char(' '));
            column = lead.size();
        } else if (column > lead.size()) {
            lines += QLatin1Char(' ');
            ++column;
        }
        lines += word;
        column += word.size();
    }
    return lines + QLatin1Char('\n');
}

} // namespace

std::span<const OutputFormat *const> outputFormats()
{
    return kFormats;
}

const OutputFormat &binaryFormat()
{
    return *kFormats.front();
}

const OutputFormat *findOutputFormat(QStringView name)
{
    for (const OutputFormat *format : kFormats) {
        if (name.compare(QLatin1StringView(format->name), Qt::CaseInsensitive) == 0)
            return format;
    }
    return nullptr;
}

QString outputFormatHelp()
{
    QStringList rows;
    for (const OutputFormat *format : kFormats)
        rows << QCoreApplication::translate("quorvane-font", "%1: %2").arg(QLatin1StringView(format->name), translated(format->help) + widthsText(*format));
    return rows.join(QCoreApplication::translate("quorvane-font", "; ")) + QCoreApplication::translate("quorvane-font", ".");
}

QString outputFormatOverview()
{
    // The names in one column, as wide as the longest.
    qsizetype nameWidth = 0;
    for (const OutputFormat *format : kFormats)
        nameWidth = qMax(nameWidth, qsizetype(qstrlen(format->name)));
    QString text;
    for (const OutputFormat *format : kFormats) {
        const QString stored = format->keepsLayout ? QString() : QCoreApplication::translate("quorvane-font", "; stored as rows, msb first, ink 1");
        // One column of text after the name, as help2man takes it for the
        // man page.
        const QString lead = QStringLiteral("  %1  ").arg(QString::fromLatin1(format->name).leftJustified(nameWidth));
        text += hangingLines(lead, QStringLiteral("(.%1) ").arg(QLatin1StringView(format->extension))
                                       + translated(format->help) + widthsText(*format) + stored);
    }
    return text;
}

QString outputFormatNames()
{
    QStringList names;
    for (const OutputFormat *format : kFormats)
        names << QLatin1StringView(format->name);
    return orList(names);
}

QString formatOptionHelp(const OutputFormat &format, const FormatOption &option)
{
    return QCoreApplication::translate("quorvane-font", "With --format %1: %2").arg(QLatin1StringView(format.name), translated(option.help));
}

void RecordWriter::records(qint32 first, QByteArrayView run, qsizetype size, int width,
                           const std::function<void(QByteArrayView)> &out)
{
    for (qsizetype at = 0; at < run.size(); at += size) {
        if (const QByteArray written = glyph(qint32(first + at / size), run.sliced(at, size), width); !written.isEmpty())
            out(written);
    }
}
