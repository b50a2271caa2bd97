#include "commands/outputsummary.h"

#include <QCoreApplication>

#include "formats/exportfont.h"

QString orderWord(bool isSubset)
{
    return isSubset ? QCoreApplication::translate("quorvane-font", "subset") : QCoreApplication::translate("quorvane-font", "order");
}

QString writtenDescription(const RecordWriter &writer, const FontDescription &font, const QString &indexPath,
                           const QString &orderName, bool isSubset)
{
    const QString amount = writer.amount();
    // BDF and PSF store rows, msb first, ink 1, whatever the records were.
    const RecordLayout stored = amount.isEmpty() ? font.layout : exportLayout(font.layout.width, font.layout.height);
    const QString count = amount.isEmpty()
        ? QCoreApplication::translate("quorvane-font", "%1 records of %2 bytes").arg(font.records).arg(font.layout.recordSize())
        : amount;
    const QString codes = !isSubset || !amount.isEmpty() ? QString()
        : QCoreApplication::translate("quorvane-font", ", codes in %1")
              .arg(indexPath.isEmpty() ? QString::fromLatin1(font.name) + QStringLiteral("_codes[]") : indexPath);
    return QCoreApplication::translate("quorvane-font", "%1 (%2, %3 %4%5)")
        .arg(count, layoutDescription(stored), orderName, orderWord(isSubset), codes);
}
