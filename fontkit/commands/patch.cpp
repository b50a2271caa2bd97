/*
 * Replaces chosen records of a raw font and copies the bytes around them through unchanged.
 * runPatch() drives it: it starts the output, settles which records are meant, checks them against
 * the font, packs all the new glyphs, then copies the file with those spliced in and commits it
 * together with its manifest. A ToolError thrown before the commit leaves the old font in place.
 * The records travel as one list, sorted and without repeats, which copyPatched() needs since it
 * walks the file once, forward; the dots counted while packing end up in patchNotes().
 */
#include "commands/patch.h"

#include "commands/fontoutput.h"
#include "formats/manifest.h"
#include "model/charset.h"
#include "model/toolerror.h"
#include "model/toolmessages.h"
#include "sources/hexfont.h"
#include "sources/namedsource.h"
#include "sources/pngglyph.h"
#include "sources/rawfont.h"
#include "encodings.h"
#include "filename.h"
#include "filereader.h"
#include "readablefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// A message lists this many records at most, then says how many more.
constexpr qsizetype kRecordsNamed = 8;

// The one glyph of a PNG or a .hex line, whatever record it is asked for.
class OneGlyph : public FontSource
{
public:
    explicit OneGlyph(GlyphBitmap glyph) : m_glyph(std::move(glyph)) {}
    // The request can be ignored because checkPatchOptions() lets at most one record be named when
    // the glyph comes from --png or --hex.
    std::optional<SourceGlyph> glyph(const WantedGlyph &) override { return SourceGlyph{m_glyph}; }
    bool findsByCode() const override { return true; }

private:
    GlyphBitmap m_glyph;
};

// Where the glyphs come from, open.
struct Supply
{
    NamedSource named;        // --from, or the one glyph of --png or --hex
    QString name;             // for messages
    QString record;           // for the manifest
    // Valid once openSupply() has filled `named`; before that there is no source to dereference.
    FontSource &glyphs() { return *named.glyphs; }
};

QByteArray charsetOf(const PatchOptions &options)
{
    return options.order.encoding() ? charsetFor(*options.order.encoding(), options.charset) : options.charset;
}

// The character a record stands for: its code's, or in records by number
// byte n of --charset's (ASCII's without one).
std::optional<char32_t> characterOf(qint32 record, std::optional<quint16> code, const PatchOptions &options,
                                    CodeConverter &converter)
{
    // The code is split into its high and low bytes: 0xB0A1 is converted as 0xB0, 0xA1.
    if (code)
        return converter.toCodePoint(*code >> 8, *code & 0xFF);
    // In an order with codes, a record that has none stands for no character; going on would
    // mistake its number for a byte of the charset.
    if (options.order.hasCodes())
        return std::nullopt;
    // A single byte has 256 values, so record 256 and those after it have no character.
    if (!options.charset.isEmpty())
        return record < 256 ? converter.byteToCodePoint(record) : std::nullopt;
    // Without a charset the printable ASCII range alone counts: record 65 is "A", record 10 is
    // nothing.
    return record >= 0x20 && record <= 0x7E ? std::optional<char32_t>(char32_t(record)) : std::nullopt;
}

// "B0A1 啊", "record 65 A": a record as messages name it.
QString recordName(const PatchedRecord &record)
{
    QString name = record.code ? codeText(*record.code)
                               : toolMessage(ToolMessage::RecordNumber).arg(record.record);
    // Control and other unprintable characters are left off, so that they do not end up in a
    // message.
    if (record.character && QChar::isPrint(*record.character))
        name += QLatin1Char(' ') + QString::fromUcs4(&*record.character, 1);
    return name;
}

// The record of a .hex line's own character, when no record is named.
PatchedRecord recordOfCharacter(char32_t character, const PatchOptions &options, CodeConverter &converter)
{
    std::optional<quint16> code;
    std::optional<qint32> record;
    // Either step can fail: the charset may lack the character, or the order may have no record
    // for its code. Both leave `record` empty and end in the same error.
    if (options.order.hasCodes()) {
        code = converter.fromCodePoint(character);
        // With neither codes nor a charset, a printable ASCII character is its own record number:
        // a line for 0041 replaces record 65. With a charset given, the record has to be named.
        record = code ? options.order.recordOf(*code) : std::nullopt;
    } else if (character >= 0x20 && character <= 0x7E && options.charset.isEmpty()) {
        record = qint32(character);
    }
    // The code point is shown in at least four hex digits, so 0x41 reads "0041".
    if (!record)
        throw ToolError(toolMessage(ToolMessage::NoCodeFor)
                            .arg(QString::fromUcs4(&character, 1))
                            .arg(QString::number(character, 16).toUpper().rightJustified(4, QLatin1Char('0')),
                                 options.order.name()));
    return PatchedRecord{*record, code, character};
}

// The records named, each once, in the order of the file.
QList<PatchedRecord> namedRecords(const PatchOptions &options, CodeConverter &converter, const std::optional<HexLine> &hex)
{
    QList<PatchedRecord> named;
    for (quint16 code : options.codes) {
        const std::optional<qint32> record = options.order.recordOf(code);
        if (!record)
            throw ToolError(toolMessage(ToolMessage::NotACode).arg(codeText(code), options.order.name()));
        named.append({*record, code, characterOf(*record, code, options, converter)});
    }
    for (qint32 record : options.records) {
        // A record named by number gets its code too where the order has one, so that a source can
        // look up its character and messages can name it.
        const std::optional<quint16> code = options.order.codeAt(record);
        named.append({record, code, characterOf(record, code, options, converter)});
    }
    // The line's own code point counts only when nothing was named: --record 65 with a line for
    // another character puts that glyph into record 65.
    if (named.isEmpty() && hex)
        named.append(recordOfCharacter(hex->codePoint, options, converter));
    // Sorting comes first because std::unique drops only neighbours that are equal. A record named
    // both by --code and by --record is thus replaced and reported once.
    std::sort(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.record < b.record; });
    named.erase(std::unique(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.record == b.record; }),
                named.end());
    return named;
}

std::optional<HexLine> hexLineOf(const PatchOptions &options)
{
    // An empty result means that --hex was not given; a malformed line throws instead, so callers
    // need not tell the two apart.
    if (options.hexLine.isEmpty())
        return std::nullopt;
    std::optional<HexLine> line = parseHexLine(options.hexLine.toLatin1());
    if (!line)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "patch: --hex \"%1\" is no glyph line of the form "
                                                           "XXXX:<32 or 64 hex digits>").arg(options.hexLine));
    return line;
}

Supply openSupply(const PatchOptions &options, const std::optional<HexLine> &hex)
{
    Supply supply;
    if (!options.from.isEmpty()) {
        const SourceTarget target{options.layout.width, options.layout.height, options.order, options.charset,
                                  options.faceIndex, nullptr, false};
        supply.named = openNamedSource(parseSourceArgument(options.from), target);
        supply.name = QFileInfo(supply.named.given.path).fileName();
        supply.record = supply.name;
        return supply;
    }
    // With --from ruled out above, the glyph is the --hex line's if there is one, else the PNG's;
    // checkPatchOptions() has made sure that exactly one was given.
    GlyphBitmap glyph = hex ? hex->glyph : readPngGlyph(options.pngPath, options.layout.width, options.layout.height);
    supply.named.glyphs = std::make_unique<OneGlyph>(std::move(glyph));
    supply.name = hex ? QCoreApplication::translate("quorvane-font", "the --hex line") : QFileInfo(options.pngPath).fileName();
    supply.record = hex ? QStringLiteral("--hex ") + options.hexLine : supply.name;
    return supply;
}

// The inked dots of `glyph` outside a cell of `layout`'s size.
int dotsOutside(const GlyphBitmap &glyph, const RecordLayout &layout)
{
    int outside = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        // The glyph and the cell share their top left corner, so what sticks out is to the right
        // or below: in an 8x16 cell, a 16x16 glyph loses its dots in columns 8 to 15.
        for (int x = 0; x < glyph.width(); ++x)
            outside += (x >= layout.width || y >= layout.height) && glyph.dot(x, y) ? 1 : 0;
    }
    return outside;
}

// The new bytes of a record: its glyph from the supply, fitted to the cell.
QByteArray patchedBytes(PatchedRecord &record, Supply &supply, const PatchOptions &options)
{
    // A record without a code asks with code 0, and its character may be missing as well.
    const std::optional<SourceGlyph> glyph =
        supply.glyphs().glyph(WantedGlyph{record.record, record.code.value_or(0), record.character});
    if (!glyph)
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 has no glyph for %2").arg(supply.name, recordName(record)));
    // Dots the source cut itself and dots outside the cell add up: 2 and 3 make 5. They are
    // counted on the glyph at its own size, before resized() below.
    record.clippedDots = glyph->clippedDots + dotsOutside(glyph->dots, options.layout);
    // A count of at least 1 makes the --clip check and patchNotes() see this glyph too.
    if (glyph->clipped && record.clippedDots == 0)
        record.clippedDots = 1;  // a source that says it clipped without counting
    if (record.clippedDots > 0 && !options.clip)
        throw ToolError(QCoreApplication::translate("quorvane-font", "the glyph for %1 from %2 has %3 inked dot(s) outside the "
                                                    "%4x%5 cell; --clip cuts them off")
                            .arg(recordName(record), supply.name).arg(record.clippedDots)
                            .arg(options.layout.width).arg(options.layout.height));
    return packGlyph(glyph->dots.resized(options.layout.width, options.layout.height), options.layout);
}

// Copies the font to `output`, its bytes as they are but for the records
// replaced (each cut to what the file holds of it: a last record cut short
// stays as long as it was).
void copyPatched(FontOutput &output, const PatchOptions &options, const QList<PatchedRecord> &records,
                 const QList<QByteArray> &bytes)
{
    // When the font is replaced in place, this still reads the old file: the output goes to a
    // temporary file until it is committed.
    FileReader file;
    QString reason;
    if (!file.open(nativeFileName(options.fontPath), Devices::AreRefused, &reason))
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(options.fontPath, reason));
    const qint64 size = file.size();
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    const auto copyTo = [&](qint64 from, qint64 to) {
        for (qint64 at = from; at < to;) {
            int error = 0;
            const qint64 got = file.readAt(at, chunk.data(), qMin<qint64>(chunk.size(), to - at), &error);
            // A read may return less than asked, and the loop goes on from there. Zero bytes
            // before `to` means that the file ended early; with no system error to report, it is
            // given as EIO.
            if (error || got <= 0)
                throw ToolError(toolMessage(ToolMessage::CannotRead).arg(options.fontPath, systemReason(error ? error : EIO)));
            output.writeAsIs(QByteArrayView(chunk.constData(), got));
            at += got;
        }
    };
    // The first byte of the old file not yet dealt with, whether copied or replaced.
    qint64 at = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        // Widened before multiplying, so that a large font does not overflow 32 bits. With a
        // 16-byte header and 32-byte records, record 3 starts at 16 + 3 * 32 = 112.
        const qint64 offset = options.headerBytes + qint64(records.at(i).record) * options.layout.recordSize();
        // In a file of 130 bytes that record has 130 - 112 = 18 bytes left, and 18 are written.
        // The record must begin inside the file, or the length would be negative; runPatch()
        // checks this beforehand.
        const qint64 length = qMin<qint64>(options.layout.recordSize(), size - offset);
        // For neighbouring records `at` already equals `offset`, and nothing is copied between
        // them.
        copyTo(at, offset);
        output.writeAsIs(QByteArrayView(bytes.at(i)).first(length));
        at = offset + length;
    }
    copyTo(at, size);
}

// The font's manifest, when it has one; a ToolError when it is no JSON
// object (rather than lose what it held, or leave it describing old bytes).
std::optional<QJsonObject> readManifest(const QString &fontPath)
{
    const QString path = manifestPath(fontPath);
    // A font without a manifest is patched without one being made.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, file.errorString()));
    // At most 1 MiB is read; an object cut off there no longer parses and is refused below.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(qint64(1) << 20));
    if (!document.isObject())
        throw ToolError(QCoreApplication::translate("quorvane-font", "%1 is no manifest (not a JSON object); move it away "
                                                    "to patch the font").arg(path));
    return document.object();
}

// The manifest again, for the bytes written: the output's file, size and
// SHA-256, and the records replaced added to the list of those patched.
QJsonObject patchedManifest(QJsonObject manifest, const QString &outputPath, const OutputFile &font,
                            const PatchReport &report)
{
    // Replaces the old "output" entry and leaves the manifest's other keys alone. Size and hash
    // are those of the bytes written so far, so the whole font must have been written by now.
    manifest.insert(QStringLiteral("output"), QJsonObject{
        {QStringLiteral("file"), QFileInfo(outputPath).fileName()},
        {QStringLiteral("size"), font.size()},
        {QStringLiteral("sha256"), QString::fromLatin1(font.sha256())},
    });
    // A missing list, or a value that is no array, starts an empty one. Entries pile up over
    // several runs: a record patched twice is listed twice.
    QJsonArray patched = manifest.value(QStringLiteral("patched")).toArray();
    for (const PatchedRecord &record : report.patched) {
        QJsonObject entry{{QStringLiteral("record"), record.record}, {QStringLiteral("from"), report.sourceRecord}};
        if (record.code)
            entry.insert(QStringLiteral("code"), codeText(*record.code));
        patched.append(entry);
    }
    manifest.insert(QStringLiteral("patched"), patched);
    return manifest;
}

} // namespace

// runPatch() does not make these checks itself but relies on them, so this has to be called first.
void checkPatchOptions(const PatchOptions &options)
{
    const int sources = int(!options.from.isEmpty()) + int(!options.hexLine.isEmpty()) + int(!options.pngPath.isEmpty());
    if (sources != 1)
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "patch: give one of --from, --hex and --png"));
    if (!options.codes.isEmpty() && !options.order.hasCodes())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "patch: --code needs an --encoding"));
    const qsizetype named = options.codes.size() + options.records.size();
    if (named == 0 && options.hexLine.isEmpty())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "patch: name the records to replace with --code or --record"));
    // Names are counted before repeats are dropped, so even the same code given twice is refused
    // with --png or --hex.
    if (named > 1 && options.from.isEmpty())
        throw ToolError::usage(QCoreApplication::translate("quorvane-font", "patch: --png and --hex give one glyph: name one record"));
}

PatchReport runPatch(const PatchOptions &options)
{
    CodeConverter converter(charsetOf(options));
    if (!converter.isValid())
        throw ToolError(toolMessage(ToolMessage::UnknownCharset).arg(QString::fromLatin1(converter.charset())));
    const std::optional<HexLine> hex = hexLineOf(options);
    const bool inPlace = options.outputPath.isEmpty();
    // Read before any output is started, so that an unusable manifest stops the command early.
    const std::optional<QJsonObject> manifest = readManifest(options.fontPath);
    QStringList inputs;
    if (!options.from.isEmpty())
        inputs << parseSourceArgument(options.from).path;
    if (!options.pngPath.isEmpty())
        inputs << options.pngPath;
    // An output that is the same file as an input is refused, links followed. So the font and its
    // manifest are listed when the output is another file, and must be left out when they are
    // themselves to be replaced.
    if (!inPlace)
        inputs << options.fontPath << manifestPath(options.fontPath);
    const QString outputPath = inPlace ? options.fontPath : options.outputPath;
    FontOutput output({outputPath, inputs, &binaryFormat(), false, manifest.has_value()});
    output.open();

    // Used here for its record count and the past-the-end message; the bytes copied come from the
    // file, read again by copyPatched().
    const RawFont font = RawFont::read(options.fontPath, options.layout, std::nullopt, options.headerBytes);
    PatchReport report;
    report.patched = namedRecords(options, converter, hex);
    for (const PatchedRecord &record : std::as_const(report.patched)) {
        if (record.record >= font.recordCount())
            throw ToolError(font.pastEnd(record.record, options.fontPath));
    }
    Supply supply = openSupply(options, hex);
    report.sourceName = supply.name;
    report.sourceRecord = supply.record;
    QList<QByteArray> bytes;
    // All glyphs are fetched and packed before the first byte is written, so a missing or
    // oversized one ends the command early. The loop takes each record by reference because
    // patchedBytes() stores its clipped dots in it.
    for (PatchedRecord &record : report.patched)
        bytes << patchedBytes(record, supply, options);
    copyPatched(output, options, report.patched, bytes);
    if (manifest)
        report.manifestPath = manifestPath(outputPath);
    // No codes are passed, as the output is not a subset. The manifest is built here, after the
    // copy, when the font's size and hash are final.
    output.commit({}, manifest ? patchedManifest(*manifest, outputPath, output.font(), report) : QJsonObject());
    return report;
}

QString patchSummary(const PatchOptions &options, const PatchReport &report)
{
    QStringList names;
    // Ten records give eight names and "and 2 more".
    for (const PatchedRecord &record : report.patched.first(qMin(report.patched.size(), kRecordsNamed)))
        names << recordName(record);
    if (report.patched.size() > kRecordsNamed)
        names << QCoreApplication::translate("quorvane-font", "and %1 more").arg(report.patched.size() - kRecordsNamed);
    QString text = QCoreApplication::translate("quorvane-font", "%1: %2 record(s) of %3 bytes replaced from %4 (%5)")
                       .arg(options.outputPath.isEmpty() ? options.fontPath : options.outputPath)
                       .arg(report.patched.size())
                       .arg(options.layout.recordSize())
                       .arg(report.sourceName, names.join(QStringLiteral(", ")));
    if (!report.manifestPath.isEmpty())
        text += QCoreApplication::translate("quorvane-font", ", its manifest %1 written again").arg(report.manifestPath);
    return text;
}

QStringList patchNotes(const PatchOptions &options, const PatchReport &report)
{
    QStringList notes;
    for (const PatchedRecord &record : report.patched) {
        // Such records get this far under --clip alone; without it patchedBytes() has already
        // thrown.
        if (record.clippedDots > 0)
            notes << QCoreApplication::translate("quorvane-font", "%1: %2 inked dot(s) clipped at the edge of the %3x%4 cell")
                         .arg(recordName(record)).arg(record.clippedDots)
                         .arg(options.layout.width).arg(options.layout.height);
    }
    return notes;
}
