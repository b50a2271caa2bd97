#include "commands/outputsummary.h"

#include "formats/exportfont.h"

QString orderWord(bool isSubset)
{
    return isSubset ? QStringLiteral("subset") : QStringLiteral("order");
}

QString writtenDescription(const RecordWriter &writer, const FontDescription &font, const QString &indexPath,
                           const QString &orderName, bool isSubset)
{
    const QString amount = writer.amount();
    // BDF and PSF store rows, msb first, ink 1, whatever the records were.
    const RecordLayout stored = amount.isEmpty() ? font.layout : exportLayout(font.layout.width, font.layout.height);
    QString text = QStringLiteral("%1 (%2, %3 %4")
                       .arg(amount.isEmpty() ? QStringLiteral("%1 records of %2 bytes").arg(font.records)
                                                   .arg(font.layout.recordSize())
                                             : amount,
                            layoutDescription(stored), orderName, orderWord(isSubset));
    if (isSubset && amount.isEmpty())
        text += QStringLiteral(", codes in %1").arg(indexPath.isEmpty() ? QString::fromLatin1(font.name) + QStringLiteral("_codes[]")
                                                                        : indexPath);
    return text + QLatin1Char(')');
}
