#include "sheetlines.h"

#include "builtfonts.h"
#include "encodings.h"
#include "sources/rawfont.h"
#include "commands/sheet.h"
#include "formats/sheetpicture.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <stdexcept>

Measurement measureGb2312Sheet(const BenchContext &context)
{
    SheetOptions options;
    options.fontPath = unifontBuiltFont(context.scratchDir, QStringLiteral("GB2312"));
    options.order = CodeOrder::ofEncoding(*findEncoding(u"GB2312"));
    options.outputPath = QDir(context.scratchDir).filePath(QStringLiteral("sheet.png"));

    // The floor saves the very picture the sheet draws: same size, format
    // and dots, so that the PNG encoder has the same work on both sides.
    const RawFont font = RawFont::read(options.fontPath, options.layout);
    const QImage picture = drawSheet(font, options.order, 0, font.recordCount(), options.scale);
    const QString floorPath = QDir(context.scratchDir).filePath(QStringLiteral("floor.png"));

    const auto sheet = [&](int) { runSheet(options); };
    const auto floor = [&](int) {
        if (!picture.save(floorPath, "PNG"))
            throw std::runtime_error("cannot save " + floorPath.toStdString());
    };
    // A sheet costs tenths of a second: few runs, one sheet each.
    const Measurement microseconds = compareSlowCalls(context.options, 7, sheet, floor);
    return {microseconds.figure / 1000, microseconds.floor / 1000};
}
