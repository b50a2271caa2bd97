<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FontCommand</name>
    <message>
        <source>Render every code of an encoding from a font into a raw font file</source>
        <translation>从字体渲染某编码的每个代码，生成点阵字库文件</translation>
    </message>
    <message>
        <source>Print glyphs of a raw font in the terminal</source>
        <translation>在终端中打印点阵字库的字形</translation>
    </message>
    <message>
        <source>Draw glyphs of a raw font into a PNG sheet</source>
        <translation>把点阵字库的字形画成 PNG 字表</translation>
    </message>
    <message>
        <source>Rewrite a raw font in another layout, cell size, order or range</source>
        <translation>以另一种排列、字形大小、顺序或范围重写点阵字库</translation>
    </message>
    <message>
        <source>Guess what an unknown raw font file is, and how to open or convert it</source>
        <translation>推测未知的点阵字库文件是什么，以及如何打开或转换它</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>[options]</source>
        <translation>[选项]</translation>
    </message>
</context>
<context>
    <name>quorvane-font</name>
    <message>
        <source>Usage: quorvane-font COMMAND [options]
Builds, shows, draws and converts raw dot-matrix font files (headerless runs of
equal glyph records).

Commands:
</source>
        <translation>用法：quorvane-font 命令 [选项]
生成、显示、绘制和转换点阵字库文件（无文件头、由等长字形记录依次排成的文件）。

命令：
</translation>
    </message>
    <message>
        <source>
quorvane-font COMMAND --help lists the options of a command.
</source>
        <translation>
quorvane-font 命令 --help 列出该命令的选项。
</translation>
    </message>
    <message>
        <source>no command given (see quorvane-font --help)</source>
        <translation>未给出命令（见 quorvane-font --help）</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (see quorvane-font --help)</source>
        <translation>未知命令“%1”（见 quorvane-font --help）</translation>
    </message>
</context>
</TS>
