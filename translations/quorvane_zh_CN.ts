<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>quorvane</name>
    <message>
        <source>Sets the width field (宽) to W dots, 1 to %1.</source>
        <translation>把宽度框（宽）设为 W 点，1 到 %1。</translation>
    </message>
    <message>
        <source>Sets the height field (高) to H dots, 1 to %1. Given with a different --width, the lock (锁定高宽) is turned off.</source>
        <translation>把高度框（高）设为 H 点，1 到 %1。与不同的 --width 一起给出时，关掉锁定（锁定高宽）。</translation>
    </message>
    <message>
        <source>Chooses NAME in the encoding list (编码): GB2312, GBK, BIG5, SJIS or UNICODE.</source>
        <translation>在编码列表（编码）中选择 NAME：GB2312、GBK、BIG5、SJIS 或 UNICODE。</translation>
    </message>
    <message>
        <source>Selects the code XXXX (four hexadecimal digits, lead byte first, e.g. B0A1) in 区码 mode and presses 显示. A Unicode character may be given as U+4E00, which chooses UNICODE.</source>
        <translation>在区码模式中选中代码 XXXX（四位十六进制数，首字节在前，例如 B0A1）并按下“显示”。Unicode 字符也可以写成 U+4E00，这会选中 UNICODE。</translation>
    </message>
    <message>
        <source>Types glyph number N (0 to 65535) in 定位 mode and presses 显示.</source>
        <translation>在定位模式中输入字形序号 N（0 到 65535）并按下“显示”。</translation>
    </message>
    <message>
        <source>Viewer for raw dot-matrix font files: headerless runs of fixed-size glyph records, ordered by GB2312, GBK, BIG5, SJIS or UNICODE codes.</source>
        <translation>点阵字库文件查看器：这类文件没有文件头，由等长的字形记录依次排成，按 GB2312、GBK、BIG5、SJIS 或 UNICODE 代码排序。</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>显示此帮助。</translation>
    </message>
    <message>
        <source>The font file to open at start, as if chosen with the open button.</source>
        <translation>启动时打开的字库文件，如同用打开按钮选中一样。</translation>
    </message>
    <message>
        <source>--%1 takes a whole number of dots from 1 to %2, not &quot;%3&quot;.</source>
        <translation>--%1 需要 1 到 %2 之间的整数点数，而不是“%3”。</translation>
    </message>
    <message>
        <source>Unknown encoding &quot;%1&quot;: use GB2312, GBK, BIG5, SJIS or UNICODE.</source>
        <translation>未知编码“%1”：请用 GB2312、GBK、BIG5、SJIS 或 UNICODE。</translation>
    </message>
    <message>
        <source>--code takes four hexadecimal digits, lead byte first (B0A1), or a Unicode character as U+4E00, not &quot;%1&quot;.</source>
        <translation>--code 需要四位十六进制数，首字节在前（B0A1），或写成 U+4E00 的 Unicode 字符，而不是“%1”。</translation>
    </message>
    <message>
        <source>--code %1: a UNICODE font&apos;s codes end at U+FFFF.</source>
        <translation>--code %1：UNICODE 字库的代码止于 U+FFFF。</translation>
    </message>
    <message>
        <source>--code %1 is a Unicode character: give it with --encoding UNICODE, or give the code&apos;s bytes in %2.</source>
        <translation>--code %1 是 Unicode 字符：请与 --encoding UNICODE 一起给出，或给出它在 %2 中的代码字节。</translation>
    </message>
    <message>
        <source>Give --code or --record, not both.</source>
        <translation>请给出 --code 或 --record，不要同时给出。</translation>
    </message>
    <message>
        <source>--record takes a glyph number from 0 to 65535, not &quot;%1&quot;.</source>
        <translation>--record 需要 0 到 65535 之间的字形序号，而不是“%1”。</translation>
    </message>
    <message>
        <source>Only one font file can be opened at a time.</source>
        <translation>一次只能打开一个字库文件。</translation>
    </message>
    <message>
        <source>%1: %2 See %1 --help.
</source>
        <translation>%1：%2（见 %1 --help）
</translation>
    </message>
</context>
</TS>
