#include "commands/build.h"

#include "model/charset.h"
#include "encodings.h"
#include "sources/glyphrenderer.h"
#include "sources/fontxfont.h"
#include "sources/hexfont.h"
#include "formats/exportfont.h"
#include "commands/outputsummary.h"
#include "model/toolerror.h"
#include "filename.h"
#include "filereader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonObject>

namespace {

// The source of the glyphs, read and ready.
struct Source
{
    std::unique_ptr<FontSource> glyphs;
    QString name;          // the font's family and style, or the .hex file's name
    int baseline = 0;      // the cell row the glyphs stand on
    int skippedLines = 0;  // malformed lines of a .hex source
    QByteArray sha256;
};

Source readHexSource(const BuildOptions &options)
{
    Source source;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    HexFont hex = readHexFile(options.hexPath, options.manifest ? &hash : nullptr);
    if (options.manifest)
        source.sha256 = hash.result().toHex();
    if (hex.glyphs.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 holds no glyph lines of the form XXXX:<32 or 64 hex digits>")
                            .arg(options.hexPath));
    source.name = QFileInfo(options.hexPath).fileName();
    source.baseline = qMin(kHexBaseline, options.layout.height);
    source.skippedLines = hex.skippedLines;
    source.glyphs = std::make_unique<HexSource>(std::move(hex));
    return source;
}

// The SHA-256 of a font file, in hex, for the manifest; empty when it
// cannot be read.
QByteArray sha256Of(const QString &path)
{
    FileReader file;
    QString reason;
    if (!file.open(nativeFileName(path), Devices::AreRefused, &reason))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (qint64 at = 0;;) {
        int error = 0;
        const qint64 got = file.readAt(at, chunk.data(), chunk.size(), &error);
        if (error)
            return {};
        if (got == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), got));
        at += got;
    }
    return hash.result().toHex();
}

// A FONTX2 font, by its magic: glyphs by code, at the top left of the
// cell, as FONTX2 stores them.
Source openFontxSource(const BuildOptions &options, const QByteArray &charset)
{
    FontxFont font = readFontxFile(options.fontPath);
    Source source;
    if (options.manifest)
        source.sha256 = sha256Of(options.fontPath);
    source.name = font.header.name.isEmpty() ? QFileInfo(options.fontPath).fileName() : QString::fromLatin1(font.header.name);
    source.baseline = defaultAscent(options.layout.height);
    source.glyphs = std::make_unique<FontxSource>(std::move(font), charset);
    return source;
}

Source openFontSource(const BuildOptions &options, const QByteArray &charset)
{
    if (readFontxHeader(options.fontPath))
        return openFontxSource(options, charset);
    std::unique_ptr<GlyphRenderer> renderer = GlyphRenderer::open(options.fontPath, options.layout.width,
                                                                  options.layout.height, options.faceIndex);
    Source source;
    // Only a manifest needs the hash; it costs a tenth of a whole build.
    if (options.manifest)
        source.sha256 = sha256Of(options.fontPath);
    if (!options.native && !renderer->hasUnicodeTable())
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 has no Unicode code table and none of a character set "
                                      "iconv knows; build it with --native")
                           .arg(options.fontPath));
    source.name = renderer->fontName();
    source.baseline = renderer->baseline();
    source.glyphs = std::make_unique<FreeTypeSource>(std::move(renderer), options.native ? options.encoding : nullptr);
    return source;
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

RenderedFont renderFont(const QList<quint16> &codes, const RecordLayout &layout, CodeConverter &converter,
                        FontSource &source, const RecordSink &sink)
{
    RenderedFont font;
    font.records = qint32(codes.size());
    RecordMaker maker(source, layout);
    for (qint32 index = 0; index < font.records; ++index) {
        const quint16 code = codes.at(index);
        const std::optional<char32_t> character = converter.toCodePoint(code >> 8, code & 0xFF);
        if (character)
            ++font.characters;
        sink(index, maker.record(WantedGlyph{index, code, character}));
    }
    font.glyphs = maker.counts();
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

QStringList BuildReport::warnings(const BuildOptions &options) const
{
    QStringList lines = notes;
    if (!missingCharacters.isEmpty())
        lines << missingCharacters;
    if (skippedLines > 0)
        lines << QCoreApplication::translate("quorvane-font", "warning: skipped %1 malformed line(s) in %2")
                     .arg(skippedLines).arg(options.hexPath);
    return lines;
}

void checkBuildOptions(const BuildOptions &options)
{
    if (options.native && !options.hexPath.isEmpty())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "build: --native needs a --font with its own code table"));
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
    const bool isSubset = options.subset.isSet();
    FontOutput output({options.outputPath, QStringList{sourcePath} + options.subset.inputFiles(), options.format,
                       isSubset, options.manifest});
    output.open();
    const QString encodingName = options.encoding->displayName();
    QList<quint16> codes = CodeOrder::ofEncoding(*options.encoding).codes();
    if (isSubset) {
        const SubsetChoice choice = chooseSubset(options.subset, converter, encodingName);
        report.missingCharacters = choice.missing;
        codes = choice.subset.codes;
    }

    const Source source = options.hexPath.isEmpty() ? openFontSource(options, charset) : readHexSource(options);
    report.skippedLines = source.skippedLines;
    report.sourceName = source.name;
    const CodeOrder order = CodeOrder::ofEncoding(*options.encoding);
    const FontDescription description{options.layout, order, converter,
        QStringLiteral("%1, %2 %3, %4").arg(report.sourceName, encodingName, orderWord(isSubset),
                                            layoutDescription(options.layout)),
        options.outputPath,
        qint32(codes.size()), isSubset ? &codes : nullptr, report.sourceName,
        source.baseline, options.formatValues, {}};
    RenderedFont font;
    const WrittenFont written = output.write(description, encodingName, [&](const RecordSink &sink) {
        font = renderFont(codes, options.layout, converter, *source.glyphs, sink);
    });
    report.notes = written.notes;
    report.written = written.written;
    report.records = font.records;
    report.characters = font.characters;
    report.drawn = font.glyphs.drawn;
    report.clipped = font.glyphs.clipped;
    report.missing = font.glyphs.missing;
    output.commit(codes, options.manifest ? buildManifest(options, report, source, charset, output.font()) : QJsonObject());
    return report;
}
