/*
 * Renders the glyphs of an encoding, or of a chosen subset of it, into a font file and reports
 * what was drawn. runBuild() checks the character set, settles the list of codes, opens the
 * sources and hands FontOutput a callback; the records are made inside that callback, where
 * renderFont() asks the sources for one glyph after another and passes each record to the sink.
 * The counts it returns fill the BuildReport, from which the manifest, the summary and the
 * warnings are then made. The order matters: the report must be filled and the output written
 * before buildManifest() reads them, and the commit comes last.
 */
#include "commands/build.h"
#include "model/toolmessages.h"

#include "model/charset.h"
#include "encodings.h"
#include "formats/exportfont.h"
#include "sources/glyphrenderer.h"
#include "sources/namedsource.h"
#include "sources/sourcechain.h"
#include "commands/outputsummary.h"
#include "model/toolerror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <vector>

namespace {

// The sources of the glyphs, read and ready, each asked in turn.
struct Sources
{
    // Owns the sources. The chain holds only plain pointers to them, so it is declared after this
    // member and is destroyed first.
    std::vector<NamedSource> named;
    std::unique_ptr<SourceChain> chain;  // when there are several

    // Needs at least one source in `named`. A single one is asked directly, without a chain in
    // between.
    FontSource &glyphs() { return chain ? static_cast<FontSource &>(*chain) : *named.front().glyphs; }
};

// The .hex file, when given, stands alone: `fonts` is then not looked at. Otherwise there is one
// entry for each font, in the order given, which is the order they are asked in.
QList<SourceArgument> sourceSpecs(const BuildOptions &options)
{
    if (!options.hexPath.isEmpty())
        return {SourceArgument{options.hexPath, SourceKind::Hex, {}, std::nullopt}};
    QList<SourceArgument> givenSources;
    for (const QString &font : options.fonts)
        givenSources << parseSourceArgument(font);
    return givenSources;
}

// Opens each source for the same cell, code order and face. The encoding itself is passed on only
// for a native build; a null pointer there means that glyphs are not looked up by the font's own
// code table.
Sources openSources(const BuildOptions &options, const QList<SourceArgument> &givenSources)
{
    SourceTarget target{options.layout.width, options.layout.height, CodeOrder::ofEncoding(*options.encoding),
                        options.charset, options.faceIndex, options.native ? options.encoding : nullptr, options.manifest};
    Sources sources;
    std::vector<FontSource *> each;
    for (const SourceArgument &given : givenSources) {
        sources.named.push_back(openNamedSource(given, target));
        // This points at the source itself, not at its entry in `named`, so it stays good when the
        // vector grows or when the whole Sources is moved to the caller.
        each.push_back(sources.named.back().glyphs.get());
    }
    if (each.size() > 1)
        sources.chain = std::make_unique<SourceChain>(std::move(each));
    return sources;
}

// The cell row the font's glyphs stand on: the first source's that has
// one (a raw file has none), else the usual one of the cell's height.
int baselineOf(const Sources &sources, int height)
{
    // A negative baseline means that the source has none. Zero is a real answer and ends the
    // search.
    for (const NamedSource &source : sources.named) {
        if (source.baseline >= 0)
            return source.baseline;
    }
    return defaultAscent(height);
}

// Only the file's name goes into the manifest, without its folder. The face is the one from the
// options, so it is the same for each source.
QJsonObject sourceObject(const BuildOptions &options, const NamedSource &source)
{
    return QJsonObject{
        {QStringLiteral("file"), QFileInfo(source.given.path).fileName()},
        {QStringLiteral("name"), source.name},
        {QStringLiteral("sha256"), QString::fromLatin1(source.sha256)},
        {QStringLiteral("face"), options.faceIndex},
    };
}

QJsonObject fileObject(const OutputFile &file)
{
    return QJsonObject{
        {QStringLiteral("file"), QFileInfo(file.path()).fileName()},
        {QStringLiteral("size"), file.size()},
        {QStringLiteral("sha256"), QString::fromLatin1(file.sha256())},
    };
}

// Call it once the font is written and `report.records` is set, since the sizes and hashes come
// from the output files and the record count from the report.
QJsonObject buildManifest(const BuildOptions &options, const BuildReport &report,
                          const Sources &sources, const QByteArray &charset, const FontOutput &output)
{
    QJsonObject layout{
        {QStringLiteral("width"), options.layout.width},
        {QStringLiteral("height"), options.layout.height},
        {QStringLiteral("scan"), scanName(options.layout.scan)},
        {QStringLiteral("bitOrder"), bitOrderName(options.layout.bitOrder)},
        {QStringLiteral("ink"), options.layout.inkIsOne ? 1 : 0},
        {QStringLiteral("recordSize"), qint64(options.layout.recordSize())},
    };
    // One FreeType source among several is enough for the library's version to be recorded; with
    // none the entry is an empty string.
    const bool freeType = std::any_of(sources.named.begin(), sources.named.end(),
                                      [](const NamedSource &source) { return source.given.kind == SourceKind::FreeType; });
    QJsonObject manifest{
        {QStringLiteral("source"), sourceObject(options, sources.named.front())},
        {QStringLiteral("freetype"), freeType ? GlyphRenderer::freeTypeVersion() : QString()},
        {QStringLiteral("quorvane-font"), QStringLiteral(QUORVANE_VERSION)},  // the maker's version
        {QStringLiteral("encoding"), QString(options.encoding->displayName())},
        {QStringLiteral("charset"), options.native ? QStringLiteral("native") : QString::fromLatin1(charset)},
        {QStringLiteral("layout"), layout},
        {QStringLiteral("format"), QString::fromLatin1(options.format->name)},
        {QStringLiteral("records"), report.records},
        {QStringLiteral("output"), fileObject(output.font())},
    };
    // A font read from a raw file on the device: that file, written beside.
    if (options.format->readsRawFont)
        manifest.insert(QStringLiteral("rawFont"), fileObject(output.rawFont()));
    // Several sources: each of them, first asked first; "source" stays the first's.
    if (sources.named.size() > 1) {
        QJsonArray all;
        for (const NamedSource &source : sources.named)
            all.append(sourceObject(options, source));
        manifest.insert(QStringLiteral("sources"), all);
    }
    return manifest;
}

} // namespace

// Makes exactly one record for each code, in the order of `codes`, so that a record's number is
// its code's place in that list.
RenderedFont renderFont(const QList<quint16> &codes, const RecordLayout &layout, CodeConverter &converter,
                        FontSource &source, const RecordSink &sink)
{
    RenderedFont font;
    font.records = qint32(codes.size());
    RecordMaker maker(source, layout);
    for (qint32 index = 0; index < font.records; ++index) {
        const quint16 code = codes.at(index);
        // The code is split into its high and low byte for the converter: 0xB0A1 is asked as 0xB0
        // and 0xA1.
        const std::optional<char32_t> character = converter.toCodePoint(code >> 8, code & 0xFF);
        if (character)
            ++font.characters;
        // A code without a character still gets its record. Skipping it would move all later
        // records down by one, and a reader that finds glyphs by position would get the wrong
        // ones.
        const QByteArrayView record = maker.record(WantedGlyph{index, code, character});
        sink(index, record, maker.width());
    }
    font.glyphs = maker.counts();
    return font;
}

// The missing glyphs are mentioned only when there are some, and the share of each source only
// when there are several, since a single source's count is left at 0.
QString BuildReport::summary(const BuildOptions &options) const
{
    QString text = QCoreApplication::translate("quorvane-font", "%1: %2, %3 glyphs drawn (%4 codes have a character)")
                       .arg(options.outputPath, written)
                       .arg(drawn)
                       .arg(characters);
    if (missing > 0)
        text += (fromEach.size() > 1 ? QCoreApplication::translate("quorvane-font", ", %1 in none of the sources")
                                     : QCoreApplication::translate("quorvane-font", ", %1 not in the font")).arg(missing);
    text += QCoreApplication::translate("quorvane-font", ", %1 clipped").arg(clipped);
    if (fromEach.size() > 1) {
        QStringList parts;
        for (const SourceCount &source : fromEach)
            parts << QCoreApplication::translate("quorvane-font", "%1 from %2").arg(source.glyphs).arg(source.file);
        text += QCoreApplication::translate("quorvane-font", "; %1").arg(parts.join(QStringLiteral(", ")));
    }
    return text;
}

// The lines come in a fixed order: the format's notes, the subset's missing characters, then one
// line for each source that had malformed lines.
QStringList BuildReport::warnings(const BuildOptions &options) const
{
    Q_UNUSED(options);
    QStringList lines = notes;
    if (!missingCharacters.isEmpty())
        lines << missingCharacters;
    for (const SourceCount &source : fromEach) {
        if (source.skippedLines > 0)
            lines << QCoreApplication::translate("quorvane-font", "warning: skipped %1 malformed line(s) in %2")
                         .arg(source.skippedLines).arg(source.path);
    }
    return lines;
}

// runBuild() does not call this itself, so it has to be called before it.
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
    // Checked before the output or any source is opened, because both the choice of a subset and
    // the rendering go through this converter.
    if (!converter.isValid())
        throw ToolError(toolMessage(ToolMessage::UnknownCharset)
                            .arg(QString::fromLatin1(charset)));
    const QList<SourceArgument> givenSources = sourceSpecs(options);
    QStringList inputs = options.subset.inputFiles();
    for (const SourceArgument &given : givenSources)
        inputs << given.path;
    const bool isSubset = options.subset.isSet();
    FontOutput output({options.outputPath, inputs, options.format, isSubset, options.manifest, options.format->readsRawFont});
    output.open();
    const QString encodingName = options.encoding->displayName();
    // Starts as the whole encoding; a subset replaces the list below. From then on it must stay
    // unchanged, because the description points to it, the records follow it and the commit is
    // given it.
    QList<quint16> codes = CodeOrder::ofEncoding(*options.encoding).codes();
    if (isSubset) {
        const SubsetChoice choice = chooseSubset(options.subset, converter, encodingName);
        report.missingCharacters = choice.missing;
        codes = choice.subset.codes;
    }

    Sources sources = openSources(options, givenSources);
    report.sourceName = sources.named.front().name;
    const CodeOrder order = CodeOrder::ofEncoding(*options.encoding);
    // The description is complete before a single glyph is drawn, so its record count comes from
    // the list of codes and not from the rendering. `codes` is pointed to only for a subset; for a
    // whole encoding the pointer is null.
    const FontDescription description{options.layout, order, converter,
        QStringLiteral("%1, %2 %3, %4").arg(report.sourceName, encodingName, orderWord(isSubset),
                                            layoutDescription(options.layout)),
        options.outputPath,
        qint32(codes.size()), isSubset ? &codes : nullptr, report.sourceName,
        baselineOf(sources, options.layout.height), options.formatValues, {},
        options.format->readsRawFont ? RawFontFile{rawFontPathBeside(options.outputPath), 0, {}} : RawFontFile{}};
    RenderedFont font;
    // renderFont() runs inside write(), which supplies the sink. `font` is therefore empty until
    // write() has returned, and the counts are copied to the report only after that.
    const WrittenFont written = output.write(description, encodingName, [&](const RecordSink &sink) {
        font = renderFont(codes, options.layout, converter, sources.glyphs(), sink);
    });
    report.notes = written.notes;
    report.written = written.written;
    report.records = font.records;
    report.characters = font.characters;
    report.drawn = font.glyphs.drawn;
    report.clipped = font.glyphs.clipped;
    report.missing = font.glyphs.missing;
    for (size_t i = 0; i < sources.named.size(); ++i) {
        const NamedSource &source = sources.named.at(i);
        // The chain was given its sources in the order of `named`, so index i means the same
        // source in both.
        report.fromEach.append({source.given.path, QFileInfo(source.given.path).fileName(),
                                sources.chain ? sources.chain->given().at(qsizetype(i)) : 0, source.skippedLines});
    }
    // The manifest is built before commit() is entered, from a report that is complete by now.
    // When none is asked for, an empty object is passed.
    output.commit(codes, options.manifest ? buildManifest(options, report, sources, charset, output) : QJsonObject());
    return report;
}
