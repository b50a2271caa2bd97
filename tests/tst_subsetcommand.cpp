// build and convert with --chars, --chars-from and the BDF and PSF formats:
// a subset found by the C lookup of the README, a subset of a raw font with
// its index, and the bad input that gets one line and leaves no file.

#include "model/charset.h"
#include "model/codeorder.h"
#include "encodings.h"
#include "fontfixtures.h"
#include "fonttool.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A 16 x 16 glyph of Unifont's .hex digits whose rows all differ, made
// from `seed`, so that one character's glyph is never another's.
QByteArray hexGlyph(int seed)
{
    // The step of 11 is odd, so the 32 byte values all differ modulo 256 and no two rows repeat.
    // Seed 1 gives 37, 48, 59, that is 25303B and on to 64 digits; seed 2 starts with 4A.
    QByteArray digits;
    // Padding keeps the digits in pairs: byte 20 of seed 1 is (37 + 220) & 0xFF = 1 and has to go
    // out as 01, or every digit after it would shift by one.
    for (int byte = 0; byte < 32; ++byte)
        digits += QByteArray::number((seed * 37 + byte * 11) & 0xFF, 16).rightJustified(2, '0').toUpper();
    return digits;
}

// What the lookup program prints for a glyph: rows of '#' and '.'.
QByteArray drawn(const QByteArray &hexDigits)
{
    // Two bytes make a row, with the leftmost dot in the top bit: dot 9 of row 1 is byte 3, mask
    // 0x40. The C program in readmeLookupFindsGlyphs() does the same arithmetic, so both texts can
    // be compared directly.
    const QByteArray bytes = QByteArray::fromHex(hexDigits);
    QByteArray text;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            text += (quint8(bytes.at(y * 2 + x / 8)) & (0x80 >> (x % 8))) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// The README's C lookup: the ```c block that defines find_glyph().
QByteArray readmeLookup()
{
    // The block is found from the inside out: the signature first, then the nearest opening fence
    // before it and the next fence after it, so other C blocks in the README do not matter.
    const QByteArray readme = readFile(QStringLiteral(QUORVANE_SOURCE_DIR "/README.md"));
    const qsizetype at = readme.indexOf("const unsigned char *find_glyph(");
    const qsizetype start = readme.lastIndexOf("```c\n", at);
    const qsizetype end = readme.indexOf("```", at);
    // The 5 is the length of the opening fence with its line end. A search that finds nothing
    // gives -1, and one such result is enough for an empty return, which the caller reports as a
    // missing block.
    return at < 0 || start < 0 || end < 0 ? QByteArray() : readme.mid(start + 5, end - start - 5);
}

} // namespace

// Runs the tool as a process on small fonts and text files kept in one temporary directory, then
// compares exit code, stderr and the files written with results worked out here. initTestCase()
// writes the shared inputs once; Qt Test calls it before the other slots, and a slot ending in
// _data supplies the rows of its namesake. In the rows an @ stands for the temporary directory,
// whose path is not known when they are written. Tests that expect an output each use their own
// file name, so out.bin stays free for refusesBadInput().
class TestSubsetCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readmeLookupFindsGlyphs();
    void subsetOfARawFont_data();
    void subsetOfARawFont();
    void psfOfADosFont();
    void saysWhatTheFormatCannotCarry_data();
    void saysWhatTheFormatCannotCarry();
    void refusesBadInput_data();
    void refusesBadInput();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Removed with all it holds when the test object goes, so no test cleans up after itself.
    QTemporaryDir m_dir;
};

// A check that fails here makes Qt Test skip the test functions, so they can rely on all of these
// files.
void TestSubsetCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The code points are 啊, 阿 and 中, with seeds 1, 2 and 3. 文 is left out on purpose: a test asks
    // for it to get a character that has a code but no glyph.
    QVERIFY(writeFile(path("ui.hex"), "554A:" + hexGlyph(1) + "\n963F:" + hexGlyph(2) + "\n4E2D:" + hexGlyph(3) + "\n"));
    // GB2312 at 11 x 13: an F at 啊 (B0A1, record 1410), a corner dot at
    // 中 (D6D0, record 5029).
    GlyphBitmap corner(11, 13);
    // The dot is in the last column and last row of the cell, so a conversion that cuts off an
    // edge or swaps the axes loses or moves it.
    corner.setDot(10, 12, true);
    // GB2312 order is 94 codes to a lead byte from A1A1: B0A1 is 15 * 94 = 1410, and D6D0 is 53 *
    // 94 + 47 = 5029.
    QVERIFY(writeFile(path("gb.bin"), makeFont(RecordLayout{11, 13}, 87 * 94, {{1410, letterF()}, {5029, corner}})));
    QVERIFY(writeFile(path("empty.txt"), QByteArray()));
    // B0 cannot begin a UTF-8 sequence, and it stands at byte 3, counted from 0; the refusal names
    // that position and value.
    QVERIFY(writeFile(path("gbk.txt"), "OK \xB0\xA1\n"));
    // LF, CRLF, a space and a second 中 all have to drop out, leaving a subset of two characters.
    QVERIFY(writeFile(path("ui.txt"), "中\n啊 中\r\n"));
    // The length is given because the text ends in a zero byte; without it the array would stop at
    // that byte and hold three bytes. There is no byte order mark, so the tool has to tell UTF-16
    // by its content.
    QVERIFY(writeFile(path("utf16.txt"), QByteArray("\x2D\x4E\n\0", 4)));  // 中 and a line end
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    QFile large(path("large.txt"));  // a hole: no megabytes written
    // One byte more than the 4194304 the tool accepts, so the limit itself is tested.
    QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(4 * 1024 * 1024 + 1));
}

// A C subset compiled with the README's lookup draws the glyphs of its
// characters and says a code it lacks is missing, below, between and above
// its codes.
void TestSubsetCommand::readmeLookupFindsGlyphs()
{
    // Checked before anything is built, so that a reworded README fails with this message and not
    // as a compiler error.
    const QByteArray lookup = readmeLookup();
    QVERIFY2(!lookup.isEmpty(), "README.md has no find_glyph() block");
    // The characters are out of code order, 啊 comes twice and a space is among them; the lookup
    // must still find the glyph of each.
    const ToolRun build = runFontTool({"build", "--unifont", path("ui.hex"), "-e", "GB2312",
                                       "--chars", "阿中啊文 啊", "--format", "c", "-o", path("ui-16x16.c")});
    QVERIFY2(build.exitCode == 0, build.err.constData());
    // The quoted include is looked up beside lookup.c, which is why both files go into the same
    // directory. The program prints a glyph as drawn() does, or a line with the code and "missing"
    // when find_glyph() returns null.
    QVERIFY(writeFile(path("lookup.c"), "#include <stdio.h>\n#include <stdlib.h>\n#include \"ui-16x16.c\"\n" + lookup
        + "int main(int argc, char **argv)\n{\n"
          "    for (int i = 1; i < argc; ++i) {\n"
          "        const unsigned char *glyph = find_glyph((uint16_t)strtoul(argv[i], NULL, 16));\n"
          "        if (!glyph) {\n            printf(\"%s missing\\n\", argv[i]);\n            continue;\n        }\n"
          "        for (int y = 0; y < 16; ++y) {\n"
          "            for (int x = 0; x < 16; ++x)\n"
          "                putchar(glyph[y * 2 + x / 8] & (0x80 >> x % 8) ? '#' : '.');\n"
          "            putchar('\\n');\n        }\n    }\n    return 0;\n}\n"));
    QProcess compiler;
    // With -Werror a mere warning, in the generated arrays or in the README's code, fails the
    // test.
    compiler.start(QStringLiteral("cc"), {QStringLiteral("-Wall"), QStringLiteral("-Werror"), QStringLiteral("-o"),
                                          path("lookup"), path("lookup.c")});
    if (!compiler.waitForStarted())
        QSKIP("no C compiler to build the lookup with");
    QVERIFY(compiler.waitForFinished(60000));
    QVERIFY2(compiler.exitCode() == 0, compiler.readAllStandardError().constData());

    // 啊 B0A1, 阿 B0A2, 文 CEC4 (no glyph in the .hex: blank), 中 D6D0.
    QProcess lookupRun;
    // A1A1 lies below the lowest code of the subset, B0A3 between B0A2 and CEC4, and F7FE above
    // D6D0, so a search that runs off either end or settles for a neighbour shows up.
    lookupRun.start(path("lookup"), {"B0A1", "D6D0", "B0A2", "CEC4", "A1A1", "B0A3", "F7FE"});
    QVERIFY(lookupRun.waitForFinished(60000));
    QCOMPARE(lookupRun.exitCode(), 0);
    // 文 was asked for, so it has a record and must come out as 16 empty rows, not as missing.
    const QByteArray blank = QByteArray(16, '.').append('\n').repeated(16);
    QCOMPARE(lookupRun.readAllStandardOutput(),
             drawn(hexGlyph(1)) + drawn(hexGlyph(3)) + drawn(hexGlyph(2)) + blank
                 + "A1A1 missing\nB0A3 missing\nF7FE missing\n");
}

void TestSubsetCommand::subsetOfARawFont_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("charset");   // of the output's codes
    QTest::addColumn<QString>("missing");  // the line on stderr
    // Without --strict a character that has no code is reported and left out, and the run still
    // succeeds; refusesBadInput() has the strict counterpart.
    QTest::newRow("GB2312, --chars") << QStringList{"--chars", "中啊☃"} << "GB2312"
                                     << "quorvane-font: 1 character has no GB2312 code: ☃\n";
    QTest::newRow("GB2312, --chars-from, columns")
        << QStringList{"--chars-from", "@/ui.txt", "--to-scan", "columns"} << "GB2312" << "";
    // The order turns round here: in GB2312 啊 (B0A1) comes before 中 (D6D0), in BIG5 中 (A4A4) comes
    // before 啊 (B0DA). Records left in input order would fail this row.
    QTest::newRow("to BIG5") << QStringList{"--chars", "啊中", "--to-encoding", "BIG5"} << "BIG5" << "";
}

// Each record of the subset is the input's glyph of its character, in the
// output's layout, in code order; OUTPUT.index holds the codes.
void TestSubsetCommand::subsetOfARawFont()
{
    QFETCH(QStringList, options);
    QFETCH(QString, charset);
    QFETCH(QString, missing);
    // The rows share this name; without the removal a run that wrote nothing could pass on the
    // font of the row before.
    QFile::remove(path("sub.bin"));
    const ToolRun run = runFontTool(inDirectory({"convert", "-i", "@/gb.bin", "-e", "GB2312", "--width", "11",
                                                 "--height", "13", "-o", "@/sub.bin"}, m_dir.path())
                                    + inDirectory(options, m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Compared whole, so the rows with an empty text also check that the tool stays silent.
    QCOMPARE(QString::fromUtf8(run.err), missing);

    // Rows are the default scan, at 2 * 13 = 26 bytes a record; in columns the same cell takes 11
    // * 2 = 22.
    RecordLayout out{11, 13};
    if (options.contains("columns"))
        out.scan = Scan::Columns;
    GlyphBitmap corner(11, 13);
    corner.setDot(10, 12, true);
    CodeConverter converter(charset.toLatin1());
    // A QMap is walked in ascending key order, which is the code order expected of the file; a
    // QHash would not give that. Both characters have a code in each charset of the rows, so the
    // results can be dereferenced unchecked.
    QMap<quint16, GlyphBitmap> byCode{{*converter.fromCodePoint(U'啊'), letterF()},
                                      {*converter.fromCodePoint(U'中'), corner}};
    QByteArray index;
    QByteArray records;
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
        // Low byte first: B0A1 is stored as A1 B0. The index is nothing but these pairs, one for
        // each record and in the same order.
        index += char(it.key() & 0xFF);
        index += char(it.key() >> 8);
        records += packGlyph(it.value(), out);
    }
    QCOMPARE(readFile(path("sub.bin.index")), index);
    QCOMPARE(readFile(path("sub.bin")), records);
}

// An 8 x 16 DOS font, records by number, goes to PSF with CP437's table.
void TestSubsetCommand::psfOfADosFont()
{
    const RecordLayout cell{8, 16};
    // Record 0x82 is é in CP437, the one glyph with dots among the 256.
    QVERIFY(writeFile(path("dos.bin"), makeFont(cell, 256, {{0x82, glyphFromText(u"..#/.#./####/#.../.###")}})));
    const ToolRun run = runFontTool(inDirectory({"convert", "-i", "@/dos.bin", "-e", "record", "--charset", "CP437",
                                                 "--width", "8", "--height", "16", "--format", "psf", "-o",
                                                 "@/dos.psf"}, m_dir.path()));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QByteArray psf = readFile(path("dos.psf"));
    // A PSF2 header is 32 bytes and an 8 x 16 glyph 16, so this one begins at 32 + 130 * 16 =
    // 2112.
    QCOMPARE(psf.mid(32 + 0x82 * 16, 16), packGlyph(glyphFromText(u"..#/.#./####/#.../.###"), cell));
    QProcess psfgettable;
    psfgettable.start(QStringLiteral("psfgettable"), {path("dos.psf")});
    // The glyph bytes are checked by now, so a machine without kbd loses just the check of the
    // Unicode table by an outside reader.
    if (!psfgettable.waitForStarted())
        QSKIP("psfgettable (kbd) is not installed");
    QVERIFY(psfgettable.waitForFinished(60000));
    // The line end on both sides makes this a whole line: glyph 0x82 maps to é and to nothing
    // else.
    QVERIFY(psfgettable.readAllStandardOutput().contains("\n0x082\tU+00e9\n"));
}

void TestSubsetCommand::saysWhatTheFormatCannotCarry_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("notes");  // stderr, whole
    QTest::newRow("BDF of columns, ink 0")
        << "gb.bin" << QStringList{"--to-scan", "columns", "--to-ink", "0", "--format", "bdf"}
        << "quorvane-font: BDF stores rows, msb first, ink 1: the 11x13 columns msb ink-0 records are converted\n";
    // The width is changed to 8 because PSF refuses a cell 11 wide. Both warnings concern the
    // console, not the format, so the font is still written.
    QTest::newRow("PSF of a whole GB2312 font")
        << "gb.bin" << QStringList{"--to-width", "8", "--format", "psf"}
        << "quorvane-font: warning: 8178 glyphs; the Linux console loads at most 512\n"
           "quorvane-font: warning: the font is 136710 bytes; the Linux console's setfont reads at most 65536 (64 KiB)\n";
    // Record 94 is A2A1, a code GB2312 leaves unassigned.
    QTest::newRow("BDF of a glyph with no character")
        << "a2a1.bin" << QStringList{"--format", "bdf"}
        << "quorvane-font: 1 record(s) with dots have no Unicode character to go under in BDF; left out\n";
    QTest::newRow("LVGL binary font of a glyph with no character")
        << "a2a1.bin" << QStringList{"--format", "lvgl-bin"}
        << "quorvane-font: 1 record(s) with dots have no Unicode character to go under in LVGL; left out\n";
}

// Each conversion on the way is said in one line, and the font is written.
void TestSubsetCommand::saysWhatTheFormatCannotCarry()
{
    QFETCH(QString, input);
    QFETCH(QStringList, options);
    QFETCH(QString, notes);
    // 95 records make 94 the last. Record 0 is A1A1, the ideographic space, which has a character,
    // so one record and not two is left out.
    QVERIFY(writeFile(path("a2a1.bin"), makeFont(RecordLayout{11, 13}, 95, {{0, letterF()}, {94, letterF()}})));
    QFile::remove(path("out.fnt"));
    const ToolRun run = runFontTool(QStringList{"convert", "-i", path(input), "-e", "GB2312", "--width", "11",
                                                "--height", "13", "-o", path("out.fnt")} + options);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(QString::fromUtf8(run.err), notes);
    // QFileInfo gives size 0 for a file that does not exist, so this covers both a missing and an
    // empty output.
    QVERIFY(QFileInfo(path("out.fnt")).size() > 0);
}

// Exit code 1 stands for input that cannot be used, 2 for a command line that is wrong in itself.
// The error is the text after the program's name, without the line end.
void TestSubsetCommand::refusesBadInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    // Valid as it stands; most rows add the one thing that has to be refused.
    const QStringList convert{"convert", "-i", "@/gb.bin", "-e", "GB2312", "--width", "11", "--height", "13",
                              "-o", "@/out.bin"};
    QTest::newRow("no characters") << convert + QStringList{"--chars", " \n"} << 1
                                   << "--chars holds no characters (line ends and spaces do not count)";
    QTest::newRow("empty file") << convert + QStringList{"--chars-from", "@/empty.txt"} << 1
                                << "@/empty.txt is empty: no characters to put in the font";
    QTest::newRow("missing file") << convert + QStringList{"--chars-from", "@/none.txt"} << 1
                                  << "cannot read @/none.txt: No such file or directory";
    QTest::newRow("not UTF-8") << convert + QStringList{"--chars-from", "@/gbk.txt"} << 1
                               << "@/gbk.txt: not UTF-8 at byte 3 (0xb0)";
    QTest::newRow("UTF-16") << convert + QStringList{"--chars-from", "@/utf16.txt"} << 1
                            << "@/utf16.txt: UTF-16LE text, not UTF-8 (convert it first: iconv -f UTF-16LE -t UTF-8)";
    // Refused at once: a pipe without a writer would wait forever, and
    // /dev/zero never ends.
    QTest::newRow("a named pipe") << convert + QStringList{"--chars-from", "@/pipe.txt"} << 1
                                  << "cannot read @/pipe.txt: it is a named pipe, not a file";
    QTest::newRow("a device") << convert + QStringList{"--chars-from", "/dev/zero"} << 1
                              << "cannot read /dev/zero: it is a device, not a file";
    QTest::newRow("too large") << convert + QStringList{"--chars-from", "@/large.txt"} << 1
                               << "@/large.txt is 4194305 bytes, too large for a list of characters (at most 4194304)";
    // A has no code here either: the GB2312 order holds two-byte codes, and ASCII is not among
    // them.
    QTest::newRow("no character has a code") << convert + QStringList{"--chars", "☃A"} << 1
                                             << "none of the characters of --chars has a GB2312 code";
    QTest::newRow("strict") << convert + QStringList{"--chars", "啊☃", "--strict"} << 1
                            << "1 character has no GB2312 code: ☃ (--strict)";
    QTest::newRow("PSF of a wide cell") << convert + QStringList{"--format", "psf", "--to-width", "24"} << 1
                                        << "PSF: the console draws cells 8, 9, 12 or 16 dots wide; this font is 24 wide";
    // Records taken by number and without a --charset have no characters; psfOfADosFont() passes
    // CP437 for that reason.
    QTest::newRow("BDF of records without characters")
        << QStringList{"convert", "-i", "@/gb.bin", "-e", "record", "--width", "11", "--height", "13", "--count",
                       "32", "--format", "bdf", "-o", "@/out.bin"}
        << 1 << "BDF: no record stands for a Unicode character";
    QTest::newRow("subset by record number")
        << QStringList{"convert", "-i", "@/gb.bin", "-e", "record", "--chars", "啊", "-o", "@/out.bin"}
        << 1 << "--chars and --chars-from need an --encoding: a subset is found by codes";
    QTest::newRow("unknown format") << convert + QStringList{"--format", "pcf"} << 2
                                    << "unknown format \"pcf\" (expected binary, c, bdf, psf, fontx, lvgl, lvgl-bin or lvgl-external)";
    QTest::newRow("--bdf-native alone") << convert + QStringList{"--bdf-native"} << 2
                                        << "--bdf-native needs --format bdf";
    QTest::newRow("--strict alone") << convert + QStringList{"--strict"} << 2
                                    << "--keep-space and --strict need --chars or --chars-from";
    QTest::newRow("both sources") << convert + QStringList{"--chars", "啊", "--chars-from", "@/ui.txt"} << 2
                                  << "give one of --chars and --chars-from";
    QTest::newRow("build, empty file")
        << QStringList{"build", "--unifont", "@/ui.hex", "-e", "GB2312", "--chars-from", "@/empty.txt",
                       "--format", "c", "-o", "@/out.bin"}
        << 1 << "@/empty.txt is empty: no characters to put in the font";
}

// One line on stderr, and neither the output nor its index written.
void TestSubsetCommand::refusesBadInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    const ToolRun run = runFontTool(inDirectory(arguments, m_dir.path()));
    QCOMPARE(run.exitCode, exitCode);
    // The @ is expanded as in the arguments, so the message must name the path the tool was given.
    // Comparing the whole text also rules out a second line.
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("quorvane-font: %1\n").arg(error.replace(QLatin1Char('@'), m_dir.path())));
    // No row may create out.bin, so it is not removed between rows; a file left by one row would
    // fail the later ones too.
    QVERIFY(!QFile::exists(path("out.bin")));
    QVERIFY(!QFile::exists(path("out.bin.index")));
}

QTEST_GUILESS_MAIN(TestSubsetCommand)
#include "tst_subsetcommand.moc"
