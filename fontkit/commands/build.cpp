#include "commands/build.h"

#include "model/charset.h"
#include "encodings.h"
#include "sources/glyphrenderer.h"
#include "sources/hexfont.h"
#include "formats/manifest.h"
#include "formats/subsetindex.h"
#include "model/nativecode.h"
#include "commands/outputsummary.h"
#include "commands/safeoutput.h"
#include "model/toolerror.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace {

// The source of the glyphs, read and ready.
struct Source
{
    std::unique_ptr<GlyphRenderer> renderer;  // a FreeType font, or
    HexFont hex;                              // a .hex file
    QByteArray sha256;
};

Source readHexSource(const QString &path, bool hashIt)
{
    Source source;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    source.hex = readHexFile(path, hashIt ? &hash : nullptr);
    if (hashIt)
        source.sha256 = hash.result().toHex();
    if (source.hex.glyphs.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 holds no glyph lines of the form XXXX:<32 or 64 hex digits>")
                            .arg(path));
    return source;
}

Source openFontSource(const BuildOptions &options)
{
    Source source;
    source.renderer = GlyphRenderer::open(options.fontPath, options.layout.width, options.layout.height,
                                          options.faceIndex);
    // Only a manifest needs the hash; it costs a tenth of a whole build.
    QFile file(options.fontPath);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (options.manifest && file.open(QIODevice::ReadOnly) && hash.addData(&file))
        source.sha256 = hash.result().toHex();
    if (!options.native && !source.renderer->hasUnicodeTable())
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 has no Unicode code table and none of a character set "
                                      "iconv knows; build it with --native")
                           .arg(options.fontPath));
    return source;
}

// A .hex glyph placed at the top left of the cell; `clipped` counts the
// ones that lose dots to a smaller cell.
GlyphBitmap hexGlyphInCell(const GlyphBitmap &glyph, const RecordLayout &layout, int *clipped)
{
    GlyphBitmap cell = glyph.resized(layout.width, layout.height);
    if ((glyph.width() > layout.width || glyph.height() > layout.height)
        && cell.resized(glyph.width(), glyph.height()) != glyph)
        ++*clipped;
    return cell;
}

QJsonObject buildManifest(const BuildOptions &options, const BuildReport &report,
                          const Source &source, const QByteArray &charset, const OutputFile &output)
{
    const QString sourcePath = options.hexPath.isEmpty() ? options.fontPath : options.hexPath;
    QJsonObject layout{
        {QStringLiteral("width"), options.layout.width},
        {QStringLiteral("height"), options.layout.height},
        {QStringLiteral("scan"), scanName(options.layout.scan)},
        {QStringLiteral("bitOrder"), bitOrderName(options.layout.bitOrder)},
        {QStringLiteral("ink"), options.layout.inkIsOne ? 1 : 0},
        {QStringLiteral("recordSize"), qint64(options.layout.recordSize())},
    };
    return QJsonObject{
        {QStringLiteral("source"), QJsonObject{
            {QStringLiteral("file"), QFileInfo(sourcePath).fileName()},
            {QStringLiteral("name"), report.sourceName},
            {QStringLiteral("sha256"), QString::fromLatin1(source.sha256)},
            {QStringLiteral("face"), options.faceIndex},
        }},
        {QStringLiteral("freetype"), options.hexPath.isEmpty() ? GlyphRenderer::freeTypeVersion() : QString()},
        {QStringLiteral("quorvane-font"), QStringLiteral(QUORVANE_VERSION)},  // the maker's version
        {QStringLiteral("encoding"), QString(options.encoding->displayName())},
        {QStringLiteral("charset"), options.native ? QStringLiteral("native") : QString::fromLatin1(charset)},
        {QStringLiteral("layout"), layout},
        {QStringLiteral("format"), QString::fromLatin1(options.format->name)},
        {QStringLiteral("records"), report.records},
        {QStringLiteral("output"), QJsonObject{
            {QStringLiteral("file"), QFileInfo(options.outputPath).fileName()},
            {QStringLiteral("size"), output.size()},
            {QStringLiteral("sha256"), QString::fromLatin1(output.sha256())},
        }},
    };
}

} // namespace

RenderedFont renderFont(const QList<quint16> &codes, const RecordLayout &layout,
                        CodeConverter &converter, const GlyphLookup &glyphOf, const RecordSink &sink)
{
    RenderedFont font;
    font.records = qint32(codes.size());
    const QByteArray blank = packGlyph(GlyphBitmap(), layout);
    QByteArray record = blank;
    for (qint32 index = 0; index < font.records; ++index) {
        const quint16 code = codes.at(index);
        const std::optional<char32_t> character = converter.toCodePoint(code >> 8, code & 0xFF);
        if (character)
            ++font.characters;
        const std::optional<GlyphBitmap> glyph = glyphOf(code, character);
        if (glyph && !glyph->isBlank()) {
            ++font.drawn;
            record = blank;
            packGlyphInto(*glyph, layout, record.data());
            sink(index, record);
        } else {
            sink(index, blank);
        }
    }
    return font;
}

QString BuildReport::summary(const BuildOptions &options) const
{
    QString text = QCoreApplication::translate("quorvane-font", "%1: %2, %3 glyphs drawn (%4 codes have a character)")
                       .arg(options.outputPath, written)
                       .arg(drawn)
                       .arg(characters);
    if (missing > 0)
        text += QCoreApplication::translate("quorvane-font", ", %1 not in the font").arg(missing);
    text += QCoreApplication::translate("quorvane-font", ", %1 clipped").arg(clipped);
    return text;
}

BuildReport runBuild(const BuildOptions &options)
{
    BuildReport report;
    const QByteArray charset = charsetFor(*options.encoding, options.charset);
    CodeConverter converter(charset);
    if (!converter.isValid())
        throw ToolError(QCoreApplication::translate("quorvane-font", "iconv does not know the character set \"%1\"")
                            .arg(QString::fromLatin1(charset)));
    const QString sourcePath = options.hexPath.isEmpty() ? options.fontPath : options.hexPath;
    // Both outputs are started before any work, so that a refused one
    // costs nothing, and replaced together at the end.
    OutputFile output(options.outputPath, {sourcePath});
    OutputFile manifest(manifestPath(options.outputPath), {sourcePath, options.outputPath});
    OutputFile index(indexPath(options.outputPath), {sourcePath, options.outputPath});
    const bool indexBeside = options.subset.isSet() && options.format == &binaryFormat();
    output.open();
    if (options.manifest) {
        output.hashWrites();
        manifest.open();
    }
    if (indexBeside)
        index.open();
    const QString encodingName = options.encoding->displayName();
    QList<quint16> codes = CodeOrder::ofEncoding(*options.encoding).codes();
    if (options.subset.isSet()) {
        const SubsetChoice choice = chooseSubset(options.subset, converter, encodingName);
        report.missingCharacters = choice.missing;
        codes = choice.subset.codes;
    }

    Source source = options.hexPath.isEmpty() ? openFontSource(options) : readHexSource(options.hexPath, options.manifest);
    report.skippedLines = source.hex.skippedLines;
    report.sourceName = source.renderer ? source.renderer->fontName() : QFileInfo(sourcePath).fileName();

    int hexClipped = 0;
    int hexMissing = 0;
    GlyphRenderer *renderer = source.renderer.get();
    const bool sevenBit = renderer && renderer->nativeCodesAreSevenBit();
    const GlyphLookup glyphOf = [&](quint16 code, std::optional<char32_t> character)
        -> std::optional<GlyphBitmap> {
        if (renderer && options.native)
            return renderer->renderNative(nativeCode(*options.encoding, code, sevenBit));
        if (!character)
            return std::nullopt;
        if (renderer)
            return renderer->render(*character);
        const auto found = source.hex.glyphs.constFind(*character);
        if (found == source.hex.glyphs.constEnd()) {
            ++hexMissing;
            return std::nullopt;
        }
        return hexGlyphInCell(*found, options.layout, &hexClipped);
    };
    const CodeOrder order = CodeOrder::ofEncoding(*options.encoding);
    const bool isSubset = options.subset.isSet();
    const FontDescription description{options.layout, order, converter,
        QStringLiteral("%1, %2 %3, %4").arg(report.sourceName, encodingName, orderWord(isSubset),
                                            layoutDescription(options.layout)),
        options.arrayName.isEmpty() ? cIdentifier(options.outputPath) : options.arrayName,
        qint32(codes.size()), isSubset ? &codes : nullptr, report.sourceName,
        renderer ? renderer->baseline() : qMin(kHexBaseline, options.layout.height), options.bdfNative, {}};
    const std::unique_ptr<RecordWriter> writer = options.format->writer(description);
    output.write(writer->begin());
    const RenderedFont font = renderFont(codes, options.layout, converter, glyphOf,
                                         [&](qint32 record, QByteArrayView bytes) {
                                             output.write(writer->record(record, bytes));
                                         });
    output.write(writer->end());
    report.notes = writer->notes();
    report.written = writtenDescription(*writer, description, indexBeside ? index.path() : QString(), encodingName,
                                        isSubset);
    report.records = font.records;
    report.characters = font.characters;
    report.drawn = font.drawn;
    report.clipped = renderer ? renderer->clippedCount() : hexClipped;
    report.missing = renderer ? renderer->missingCount() : hexMissing;

    QList<OutputFile *> outputs{&output};
    if (indexBeside) {
        index.write(indexBytes(codes));
        outputs << &index;
    }
    if (options.manifest) {
        manifest.write(manifestText(buildManifest(options, report, source, charset, output)));
        outputs << &manifest;
    }
    commitTogether(std::span<OutputFile *const>(outputs.constData(), outputs.size()));
    return report;
}
