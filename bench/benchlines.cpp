/*
 * Ties each row of the benchmark table to its text, unit, goal and measuring function. Building
 * the list measures nothing: printBenchTable() walks it in this order and calls each function with
 * the BenchContext. Lines that need only the context name their function directly; the drawing
 * lines wrap measureDrawing() in a lambda that fixes the glyph side and the zoom.
 */
#include "benchlines.h"

#include "buildlines.h"
#include "difflines.h"
#include "drawinglines.h"
#include "interchangelines.h"
#include "patchlines.h"
#include "probelines.h"
#include "settingslines.h"
#include "sheetlines.h"
#include "startuplines.h"
#include "steplines.h"

QList<BenchLine> benchLines()
{
    // The unit is only printed, so a function must return its figures in it already, as
    // measureGbkBuild() does by dividing microseconds by 1000. The goal is a ratio unless the
    // entry ends in true: with 2.0, a figure of 6 ms over a floor of 4 ms gives 1.50 and passes,
    // while a probe line with 1.0 and true needs less than 1 s whatever its floor. Record counts
    // in the texts are typed in and must be kept in step with the bands in encodings.cpp by hand:
    // GBK has 126 × 190 = 23,940, GB2312 87 × 94 = 8,178.
    return {
        {QStringLiteral("read + draw one glyph, 8 × 8 at zoom 1"), QStringLiteral("µs"), 2.0,
         [](const BenchContext &context) { return measureDrawing(context, 8, 1); }},
        {QStringLiteral("read + draw one glyph, 16 × 16 at zoom 5"), QStringLiteral("µs"), 2.0,
         [](const BenchContext &context) { return measureDrawing(context, 16, 5); }},
        {QStringLiteral("read + draw one glyph, 16 × 16 at zoom 20"), QStringLiteral("µs"), 2.0,
         [](const BenchContext &context) { return measureDrawing(context, 16, 20); }},
        {QStringLiteral("read + draw one glyph, 64 × 64 at zoom 4"), QStringLiteral("µs"), 2.0,
         [](const BenchContext &context) { return measureDrawing(context, 64, 4); }},
        {QStringLiteral("one press of 下一个, click to picture set (16 × 16, zoom 5)"), QStringLiteral("µs"), 1.3,
         measureNextStep},
        {QStringLiteral("start-up: process start → first paint → exit, CPU"), QStringLiteral("ms"), 1.2,
         measureStartupCpu},
        {QStringLiteral("start-up: peak memory"), QStringLiteral("MiB"), 1.2, measureStartupMemory},
        {QStringLiteral("one settings save"), QStringLiteral("ms"), 1.2, measureSettingsSave},
        {QStringLiteral("build all of GBK (23,940 codes) at 24 × 24 from a TrueType font"), QStringLiteral("ms"), 1.5,
         measureGbkBuild},
        {QStringLiteral("sheet of all 8,178 GB2312 records"), QStringLiteral("ms"), 2.0, measureGb2312Sheet},
        {QStringLiteral("subset of 500 characters from a GBK 24 × 24 font, with its index"), QStringLiteral("ms"), 2.0,
         measureGbkSubset},
        {QStringLiteral("BDF of all 8,178 GB2312 16 × 16 records"), QStringLiteral("ms"), 2.0, measureGb2312Bdf},
        {QStringLiteral("FONTX2 of all of JIS X 0208 (11,280 Shift-JIS records) 16 × 16"), QStringLiteral("ms"), 2.0,
         measureShiftJisFontx},
        {QStringLiteral("LVGL binary font of all 8,178 GB2312 16 × 16 records"), QStringLiteral("ms"), 2.0, measureGb2312LvglBin},
        {QStringLiteral("diff of two 8 MB fonts (32 × 32 UNICODE, one record in 64 changed)"), QStringLiteral("ms"), 2.0,
         measureDiff},
        {QStringLiteral("patch 64 records of an 8 MB font (32 × 32 UNICODE) into a new file"), QStringLiteral("ms"), 2.0,
         measurePatch},
        {QStringLiteral("probe a 2 MB file"), QStringLiteral("s"), 1.0, measureProbe, true},
        {QStringLiteral("probe an 8 MB file"), QStringLiteral("s"), 1.0, measureLargeProbe, true},
        {QStringLiteral("probe 8 MB of a program (no font)"), QStringLiteral("s"), 1.0, measureProgramProbe, true},
        {QStringLiteral("probe /bin/bash (no font)"), QStringLiteral("s"), 1.0, measureShellProbe, true},
        {QStringLiteral("probe the Python interpreter (no font)"), QStringLiteral("s"), 1.0, measureInterpreterProbe, true},
    };
}
