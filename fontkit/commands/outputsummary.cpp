/*
 * Builds the summary's description from three parts: how much was written, the layout stored, and
 * the order or subset with the place of its codes.
 */
#include "commands/outputsummary.h"

#include <QCoreApplication>

#include "formats/exportfont.h"

QString orderWord(bool isSubset)
{
    return isSubset ? QCoreApplication::translate("quorvane-font", "subset") : QCoreApplication::translate("quorvane-font", "order");
}

QString writtenDescription(const OutputFormat &format, const RecordWriter &writer, const FontDescription &font,
                           const QString &indexPath, const QString &orderName, bool isSubset)
{
    const QString amount = writer.amount();
    // A format that does not keep the font's layout is described by the export layout of the same
    // cell size.
    const RecordLayout stored = format.keepsLayout ? font.layout : exportLayout(font.layout.width, font.layout.height);
    const QString count = amount.isEmpty()
        ? QCoreApplication::translate("quorvane-font", "%1 records of %2 bytes").arg(font.records).arg(font.layout.recordSize())
        : amount;
    // An index file takes precedence over a place inside the output; a full font, or a subset with
    // neither, names no place.
    const QString codesPlace = indexPath.isEmpty() ? writer.codesInside() : indexPath;
    const QString codes = !isSubset || codesPlace.isEmpty() ? QString()
        : QCoreApplication::translate("quorvane-font", ", codes in %1").arg(codesPlace);
    return QCoreApplication::translate("quorvane-font", "%1 (%2, %3 %4%5)")
        .arg(count, layoutDescription(stored), orderName, orderWord(isSubset), codes);
}
