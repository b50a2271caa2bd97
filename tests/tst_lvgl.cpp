// --format lvgl: the C file compiles against LVGL 8's and 9's font
// structures (tests/lvgl/lvgl.h) with every warning an error, and the
// glyphs its character maps lead to are those LVGL's own converter,
// lv_font_conv (installed into the build tree by the lv_font_conv_install
// fixture), makes from Unifont's outlines (unifont.otf at 16 pixels, 1
// bit a dot) for the same characters: the same boxes, offsets, advances
// and dots. The characters hold a run longer than 256, scattered ones, a
// gapped run, and a blank one.

#include "fonttool.h"
#include "formats/lvglboxdots.h"
#include "formats/lvglfont.h"
#include "formats/msbbits.h"
#include "lvgldump.h"
#include "testfiles.h"

#include <QFile>
#include <QPoint>
#include <QRandomGenerator>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace {

const QString kUnifontOtf = QStringLiteral("/usr/share/fonts/opentype/unifont/unifont.otf");

// U+4E00-U+4FFF (512 in a run), two code points in three of
// U+5000-U+5050, あ 漢 龍, and the ideographic space, blank.
QList<uint> fixtureCharacters()
{
    QList<uint> characters;
    for (uint c = 0x4E00; c <= 0x4FFF; ++c)
        characters << c;
    for (uint c = 0x5000; c <= 0x5050; ++c) {
        if ((c - 0x5000) % 3 != 2)
            characters << c;
    }
    return characters << 0x3000 << 0x3042 << 0x6F22 << 0x9F8D;
}

QString rangesOf(const QList<uint> &characters)
{
    QStringList ranges;
    for (uint c : characters)
        ranges << QStringLiteral("0x%1").arg(c, 0, 16);
    return ranges.join(QLatin1Char(','));
}

bool hasInk(const LvglDump::Glyph &glyph)
{
    return glyph.rows.contains('#');
}

// The bytes of a map of `type` over codes[j..i], as lv_font_conv counts
// them (16 a map; a Format0Full map one a code point of its range, at most
// 255; a Format0Tiny one run of at most 256; a SparseTiny map 2 an entry,
// within 65,535 of its start), or none where it cannot hold them.
std::optional<qint64> mapBytes(const QList<char32_t> &codes, qsizetype j, qsizetype i, LvglCmapType type)
{
    const qint64 span = qint64(codes.at(i)) - codes.at(j);
    switch (type) {
    case LvglCmapType::Format0Full: return span < 255 ? std::optional<qint64>(16 + span + 1) : std::nullopt;
    case LvglCmapType::Format0Tiny: return span == i - j && span < 256 ? std::optional<qint64>(16) : std::nullopt;
    case LvglCmapType::SparseTiny: return span <= 65535 ? std::optional<qint64>(16 + 2 * (i - j + 1)) : std::nullopt;
    case LvglCmapType::SparseFull: return std::nullopt;
    }
    return std::nullopt;
}

// Every start and type of a plan's last map weighed, up to each code
// point: the cheapest; of plans of one cost the one whose last map starts
// earlier, then the type weighed first (Format0Full, Format0Tiny,
// SparseTiny), as lv_font_conv chooses.
std::vector<LvglMapRange> weighEveryPlan(const QList<char32_t> &codes)
{
    struct Best { qint64 cost; qsizetype start; int order; LvglCmapType type; };
    constexpr LvglCmapType kOrder[] = {LvglCmapType::Format0Full, LvglCmapType::Format0Tiny, LvglCmapType::SparseTiny};
    std::vector<Best> best(size_t(codes.size()));
    for (qsizetype i = 0; i < codes.size(); ++i) {
        std::optional<Best> chosen;
        for (qsizetype j = 0; j <= i; ++j) {
            for (int order = 0; order < 3; ++order) {
                const std::optional<qint64> bytes = mapBytes(codes, j, i, kOrder[order]);
                if (!bytes)
                    continue;
                const Best plan{(j > 0 ? best[size_t(j) - 1].cost : 0) + *bytes, j, order, kOrder[order]};
                if (!chosen || std::tie(plan.cost, plan.start, plan.order) < std::tie(chosen->cost, chosen->start, chosen->order))
                    chosen = plan;
            }
        }
        best[size_t(i)] = *chosen;
    }
    std::vector<LvglMapRange> ranges;
    for (qsizetype last = codes.size() - 1; last >= 0; last = best[size_t(last)].start - 1)
        ranges.insert(ranges.begin(), {best[size_t(last)].type, qint32(best[size_t(last)].start), qint32(last)});
    return ranges;
}

QStringList described(const QList<char32_t> &codes, const std::vector<LvglMapRange> &ranges)
{
    QStringList maps;
    for (const LvglMapRange &range : ranges)
        maps << QStringLiteral("%1 U+%2..U+%3 (#%4..#%5)").arg(int(range.type)).arg(uint(codes.at(range.first)), 0, 16)
                    .arg(uint(codes.at(range.last)), 0, 16).arg(range.first).arg(range.last);
    return maps;
}

// Code points in stretches of the kinds a plan treats apart, drawn with a
// fixed seed: runs (some longer than a Format0 map holds), dense stretches
// of small gaps, scattered ones; and now and then a jump to one of
// `jumps` (a reach of a type of map, or next to it) past the stretch's
// last code point or its first, so that a map from there would just hold
// the next one, or just not. Within one sparse map's reach of the first
// when `withinSparseReach`.
QList<char32_t> stretches(quint32 seed, int count, const QList<char32_t> &jumps, bool withinSparseReach)
{
    QRandomGenerator random(seed);
    QList<char32_t> codes;
    const char32_t start = 0x20 + random.bounded(200u);
    const char32_t end = withinSparseReach ? start + 65535 : 0x10FFFF;
    for (char32_t code = start; code <= end && codes.size() < count;) {
        const int kind = random.bounded(3);
        const int length = kind == 0 ? random.bounded(1, 600) : random.bounded(1, 150);
        const char32_t first = code;
        for (int k = 0; k < length && code <= end; ++k) {
            codes << code;
            code += kind == 0 ? 1 : kind == 1 ? random.bounded(1u, 4u) : random.bounded(4u, 60u);
        }
        if (random.bounded(2) == 0) {
            const char32_t jump = jumps.at(random.bounded(qsizetype(jumps.size())));
            code = std::max<char32_t>(code, (random.bounded(2) ? codes.last() : first) + jump);
        }
    }
    return codes;
}

} // namespace

class TestLvgl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void glyphsAreLvFontConvs_data();
    void glyphsAreLvFontConvs();
    void mapsAreLaidOutAsLvFontConvDoes();
    void format0MapsStayWithinTheirCount();
    void mapsTakeTheFewestBytes_data();
    void mapsTakeTheFewestBytes();
    void glyphsAreCroppedInAnyCell_data();
    void glyphsAreCroppedInAnyCell();

private:
    QTemporaryDir m_dir;
    QString m_ours;
    QString m_theirs;
};

void TestLvgl::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!QFile::exists(QStringLiteral(QUORVANE_LV_FONT_CONV)))
        QFAIL("lv_font_conv is not installed in the build tree: the lv_font_conv_install fixture did not run");
    if (!QFile::exists(kUnifontOtf))
        QFAIL("unifont.otf is missing: install fonts-unifont (scripts/setup.sh test)");
    const QList<uint> characters = fixtureCharacters();
    QString text;
    for (uint c : characters)
        text += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("chars.txt")), text.toUtf8()));
    m_ours = m_dir.filePath(QStringLiteral("ours.c"));
    const ToolRun built = runFontTool({"build", "--unifont", QStringLiteral(QUORVANE_UNIFONT_HEX), "--encoding", "UNICODE",
                                       "--chars-from", m_dir.filePath(QStringLiteral("chars.txt")), "--keep-space",
                                       "--format", "lvgl", "--output", m_ours});
    QVERIFY2(built.exitCode == 0, built.err.constData());
    m_theirs = m_dir.filePath(QStringLiteral("theirs.c"));
    QProcess conv;
    conv.setProcessChannelMode(QProcess::MergedChannels);
    conv.start(QStringLiteral(QUORVANE_LV_FONT_CONV), {"--font", kUnifontOtf, "-r", rangesOf(characters), "--size", "16", "--bpp", "1",
                                                      "--no-compress", "--autohint-off", "--format", "lvgl", "-o", m_theirs});
    QVERIFY(conv.waitForFinished(120000));
    QVERIFY2(conv.exitCode() == 0, conv.readAll().constData());
}

void TestLvgl::glyphsAreLvFontConvs_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("LVGL 8") << 8;
    QTest::newRow("LVGL 9") << 9;
}

void TestLvgl::glyphsAreLvFontConvs()
{
    QFETCH(int, version);
    const QDir scratch(m_dir.path());
    const LvglDump ours = dumpLvglFont(m_ours, QStringLiteral("ours"), version, scratch);
    QVERIFY2(ours.trouble.isEmpty(), qPrintable(ours.trouble));
    const LvglDump theirs = dumpLvglFont(m_theirs, QStringLiteral("theirs"), version, scratch);
    QVERIFY2(theirs.trouble.isEmpty(), qPrintable(theirs.trouble));
    QCOMPARE(ours.glyphs.size(), fixtureCharacters().size());
    QCOMPARE(ours.lineHeight, 16);
    QCOMPARE(ours.baseLine, 2);
    QCOMPARE(ours.glyphs.keys(), theirs.glyphs.keys());
    for (auto it = theirs.glyphs.cbegin(); it != theirs.glyphs.cend(); ++it) {
        const LvglDump::Glyph mine = ours.glyphs.value(it.key());
        const QString where = QStringLiteral("U+%1").arg(it.key(), 4, 16, QLatin1Char('0'));
        QVERIFY2(mine.advance16 == it->advance16, qPrintable(where));
        // lv_font_conv gives a blank glyph a box of one blank dot; ours
        // has none, and no bitmap.
        if (!hasInk(*it)) {
            QVERIFY2(mine.width == 0 && mine.height == 0 && mine.rows.isEmpty(), qPrintable(where));
            continue;
        }
        QVERIFY2(std::tie(mine.width, mine.height, mine.x, mine.y) == std::tie(it->width, it->height, it->x, it->y), qPrintable(where));
        QVERIFY2(mine.rows == it->rows, qPrintable(where + QLatin1Char('\n') + QString::fromLatin1(mine.rows + "\nlv_font_conv's:\n" + it->rows)));
    }
    QVERIFY(!hasInk(theirs.glyphs.value(0x3000)));
}

// A run as one range map, however long (LVGL's C maps count in 16 bits),
// the gapped run as a Format0 map with its glyph-id list, the scattered
// code points as a sparse list.
void TestLvgl::mapsAreLaidOutAsLvFontConvDoes()
{
    const QString text = QString::fromUtf8(readFile(m_ours));
    static const QRegularExpression map(QStringLiteral("\\.range_start = (\\d+), \\.range_length = (\\d+).*\\n.*\\.type = (\\w+)"));
    QStringList found;
    for (auto match = map.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        found << QStringLiteral("%1+%2 %3").arg(m.captured(1).toUInt(), 0, 16).arg(m.captured(2), m.captured(3));
    }
    QVERIFY2(found.contains(QStringLiteral("4e00+256 LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY")), qPrintable(found.join(u'\n')));
    QVERIFY2(found.contains(QStringLiteral("5000+80 LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL")), qPrintable(found.join(u'\n')));
    QVERIFY2(std::any_of(found.begin(), found.end(), [](const QString &m) { return m.endsWith(u"SPARSE_TINY"); }),
             qPrintable(found.join(u'\n')));
}

// LVGL's loader of binary fonts reads a Format0 map's count into 8 bits:
// no Format0 map with a glyph-id list holds more than 255 code points.
void TestLvgl::format0MapsStayWithinTheirCount()
{
    QList<char32_t> codes;
    for (char32_t c = 0x100; c < 0x100 + 1200; ++c) {
        if (c % 3 != 2)
            codes << c;  // dense with gaps: Format0 maps with lists, were they long enough
    }
    const QList<LvglCmap> maps = lvglCmaps(codes);
    int glyphs = 0;
    for (const LvglCmap &map : maps) {
        if (map.type == LvglCmapType::Format0Full) {
            QVERIFY(map.rangeLength <= kLvglLongestFormat0);
            glyphs += int(std::count_if(map.glyphOffsets.begin(), map.glyphOffsets.end(), [](quint16 o) { return o > 0; })) + 1;
        } else {
            glyphs += map.type == LvglCmapType::SparseTiny ? int(map.codeOffsets.size()) : map.rangeLength;
        }
    }
    QCOMPARE(glyphs, codes.size());
    QVERIFY(std::any_of(maps.begin(), maps.end(), [](const LvglCmap &map) { return map.type == LvglCmapType::Format0Full; }));
}

void TestLvgl::mapsTakeTheFewestBytes_data()
{
    QTest::addColumn<QList<char32_t>>("codes");
    QList<char32_t> dense, farApart, mixed;
    for (char32_t c = 0x100; c < 0x100 + 900; ++c) {
        if (c % 3 != 2)
            dense << c;
    }
    // farther apart than one sparse map reaches: starts leave reach
    for (char32_t c = 0x80; c < 0x30000; c += 613)
        farApart << c;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        mixed << c;
    for (char32_t c = 0x4E00; c < 0x9FA0; c += (c % 7) * 5 + 1)
        mixed << c;
    mixed << 0xFF01 << 0xFF02 << 0xFFE5 << 0x10400 << 0x20000 << 0x20001;
    // runs, dense stretches and scattered code points by turns, over more
    // than a sparse map reaches: cheaper starts come after dearer ones
    QList<char32_t> clusters;
    for (char32_t base = 0x100; base < 0x30000; base += 0x5000) {
        for (char32_t c = base; c < base + 40; ++c)
            clusters << c;
        for (char32_t c = base + 300; c < base + 600; c += 1 + c % 2)
            clusters << c;
        for (char32_t c = base + 1000; c < base + 4000; c += 97)
            clusters << c;
    }
    QTest::newRow("dense with gaps") << dense;
    QTest::newRow("far apart") << farApart;
    QTest::newRow("clusters far apart") << clusters;
    QTest::newRow("runs, then scattered") << mixed;
    QList<char32_t> longRuns;
    for (const int length : {255, 256, 257, 600, 1, 512, 254})
        for (char32_t c = (longRuns.isEmpty() ? 0x100 : longRuns.last() + 2), end = c + char32_t(length); c < end; ++c)
            longRuns << c;
    QTest::newRow("runs longer than a map holds") << longRuns;
    // Two code points in three, from one spanning a Format0 map's reach to
    // the next, or one past it: one map holds them, or just cannot.
    QList<char32_t> denseAtReach;
    for (const char32_t span : {253, 254, 255, 256}) {
        const char32_t first = denseAtReach.isEmpty() ? 0x100 : denseAtReach.last() + 1000;
        for (char32_t k = 0; k <= span; ++k) {
            if (k % 3 != 2 || k == span)
                denseAtReach << first + k;
        }
    }
    QTest::newRow("dense stretches as long as a map reaches") << denseAtReach;
    // A scattered cluster and one code point a sparse map's reach, or one
    // more or less, from its first, out of reach of the next cluster.
    QList<char32_t> sparseAtReach;
    for (const char32_t span : {65534, 65535, 65536, 65537}) {
        const char32_t first = sparseAtReach.isEmpty() ? 0x100 : sparseAtReach.last() + 70000;
        for (char32_t k = 0; k < 30; ++k)
            sparseAtReach << first + 37 * k;
        sparseAtReach << first + span;
    }
    QTest::newRow("scattered clusters as far apart as a map reaches") << sparseAtReach;
    const QList<char32_t> nearJumps{254, 255, 256, 257}, allJumps{254, 255, 256, 257, 65534, 65535, 65536, 65537};
    for (quint32 seed = 1; seed <= 4; ++seed) {
        QTest::addRow("stretches within a sparse map's reach, seed %u", seed) << stretches(seed, 1500, nearJumps, true);
        QTest::addRow("stretches far apart, seed %u", seed) << stretches(seed, 1500, allJumps, false);
    }
}

// The plan is the one every plan weighed gives, ties broken as
// lv_font_conv breaks them; and it costs what the cheapest of all plans
// costs, each map within its limits, whatever the ties: the queues of
// starts against every start tried.
void TestLvgl::mapsTakeTheFewestBytes()
{
    QFETCH(QList<char32_t>, codes);
    const std::vector<LvglMapRange> chosen = weighEveryPlan(codes);
    QCOMPARE(described(codes, lvglMapRanges(codes.constData(), qint32(codes.size()))), described(codes, chosen));
    std::vector<qint64> best(size_t(codes.size()) + 1, 0);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        best[size_t(i) + 1] = std::numeric_limits<qint64>::max();
        for (qsizetype j = 0; j <= i; ++j) {
            for (LvglCmapType type : {LvglCmapType::Format0Full, LvglCmapType::Format0Tiny, LvglCmapType::SparseTiny}) {
                if (const std::optional<qint64> cost = mapBytes(codes, j, i, type))
                    best[size_t(i) + 1] = std::min(best[size_t(i) + 1], best[size_t(j)] + *cost);
            }
        }
    }
    qint64 cost = 0;
    qsizetype covered = 0;
    for (const LvglCmap &map : lvglCmaps(codes)) {
        const qsizetype first = map.glyphIdStart - 1;
        QCOMPARE(first, covered);
        QCOMPARE(map.rangeStart, codes.at(first));
        const qsizetype count = map.type == LvglCmapType::SparseTiny ? map.codeOffsets.size()
                              : map.type == LvglCmapType::Format0Tiny ? map.rangeLength
                                                                      : std::count_if(map.glyphOffsets.begin(), map.glyphOffsets.end(),
                                                                                      [](quint16 o) { return o > 0; }) + 1;
        const std::optional<qint64> own = mapBytes(codes, first, first + count - 1, map.type);
        QVERIFY2(own.has_value(), qPrintable(QStringLiteral("a map from %1 beyond its limits").arg(uint(map.rangeStart), 0, 16)));
        cost += *own;
        covered += count;
    }
    QCOMPARE(covered, codes.size());
    QCOMPARE(cost, best.back());
}

void TestLvgl::glyphsAreCroppedInAnyCell_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QPoint>>("dots");
    const auto corners = [](int w, int h) { return QList<QPoint>{{qMin(1, w - 1), 2}, {w - 1, h - 3}, {w / 2, h / 2}}; };
    for (const auto &[w, h] : {std::pair{1, 8}, {7, 9}, {8, 8}, {13, 16}, {16, 16}, {24, 24}, {63, 20}, {64, 64}, {65, 30}, {200, 12}})
        QTest::addRow("%dx%d", w, h) << w << h << corners(w, h);
    // Many dots in a box that leaves a margin: each row's dots differ, so
    // that rows gathered several a word in the wrong order or place show;
    // boxes that fill a word's rows, leave the last few, take a whole
    // word a row.
    const auto stripes = [](int w, int h, int left, int top) {
        QList<QPoint> dots;
        for (int y = top; y < h; ++y) {
            for (int x = left; x < w; ++x) {
                if ((x * 7 + y * 3) % 5 == 0 || x == left || y == h - 1)
                    dots << QPoint(x, y);
            }
        }
        return dots;
    };
    for (const auto &[w, h, left, top] : {std::tuple{8, 16, 1, 0}, {12, 12, 0, 1}, {16, 16, 1, 1}, {16, 15, 2, 0}, {16, 16, 0, 0},
                                          {24, 24, 1, 2}, {32, 9, 3, 0}, {40, 13, 0, 3}, {57, 5, 0, 0}, {64, 7, 5, 1},
                                          {9, 17, 0, 0}, {72, 6, 3, 1}})
        QTest::addRow("%dx%d striped from %d,%d", w, h, left, top) << w << h << stripes(w, h, left, top);
    QTest::newRow("one dot at the far edge") << 64 << 16 << QList<QPoint>{{63, 15}};
    // cells looked at 16 bytes at a time: ink only in the rows past the
    // last whole 16, or only before them
    QTest::newRow("16x15, ink in the last row only") << 16 << 15 << QList<QPoint>{{3, 14}, {15, 14}};
    QTest::newRow("12x12, ink in the first row only") << 12 << 12 << QList<QPoint>{{11, 0}};
    QTest::newRow("8x20, ink in the last row only") << 8 << 20 << QList<QPoint>{{0, 19}};
    QTest::newRow("32x5, ink in the first and last rows") << 32 << 5 << QList<QPoint>{{31, 0}, {0, 4}};
    QTest::newRow("blank") << 16 << 16 << QList<QPoint>{};
}

// Each glyph is its dots' box, its dots row after row, bit after bit; the
// bits of a record's last byte that stand for no dot are not ink.
void TestLvgl::glyphsAreCroppedInAnyCell()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<QPoint>, dots);
    const int rowBytes = (width + 7) / 8;
    QByteArray rows(rowBytes * height, '\0');
    for (int y = 0; y < height; ++y)
        rows[y * rowBytes + rowBytes - 1] = char(width % 8 ? 0xFF >> (width % 8) : 0);  // spare bits set
    QRect box;
    for (const QPoint &dot : dots) {
        rows[dot.y() * rowBytes + dot.x() / 8] = char(rows.at(dot.y() * rowBytes + dot.x() / 8) | (0x80 >> (dot.x() % 8)));
        box |= QRect(dot, QSize(1, 1));
    }
    const int ascent = height - 2;
    const LvglGlyph glyph = lvglGlyph(0x41, rows.constData(), width, height, ascent);
    QCOMPARE(glyph.advance, width);
    QCOMPARE(glyph.boxWidth, box.width());
    QCOMPARE(glyph.boxHeight, box.height());
    if (dots.isEmpty()) {
        QVERIFY(glyph.bits.isEmpty());
        return;
    }
    QCOMPARE(glyph.offsetX, box.left());
    QCOMPARE(glyph.offsetY, ascent - box.bottom() - 1);
    QByteArray expected((box.width() * box.height() + 7) / 8, '\0');
    for (const QPoint &dot : dots) {
        const int bit = (dot.y() - box.top()) * box.width() + dot.x() - box.left();
        expected[bit / 8] = char(expected.at(bit / 8) | (0x80 >> (bit % 8)));
    }
    QCOMPARE(glyph.bits.toHex(), expected.toHex());

    // Every way of writing a box's dots, whichever the processor takes,
    // from the box's rows alone, or with ink past them that must be left
    // out where they may be read past.
    const LvglBox inkBox = lvglInkBox(rows.constData(), width, height);
    const LvglBox plainBox = lvglInkBoxPlain(rows.constData(), width, height);
    QCOMPARE(QRect(inkBox.left, inkBox.top, inkBox.width, inkBox.height),
             QRect(plainBox.left, plainBox.top, plainBox.width, plainBox.height));
    // and a font's cells at once, apart by more than a cell, ink between them
    const qsizetype stride = rows.size() + 5;
    QByteArray cells(3 * stride, char(0xFF));
    for (int i = 0; i < 3; ++i)
        cells.replace(i * stride, rows.size(), rows);
    LvglBox boxes[3];
    lvglInkBoxes(cells.constData(), 3, stride, width, height, boxes);
    for (const LvglBox &box : boxes)
        QCOMPARE(QRect(box.left, box.top, box.width, box.height), QRect(plainBox.left, plainBox.top, plainBox.width, plainBox.height));
    const QByteArray boxRows = rows.sliced(inkBox.top * rowBytes, inkBox.height * rowBytes);
    const QByteArray inkPast = boxRows + QByteArray(8, char(0xFF));
    using Put = std::function<void(MsbBits &)>;
    QList<std::pair<const char *, Put>> ways{
        {"plain", [&](MsbBits &bits) { lvglPutBoxDotsPlain(bits, boxRows.constData(), rowBytes, inkBox); }}};
    if (lvglExtractsBits()) {
        ways << std::pair<const char *, Put>{"extracting", [&](MsbBits &bits) {
            lvglPutBoxDotsExtracting(bits, boxRows.constData(), rowBytes, inkBox, LvglRowsRoom::None);
        }} << std::pair<const char *, Put>{"extracting, reading past", [&](MsbBits &bits) {
            lvglPutBoxDotsExtracting(bits, inkPast.constData(), rowBytes, inkBox, LvglRowsRoom::WordPast);
        }};
    }
    for (const auto &[name, put] : ways) {
        QByteArray written(expected.size() + MsbBits::kRoomPast, '\0');
        MsbBits bits(written.data());
        put(bits);
        QVERIFY2(written.first(expected.size()) == expected, name);
        QVERIFY2(written.sliced(expected.size()).count('\0') == MsbBits::kRoomPast, name);  // only zeros past the bits
    }
}

QTEST_GUILESS_MAIN(TestLvgl)
#include "tst_lvgl.moc"
