/*
 * Times runConvert() against a floor that reads the same input and writes the same output bytes
 * without converting. Each measurement converts once untimed, because the floor's bytes come from
 * the files that conversion leaves, and only then calls compareTimes(). The GBK line makes its own
 * font and text, while the other three share measureFormatOfSample() and differ in encoding, file
 * name and format.
 */
#include "interchangelines.h"

#include "benchfiles.h"
#include "builtfonts.h"
#include "commands/convert.h"
#include "encodings.h"
#include "model/charset.h"
#include "model/codeorder.h"

#include <QDir>
#include <QRandomGenerator>

#include <stdexcept>

namespace {

// The floor of a conversion: the input read whole, each output file's
// bytes (taken from a conversion done beforehand) written whole.
TimedCall readAndWrite(const QString &input, const QStringList &outputs, const QString &scratchDir)
{
    // The bytes are loaded here, outside the timed call, so the floor pays only for writing them.
    // The "floor-" prefix keeps it from overwriting the conversion's own output.
    QList<std::pair<QString, QByteArray>> files;
    for (const QString &output : outputs)
        files.append({QDir(scratchDir).filePath(QStringLiteral("floor-") + QFileInfo(output).fileName()),
                      fileContents(output)});
    // Captured by value, since the returned call outlives this function's variables.
    return [input, files](int) {
        if (fileContents(input).isEmpty())
            throw std::runtime_error("empty input");
        for (const auto &[path, bytes] : files)
            replaceFile(path, bytes);
    };
}


// 500 hanzi from B0A1 on, every third one, as interface strings would
// hold them: UTF-8, one line of twenty each.
QByteArray interfaceText()
{
    CodeConverter gb2312("GB2312");
    const QList<quint16> codes = CodeOrder::ofEncoding(*findEncoding(u"GB2312")).codes();
    QString text;
    int taken = 0;
    // The step also runs after a code without a character, which is skipped and not counted. The
    // loop ends on the count alone, so it relies on the order holding enough characters from B0A1
    // on.
    for (qsizetype i = codes.indexOf(0xB0A1); taken < 500; i += 3) {
        // The converter takes the two bytes apart: 0xB0A1 goes in as 0xB0 and 0xA1.
        const std::optional<char32_t> character = gb2312.toCodePoint(codes.at(i) >> 8, codes.at(i) & 0xFF);
        if (!character)
            continue;
        text += QString::fromUcs4(&*character, 1);
        if (++taken % 20 == 0)
            text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

} // namespace

Measurement measureGbkSubset(const BenchContext &context)
{
    const QDir scratch(context.scratchDir);
    ConvertOptions options;
    options.inputPath = scratch.filePath(QStringLiteral("gbk-24x24-random.bin"));
    options.outputPath = scratch.filePath(QStringLiteral("subset-24x24.bin"));
    options.from = options.to = RecordLayout{24, 24};
    options.fromOrder = options.toOrder = CodeOrder::ofEncoding(*findEncoding(u"GBK"));
    options.subset.charsFrom = scratch.filePath(QStringLiteral("interface.txt"));
    QByteArray font(qsizetype(*options.fromOrder.recordCount()) * options.from.recordSize(), '\0');
    QRandomGenerator random(24);
    // fillRange() writes whole 32-bit words. A row of 24 dots is 3 bytes and a record 72, so the
    // size divides by 4 and no tail is left zero.
    random.fillRange(reinterpret_cast<quint32 *>(font.data()), font.size() / 4);
    replaceFile(options.inputPath, font);
    replaceFile(*options.subset.charsFrom, interfaceText());
    runConvert(options);

    // The subset comes with an index beside it, so the floor has to write both files to match.
    const TimedCall floor = readAndWrite(options.inputPath, {options.outputPath, options.outputPath + ".index"},
                                         context.scratchDir);
    const Measurement microseconds = compareTimes(context.options, [&](int) { runConvert(options); }, floor);
    // compareTimes() returns microseconds; 2500 becomes 2.5 milliseconds.
    return {microseconds.figure / 1000, microseconds.floor / 1000};
}

namespace {

// A whole sample font converted to another format, against reading the
// font and writing the output's bytes.
Measurement measureFormatOfSample(const BenchContext &context, const QString &encoding, const QString &outputName,
                                  QStringView format)
{
    ConvertOptions options;
    options.inputPath = unifontBuiltFont(context.scratchDir, encoding);
    options.outputPath = QDir(context.scratchDir).filePath(outputName);
    // The same order on both sides leaves the output format as the conversion's main work.
    options.fromOrder = options.toOrder = CodeOrder::ofEncoding(*findEncoding(encoding));
    options.format = findOutputFormat(format);
    runConvert(options);

    const TimedCall floor = readAndWrite(options.inputPath, {options.outputPath}, context.scratchDir);
    const Measurement microseconds = compareTimes(context.options, [&](int) { runConvert(options); }, floor);
    return {microseconds.figure / 1000, microseconds.floor / 1000};
}

} // namespace

Measurement measureGb2312Bdf(const BenchContext &context)
{
    return measureFormatOfSample(context, QStringLiteral("GB2312"), QStringLiteral("gb2312-16x16.bdf"), u"bdf");
}

Measurement measureShiftJisFontx(const BenchContext &context)
{
    return measureFormatOfSample(context, QStringLiteral("SJIS"), QStringLiteral("sjis-16x16.fnt"), u"fontx");
}

Measurement measureGb2312LvglBin(const BenchContext &context)
{
    return measureFormatOfSample(context, QStringLiteral("GB2312"), QStringLiteral("gb2312-16x16-lvgl.bin"), u"lvgl-bin");
}
