// quorvane-mkfont: writes a raw 16 x 16 font file from GNU Unifont's
// unifont.hex, in the record order of one of the viewer's encodings.

#include "codelists.h"
#include "fontbuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Scripts can tell the two apart: 2 means the command line must change, 1 means a file could not
// be read or written, or held no glyphs.
constexpr int kExitFailure = 1;  // the work could not be done
constexpr int kExitUsage = 2;    // the command line is wrong

// Prints one line to stderr and hands the code back, so that main() can report and leave in a
// single return statement.
int fail(int code, const QString &message)
{
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << message << '\n';
    return code;
}

} // namespace

// Checks the whole command line first, then reads the glyphs, builds the font in memory and writes
// it last. A mistake in the options is therefore reported before any file is opened, and the
// output is not touched until the complete font exists.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Set before parsing because fail() and the parser's version text both use the application
    // name.
    QCoreApplication::setApplicationName(QStringLiteral("quorvane-mkfont"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

    const QString encodings = encodingNames().join(QStringLiteral(", "));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Builds a raw 16 x 16 dot font file (32-byte records, no header) from GNU\n"
            "Unifont's unifont.hex, in the record order of an encoding (%1).\n"
            "Codes without a character, and characters Unifont lacks, are left blank.")
            .arg(encodings));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption encodingOption(
        {QStringLiteral("e"), QStringLiteral("encoding")},
        QStringLiteral("Record order of the font file: %1.").arg(encodings),
        QStringLiteral("name"));
    // The last argument is the default value, so value() returns a path even when --unifont is not
    // given.
    const QCommandLineOption unifontOption(
        {QStringLiteral("u"), QStringLiteral("unifont")},
        QStringLiteral("GNU Unifont glyphs to read (default: %1).").arg(QStringLiteral(QUORVANE_DEFAULT_UNIFONT_HEX)),
        QStringLiteral("file"), QStringLiteral(QUORVANE_DEFAULT_UNIFONT_HEX));
    const QCommandLineOption outputOption(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Font file to write (replaced if it exists)."),
        QStringLiteral("file"));
    const QCommandLineOption charsetOption(
        QStringLiteral("charset"),
        QStringLiteral("iconv character set that maps the codes to characters, in place of the "
                       "encoding's usual one (GB2312, GBK, BIG5, SHIFT_JIS), e.g. CP932."),
        QStringLiteral("name"));
    parser.addOptions({encodingOption, unifontOption, outputOption, charsetOption});
    // process() ends the program itself for --help, --version and options it does not know; the
    // checks below handle only what it lets through.
    parser.process(app);

    // The parser collects stray arguments without complaint, so they are refused here; only the
    // first is named.
    if (!parser.positionalArguments().isEmpty())
        return fail(kExitUsage, QStringLiteral("unexpected argument \"%1\" (see --help)")
                                    .arg(parser.positionalArguments().constFirst()));
    if (!parser.isSet(encodingOption))
        return fail(kExitUsage, QStringLiteral("no --encoding given (one of %1)").arg(encodings));
    // isSet() alone would accept --output "", which names no file.
    if (!parser.isSet(outputOption) || parser.value(outputOption).isEmpty())
        return fail(kExitUsage, QStringLiteral("no --output file given"));

    // An empty result stands for an unknown name. From here on the canonical spelling is used,
    // which the comparison with "UNICODE" below relies on.
    const QString encoding = canonicalEncoding(parser.value(encodingOption));
    if (encoding.isEmpty())
        return fail(kExitUsage, QStringLiteral("unknown encoding \"%1\" (expected one of %2)")
                                    .arg(parser.value(encodingOption), encodings));

    // A given --charset replaces the encoding's usual one for mapping codes to characters; the
    // record order still follows the encoding.
    const QByteArray charset = parser.isSet(charsetOption)
                                   ? parser.value(charsetOption).toLatin1()
                                   : defaultCharset(encoding);
    if (parser.isSet(charsetOption) && encoding == QLatin1String("UNICODE"))
        return fail(kExitUsage, QStringLiteral("--charset does not apply to UNICODE, whose codes are code points"));
    // Only an empty name the user gave is an error; what defaultCharset() returns goes on to the
    // converter as it is.
    if (parser.isSet(charsetOption) && charset.isEmpty())
        return fail(kExitUsage, QStringLiteral("empty --charset"));
    // Made before the glyph file is opened, so an unknown character set counts as a usage error.
    CodeConverter converter(charset);
    if (!converter.isValid())
        return fail(kExitUsage, QStringLiteral("iconv does not know the character set \"%1\"")
                                    .arg(QString::fromLatin1(charset)));

    const QString unifontPath = parser.value(unifontOption);
    QFile unifontFile(unifontPath);
    if (!unifontFile.open(QIODevice::ReadOnly))
        return fail(kExitFailure, QStringLiteral("cannot read %1: %2")
                                      .arg(unifontPath, unifontFile.errorString()));
    const UnifontFile unifont = readUnifont(unifontFile);
    // A read that fails midway can look like an early end of file. Without this test, a font built
    // from part of the glyphs would pass for a complete one.
    if (unifontFile.error() != QFileDevice::NoError)
        return fail(kExitFailure, QStringLiteral("cannot read %1: %2")
                                      .arg(unifontPath, unifontFile.errorString()));
    if (unifont.glyphs.isEmpty())
        return fail(kExitFailure, QStringLiteral("%1 holds no glyph lines of the form XXXX:<32 or 64 hex digits>")
                                      .arg(unifontPath));
    // Malformed lines do not stop the build as long as some glyphs were read; the warning goes to
    // stderr, apart from the summary on stdout.
    if (unifont.skippedLines > 0)
        QTextStream(stderr) << app.applicationName() << ": warning: skipped "
                            << unifont.skippedLines << " malformed line(s) in " << unifontPath << '\n';

    const BuiltFont font = buildFont(encoding, converter, unifont.glyphs);

    const QString outputPath = parser.value(outputOption);
    // QSaveFile writes to a temporary file and puts it in place only at commit(). If opening,
    // writing or committing fails, an existing font at that path keeps its contents.
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly)
        || output.write(font.data) != font.data.size()
        || !output.commit())
        return fail(kExitFailure, QStringLiteral("cannot write %1: %2")
                                      .arg(outputPath, output.errorString()));

    // Three different counts: all records in the file, the codes that have a character, and those
    // of them that got a glyph. A record is 32 bytes because 16 rows of 16 dots take 2 bytes each.
    QTextStream(stdout) << outputPath << ": " << encoding << ", " << font.records
                        << " records of 32 bytes, " << font.inked << " of "
                        << font.characters << " characters drawn\n";
    return 0;
}
