/*
 * Draws a run of a raw font's records into one PNG. pickLead() and pickFromCode() turn a lead byte
 * or a code into the first record to draw, so the order in the options has to be set before either
 * is called. runSheet() then goes from font to picture to PNG bytes and writes the output file as
 * its last step, so an earlier failure leaves the old file alone.
 */
#include "commands/sheet.h"
#include "model/toolmessages.h"

#include "commands/safeoutput.h"
#include "formats/sheetpicture.h"
#include "model/toolerror.h"
#include "sources/fontxfont.h"

#include <QCoreApplication>
#include <QBuffer>

#include <algorithm>

// A code's position in the order's list serves as its record number. With the codes A1A1, A1A2,
// B0A1, B0A2, B0A3, lead B0 gives first 2 and count 3. This relies on the codes of one lead byte
// standing together, since the count takes in every match after the first.
std::optional<RecordRange> recordsOfLead(const CodeOrder &order, quint8 lead)
{
    const QList<quint16> codes = order.codes();
    const auto ofLead = [&](quint16 code) { return code >> 8 == lead; };
    const auto first = std::find_if(codes.begin(), codes.end(), ofLead);
    if (first == codes.end())
        return std::nullopt;
    return RecordRange{qint32(first - codes.begin()), qint32(std::count_if(first, codes.end(), ofLead))};
}

void pickLead(SheetOptions &options, const QString &text)
{
    const std::optional<quint16> lead = codeFromText(text);
    // The value is tested before it is narrowed to a byte: B0A1 would otherwise pass as lead A1.
    if (!options.order.encoding() || !lead || *lead > 0xFF)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "sheet: --lead needs an --encoding and a byte such as B0"));
    const std::optional<RecordRange> records = recordsOfLead(options.order, quint8(*lead));
    if (!records)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "sheet: %1 is not a lead byte of %2")
                                   .arg(codeText(*lead).right(2), options.order.name()));
    // A count already given wins: that many are drawn from the lead's first record on, past the
    // lead's last code if the count is larger.
    options.first = records->first;
    if (!options.count)
        options.count = records->count;
}

void pickFromCode(SheetOptions &options, const QString &text)
{
    const std::optional<quint16> code = codeFromText(text, options.order);
    const std::optional<qint32> record = code ? options.order.recordOf(*code) : std::nullopt;
    if (!record)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "sheet: --from \"%1\" is not a %2 code").arg(text, options.order.name()));
    options.first = *record;
}

SheetResult runSheet(const SheetOptions &options)
{
    // writeOutputFile() checks again; checking here too refuses a bad path before the font is read
    // and drawn.
    checkOutputPath(options.outputPath, {options.fontPath});
    const RawFont font = readRawOrFontx(options.fontPath, options.layout, options.order, options.first);
    const qint32 count = options.count.value_or(font.recordCount() - options.first);
    const SheetSize size = sheetSize(options.layout, font.recordCount(), options.order, options.first, count,
                                     options.scale);
    // Counted in 64 bits for the message: a file can hold more records
    // than a record number reaches.
    const qint64 glyphs = qMin<qint64>(options.count ? *options.count : font.fileRecords() - options.first,
                                       font.fileRecords() - options.first);
    // Tested before drawing, so that no image of a refused size is allocated.
    if (!size.fits())
        throw ToolError(QCoreApplication::translate("quorvane-font", "a sheet of %1 glyphs at %2 pixels a dot would be %3 x %4 pixels, more than "
                                      "a sheet can be (%5 pixels, %6 high); draw fewer (--lead, or --from and "
                                      "--count) or smaller (--scale)")
                           .arg(glyphs).arg(options.scale).arg(size.width).arg(size.height)
                           .arg(kLargestSheetPixels).arg(kHighestSheet));
    const QImage sheet = drawSheet(font, options.order, options.first, count, options.scale);
    if (sheet.isNull())
        throw ToolError(QCoreApplication::translate("quorvane-font", "not enough memory for a sheet of %1 x %2 pixels; draw fewer (--lead, or "
                                      "--from and --count) or smaller (--scale)")
                           .arg(size.width).arg(size.height));
    // Encoded in memory first, so a failure to make the PNG is told apart from a failure to write
    // it.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!sheet.save(&buffer, "PNG"))
        throw ToolError(toolMessage(ToolMessage::CannotMakePng));
    writeOutputFile(options.outputPath, png, {options.fontPath});
    return SheetResult{qint32(glyphs), sheet.size()};
}
