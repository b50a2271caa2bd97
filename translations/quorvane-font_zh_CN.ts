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
    <message>
        <source>Tell a character&apos;s codes, zone and record in each encoding, or what a record holds</source>
        <translation>给出字符在各编码中的代码、区位和记录号，或某条记录存放的是什么</translation>
    </message>
    <message>
        <source>Compare two raw fonts glyph by glyph, each in its own layout</source>
        <translation>逐字形比较两个点阵字库，各按自己的排列读取</translation>
    </message>
    <message>
        <source>Replace glyphs of a raw font from another font, a .hex line or a PNG</source>
        <translation>用另一个字体、一行 .hex 或一张 PNG 替换点阵字库中的字形</translation>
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
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 holds no glyph lines of the form XXXX:&lt;32 or 64 hex digits&gt;</source>
        <translation>%1 中没有 XXXX:&lt;32 或 64 个十六进制数字&gt; 形式的字形行</translation>
    </message>
    <message>
        <source>%1 has no Unicode code table and none of a character set iconv knows; build it with --native</source>
        <translation>%1 没有 Unicode 码表，也没有 iconv 认识的字符集的码表；请用 --native 构建</translation>
    </message>
    <message>
        <source>%1: %2, %3 glyphs drawn (%4 codes have a character)</source>
        <translation>%1：%2，画出 %3 个字形（%4 个代码有字符）</translation>
    </message>
    <message>
        <source>, %1 not in the font</source>
        <translation>，%1 个不在字体中</translation>
    </message>
    <message>
        <source>, %1 clipped</source>
        <translation>，裁切 %1 个</translation>
    </message>
    <message>
        <source>iconv does not know the character set &quot;%1&quot;</source>
        <translation>iconv 不认识字符集“%1”</translation>
    </message>
    <message>
        <source>--first-code %1 is not a %2 code</source>
        <translation>--first-code %1 不是 %2 的代码</translation>
    </message>
    <message>
        <source>%1: %2, %3 glyphs placed, %4 dropped, %5 clipped</source>
        <translation>%1：%2，放入 %3 个字形，丢弃 %4 个，裁切 %5 个</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>no output file given</source>
        <translation>未给出输出文件</translation>
    </message>
    <message>
        <source>it exists and is not a regular file; it is left as it is</source>
        <translation>它已存在且不是普通文件；保持原样</translation>
    </message>
    <message>
        <source>it is the same file as the input %1</source>
        <translation>它与输入 %1 是同一个文件</translation>
    </message>
    <message>
        <source>it was not opened</source>
        <translation>它没有被打开</translation>
    </message>
    <message>
        <source>a sheet of %1 glyphs at %2 pixels a dot would be %3 x %4 pixels, more than a sheet can be (%5 pixels, %6 high); draw fewer (--lead, or --from and --count) or smaller (--scale)</source>
        <translation>%1 个字形、每点 %2 像素的字表将是 %3 x %4 像素，超出了字表的上限（%5 像素，高 %6）；请少画一些（--lead，或 --from 与 --count）或画小一些（--scale）</translation>
    </message>
    <message>
        <source>not enough memory for a sheet of %1 x %2 pixels; draw fewer (--lead, or --from and --count) or smaller (--scale)</source>
        <translation>内存不足以容纳 %1 x %2 像素的字表；请少画一些（--lead，或 --from 与 --count）或画小一些（--scale）</translation>
    </message>
    <message>
        <source>cannot make a PNG of the sheet</source>
        <translation>无法把字表做成 PNG</translation>
    </message>
    <message>
        <source>record %1  offset %2</source>
        <translation>记录 %1  偏移 %2</translation>
    </message>
    <message>
        <source>%1 is not a %2 code</source>
        <translation>%1 不是 %2 的代码</translation>
    </message>
    <message>
        <source>%1 (U+%2) has no code in %3</source>
        <translation>%1（U+%2）在 %3 中没有代码</translation>
    </message>
    <message>
        <source>FreeType error %1</source>
        <translation>FreeType 错误 %1</translation>
    </message>
    <message>
        <source>cannot read %1 as a font: </source>
        <translation>无法把 %1 当作字体读取：</translation>
    </message>
    <message>
        <source>it is not a font FreeType reads</source>
        <translation>它不是 FreeType 能读的字体</translation>
    </message>
    <message>
        <source>it has no face %1, only %2 (numbered from 0)</source>
        <translation>它没有第 %1 个字面，只有 %2 个（从 0 编号）</translation>
    </message>
    <message>
        <source>cannot start FreeType: %1</source>
        <translation>无法启动 FreeType：%1</translation>
    </message>
    <message>
        <source>cannot size %1 to %2 dots: %3</source>
        <translation>无法把 %1 设为 %2 点大小：%3</translation>
    </message>
    <message>
        <source>line %1 is longer than a glyph line can be (over %2 bytes)</source>
        <translation>第 %1 行比字形行可能的长度还长（超过 %2 字节）</translation>
    </message>
    <message>
        <source>%1 holds %2 records, more than a conversion numbers (%3): take part of it with --from and --count</source>
        <translation>%1 含 %2 条记录，超过一次转换能编号的数目（%3）：请用 --from 和 --count 取其中一部分</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, fewer than the %3 to skip</source>
        <translation>%1 只有 %2 字节，少于要跳过的 %3 字节</translation>
    </message>
    <message>
        <source>record %1 is past the end of %2 (%3 records of %4 bytes)</source>
        <translation>记录 %1 超出了 %2 的末尾（%3 条 %4 字节的记录）</translation>
    </message>
    <message>
        <source>%1: %2 (see quorvane-font %1 --help)</source>
        <translation>%1：%2（见 quorvane-font %1 --help）</translation>
    </message>
    <message>
        <source>%1: unexpected argument &quot;%2&quot; (see quorvane-font %1 --help)</source>
        <translation>%1：多余的参数“%2”（见 quorvane-font %1 --help）</translation>
    </message>
    <message>
        <source>%1: no --%2 given</source>
        <translation>%1：未给出 --%2</translation>
    </message>
    <message>
        <source>%1: --%2 must be a whole number from %3 to %4, not &quot;%5&quot;</source>
        <translation>%1：--%2 必须是 %3 到 %4 的整数，而不是“%5”</translation>
    </message>
    <message>
        <source>Cell width in dots%1, 1 to 256 (default %2).</source>
        <translation>格子宽度%1，以点计，1 到 256（默认 %2）。</translation>
    </message>
    <message>
        <source>the input&apos;s</source>
        <translation>同输入</translation>
    </message>
    <message>
        <source>Cell height in dots%1, 1 to 256 (default %2).</source>
        <translation>格子高度%1，以点计，1 到 256（默认 %2）。</translation>
    </message>
    <message>
        <source>Byte order of the dots%1: rows (the viewer&apos;s), columns, column-bands (8-row pages, one byte per column, as OLED controllers take them) or row-bands.</source>
        <translation>点的字节排列%1：rows（按行，查看器的排列）、columns（按列）、column-bands（8 行一页、每列一个字节，OLED 控制器所用的格式）或 row-bands（8 列一带）。</translation>
    </message>
    <message>
        <source>Which dot a byte&apos;s top bit holds%1: msb (the first: leftmost or topmost, the viewer&apos;s) or lsb.</source>
        <translation>字节的最高位存放哪个点%1：msb（第一个点：最左或最上，查看器的位序）或 lsb。</translation>
    </message>
    <message>
        <source>Bit value of an inked dot%1: 1 (the viewer&apos;s) or 0.</source>
        <translation>有墨的点的位值%1：1（查看器的）或 0。</translation>
    </message>
    <message>
        <source>unknown scan &quot;%1&quot; (expected rows, columns, column-bands or row-bands)</source>
        <translation>未知的扫描方式“%1”（应为 rows、columns、column-bands 或 row-bands）</translation>
    </message>
    <message>
        <source>unknown bit order &quot;%1&quot; (expected msb or lsb)</source>
        <translation>未知的位序“%1”（应为 msb 或 lsb）</translation>
    </message>
    <message>
        <source>--%1 must be 1 or 0, not &quot;%2&quot;</source>
        <translation>--%1 必须是 1 或 0，而不是“%2”</translation>
    </message>
    <message>
        <source>Record order: the code order of %1%2.</source>
        <translation>记录顺序：%1 的代码顺序%2。</translation>
    </message>
    <message>
        <source>, or &quot;record&quot; for plain record numbers</source>
        <translation>，或用“record”表示纯记录序号</translation>
    </message>
    <message>
        <source>iconv character set that gives the codes their characters, in place of the encoding&apos;s own (e.g. CP932 for SJIS).</source>
        <translation>代替编码自身、给出代码所对应字符的 iconv 字符集（例如 SJIS 用 CP932）。</translation>
    </message>
    <message>
        <source>unknown encoding &quot;%1&quot; (expected one of %2%3)</source>
        <translation>未知的编码“%1”（应为 %2%3 之一）</translation>
    </message>
    <message>
        <source> or record</source>
        <translation> 或 record</translation>
    </message>
    <message>
        <source>--%1 does not apply to %2, whose codes are no character set&apos;s</source>
        <translation>--%1 不适用于 %2，它的代码不属于任何字符集</translation>
    </message>
    <message>
        <source>unknown format &quot;%1&quot; (expected %2)</source>
        <translation>未知的格式“%1”（应为 %2）</translation>
    </message>
    <message>
        <source>GNU Unifont glyphs (.hex; /dev/stdin reads a pipe) in place of --font; glyphs sit at the top left of the cell.</source>
        <translation>用 GNU Unifont 字形（.hex；/dev/stdin 读管道）代替 --font；字形位于格子的左上角。</translation>
    </message>
    <message>
        <source>Face of a font collection (.ttc), from 0.</source>
        <translation>字体集（.ttc）中的字面，从 0 起。</translation>
    </message>
    <message>
        <source>Find each code in the font&apos;s own code table (X11 bitmap fonts of GB2312, JIS X 0208 or BIG5) rather than by its character.</source>
        <translation>在字体自己的码表中查找每个代码（GB2312、JIS X 0208 或 BIG5 的 X11 点阵字体），而不是按其字符查找。</translation>
    </message>
    <message>
        <source>Font file to write (a regular file; replaced whole, or left as it was when writing fails).</source>
        <translation>要写入的字库文件（普通文件；整个替换，写入失败时保持原样）。</translation>
    </message>
    <message>
        <source>Also write OUTPUT.json: source font and SHA-256, FreeType version, options and the output&apos;s SHA-256.</source>
        <translation>另写一个 OUTPUT.json：源字体及其 SHA-256、FreeType 版本、选项和输出的 SHA-256。</translation>
    </message>
    <message>
        <source>build: give one of --font and --unifont</source>
        <translation>build：给出 --font 和 --unifont 中的一个</translation>
    </message>
    <message>
        <source>build: --native needs a --font with its own code table</source>
        <translation>build：--native 需要一个有自己码表的 --font</translation>
    </message>
    <message>
        <source>warning: skipped %1 malformed line(s) in %2</source>
        <translation>警告：跳过了 %2 中 %1 个格式不对的行</translation>
    </message>
    <message>
        <source>Rewrites a raw font file in another record layout, cell size (padded or cropped at
the right and bottom), record order or range. Between two encodings (or character
sets) each glyph moves to the code of its character through iconv; glyphs without a
place there are dropped and counted. --first-code B0A1 reads a file that starts at
B0A1 and puts the blank records before it. Options without &quot;to-&quot; describe the input;
the output&apos;s default to them.</source>
        <translation>以另一种记录排列、格子大小（在右边和下边补齐或裁掉）、记录顺序或范围重写点阵字库
文件。在两种编码（或字符集）之间，每个字形经 iconv 移到其字符的代码上；在那里没有
位置的字形被丢弃并计数。--first-code B0A1 读取从 B0A1 开始的文件，并在它前面补上
空白记录。不带“to-”的选项描述输入；输出的选项默认与之相同。</translation>
    </message>
    <message>
        <source>Font file to write (not the input).</source>
        <translation>要写入的字库文件（不能是输入）。</translation>
    </message>
    <message>
        <source>Code of the input&apos;s first record, e.g. B0A1 (needs --encoding).</source>
        <translation>输入第一条记录的代码，例如 B0A1（需要 --encoding）。</translation>
    </message>
    <message>
        <source>Bytes of a header before the input&apos;s first record, left out (default 0).</source>
        <translation>输入第一条记录之前要略过的文件头字节数（默认 0）。</translation>
    </message>
    <message>
        <source>First input record to convert (default 0).</source>
        <translation>要转换的第一条输入记录（默认 0）。</translation>
    </message>
    <message>
        <source>How many input records to convert (default: to the end).</source>
        <translation>要转换多少条输入记录（默认：到末尾）。</translation>
    </message>
    <message>
        <source> of the input</source>
        <translation>（输入）</translation>
    </message>
    <message>
        <source> of the output</source>
        <translation>（输出）</translation>
    </message>
    <message>
        <source>convert: --first-code needs an --encoding and a code such as B0A1</source>
        <translation>convert：--first-code 需要 --encoding 和 B0A1 这样的代码</translation>
    </message>
    <message>
        <source>Draws glyphs of a raw font file into a PNG, enlarged, sixteen a row. In a code order
each lead byte starts a block of rows labelled by their codes (invalid codes grey);
in record order rows are labelled by their first record number. Without --lead,
--from or --count the whole file is drawn. --encoding defaults to record.</source>
        <translation>把点阵字库文件的字形放大画进一张 PNG，每行十六个。按代码顺序时，每个首字节开始一块
行，各行标出其代码（无效代码为灰色）；按记录顺序时，各行标出其第一个记录号。不给
--lead、--from 或 --count 时画整个文件。--encoding 默认为 record。</translation>
    </message>
    <message>
        <source>PNG file to write.</source>
        <translation>要写入的 PNG 文件。</translation>
    </message>
    <message>
        <source>Only the codes of this lead byte, e.g. B0 (needs --encoding).</source>
        <translation>只画这个首字节的代码，例如 B0（需要 --encoding）。</translation>
    </message>
    <message>
        <source>First glyph: a code such as B0A1 with --encoding, else a record number.</source>
        <translation>第一个字形：有 --encoding 时是 B0A1 这样的代码，否则是记录号。</translation>
    </message>
    <message>
        <source>How many records to draw.</source>
        <translation>要画多少条记录。</translation>
    </message>
    <message>
        <source>Pixels per dot, 1 to 16 (default 2).</source>
        <translation>每点的像素数，1 到 16（默认 2）。</translation>
    </message>
    <message>
        <source>sheet: give --lead or --from, not both</source>
        <translation>sheet：给出 --lead 或 --from，不要同时给出</translation>
    </message>
    <message>
        <source>sheet: --lead needs an --encoding and a byte such as B0</source>
        <translation>sheet：--lead 需要 --encoding 和 B0 这样的字节</translation>
    </message>
    <message>
        <source>sheet: %1 is not a lead byte of %2</source>
        <translation>sheet：%1 不是 %2 的首字节</translation>
    </message>
    <message>
        <source>sheet: --from &quot;%1&quot; is not a %2 code</source>
        <translation>sheet：--from “%1” 不是 %2 的代码</translation>
    </message>
    <message>
        <source>%1: %2 glyphs, %3 x %4 pixels
</source>
        <translation>%1：%2 个字形，%3 x %4 像素
</translation>
    </message>
    <message>
        <source>Prints glyphs of a raw font file, each under a line giving its code, character,
record number and byte offset: inked dots as █, blank ones as · (# and . with
--ascii). Pick glyphs by code, record number or character; lists may be comma-separated.</source>
        <translation>打印点阵字库文件的字形，每个字形上方一行给出它的代码、字符、记录号和字节偏移：
有墨的点画成 █，空白的点画成 ·（用 --ascii 时为 # 和 .）。按代码、记录号或字符
选择字形；列表可以用逗号分隔。</translation>
    </message>
    <message>
        <source>Glyph of a code, e.g. B0A1 (needs --encoding).</source>
        <translation>某个代码的字形，例如 B0A1（需要 --encoding）。</translation>
    </message>
    <message>
        <source>Glyph of a record number, from 0.</source>
        <translation>某个记录号的字形，从 0 起。</translation>
    </message>
    <message>
        <source>Glyphs of these characters, through the encoding (needs --encoding).</source>
        <translation>经由编码得到的这些字符的字形（需要 --encoding）。</translation>
    </message>
    <message>
        <source>Draw with # and . only.</source>
        <translation>只用 # 和 . 来画。</translation>
    </message>
    <message>
        <source>
--encoding defaults to record.</source>
        <translation>
--encoding 默认为 record。</translation>
    </message>
    <message>
        <source>show: pick glyphs with --code, --record or --char</source>
        <translation>show：用 --code、--record 或 --char 选择字形</translation>
    </message>
    <message>
        <source>show: --code and --char need an --encoding</source>
        <translation>show：--code 和 --char 需要 --encoding</translation>
    </message>
    <message>
        <source>%1: not enough memory for this work</source>
        <translation>%1：内存不足，无法完成这项工作</translation>
    </message>
    <message>
        <source>%1: a fault in quorvane-font itself, not in what it was given (%2); please report it, with the command line, at the project&apos;s issue tracker</source>
        <translation>%1：这是 quorvane-font 自身的缺陷，不是所给输入的问题（%2）；请连同命令行一起报告到项目的问题跟踪处</translation>
    </message>
    <message>
        <source>the records&apos; bytes as they are (the default), a subset&apos;s codes beside them in OUTPUT.index</source>
        <translation>记录的字节原样写出（默认），子集的代码另存于 OUTPUT.index</translation>
    </message>
    <message>
        <source>a C array, one commented line per record, a subset&apos;s codes before it in NAME_codes[]</source>
        <translation>C 数组，每条记录一行，带注释，子集的代码在其前的 NAME_codes[] 中</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>.</source>
        <translation>。</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source> or </source>
        <translation> 或 </translation>
    </message>
    <message>
        <source>subset</source>
        <translation>子集</translation>
    </message>
    <message>
        <source>order</source>
        <translation>顺序</translation>
    </message>
    <message>
        <source>%1 (%2, %3 %4%5)</source>
        <translation>%1（%2，%3 %4%5）</translation>
    </message>
    <message>
        <source>%1 records of %2 bytes</source>
        <translation>%1 条 %2 字节的记录</translation>
    </message>
    <message>
        <source>, codes in %1</source>
        <translation>，代码在 %1 中</translation>
    </message>
    <message>
        <source>BDF, %1 glyphs under %2</source>
        <translation>BDF，%1 个字形，编号为 %2</translation>
    </message>
    <message>
        <source>%1 codes</source>
        <translation>%1 代码</translation>
    </message>
    <message>
        <source>Unicode code points</source>
        <translation>Unicode 码位</translation>
    </message>
    <message>
        <source>PSF 2, %1 glyphs, %2 in its Unicode table</source>
        <translation>PSF 2，%1 个字形，其中 %2 个在 Unicode 表中</translation>
    </message>
    <message>
        <source>--chars and --chars-from need an --encoding: a subset is found by codes</source>
        <translation>--chars 和 --chars-from 需要 --encoding：子集按代码查找</translation>
    </message>
    <message>
        <source>%1 is empty: no characters to put in the font</source>
        <translation>%1 是空的：没有可放进字库的字符</translation>
    </message>
    <message>
        <source>%1 holds no characters (line ends do not count)</source>
        <translation>%1 中没有字符（行尾不算）</translation>
    </message>
    <message>
        <source>%1 holds no characters (line ends and spaces do not count)</source>
        <translation>%1 中没有字符（行尾和空格不算）</translation>
    </message>
    <message>
        <source>none of the characters of %1 has a %2 code</source>
        <translation>%1 中没有一个字符有 %2 的代码</translation>
    </message>
    <message>
        <source>%1 (--strict)</source>
        <translation>%1（--strict）</translation>
    </message>
    <message>
        <source>BDF: no record has a code to write it under</source>
        <translation>BDF：没有一条记录有可写入的代码</translation>
    </message>
    <message>
        <source>BDF: no record stands for a Unicode character</source>
        <translation>BDF：没有一条记录对应 Unicode 字符</translation>
    </message>
    <message>
        <source>%1 record(s) with dots have no code to go under in BDF; left out</source>
        <translation>%1 条有点的记录在 BDF 中没有可用的代码；已略去</translation>
    </message>
    <message>
        <source>%1 record(s) with dots have no Unicode character to go under in BDF; left out</source>
        <translation>%1 条有点的记录在 BDF 中没有对应的 Unicode 字符；已略去</translation>
    </message>
    <message>
        <source>PSF: the console draws cells %1 dots wide; this font is %2 wide</source>
        <translation>PSF：控制台所画格子的宽度为 %1 点；此字库宽 %2 点</translation>
    </message>
    <message>
        <source>PSF: the font has no record to write</source>
        <translation>PSF：字库中没有可写的记录</translation>
    </message>
    <message>
        <source>warning: %1 glyphs; the Linux console loads at most %2</source>
        <translation>警告：%1 个字形；Linux 控制台最多载入 %2 个</translation>
    </message>
    <message>
        <source>%1 character has no %2 code: %3</source>
        <translation>%1 个字符没有 %2 的代码：%3</translation>
    </message>
    <message>
        <source>%1 characters have no %2 code: %3</source>
        <translation>%1 个字符没有 %2 的代码：%3</translation>
    </message>
    <message>
        <source>%1: not UTF-8 at byte %2 (0x%3)</source>
        <translation>%1：第 %2 字节处不是 UTF-8（0x%3）</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%2 对应 %1</translation>
    </message>
    <message>
        <source>zone by zone (see the zones above), e.g. %1</source>
        <translation>逐区计算（见上面的区段），例如 %1</translation>
    </message>
    <message>
        <source>the code&apos;s %1 record number</source>
        <translation>该代码的 %1 记录序号</translation>
    </message>
    <message>
        <source>the character&apos;s code</source>
        <translation>该字符的代码</translation>
    </message>
    <message>
        <source>%1, e.g. %2</source>
        <translation>%1，例如 %2</translation>
    </message>
    <message>
        <source>%1 less %2, e.g. %3</source>
        <translation>%1 减 %2，例如 %3</translation>
    </message>
    <message>
        <source>%1 plus %2, e.g. %3</source>
        <translation>%1 加 %2，例如 %3</translation>
    </message>
    <message>
        <source>single-byte</source>
        <translation>单字节</translation>
    </message>
    <message>
        <source>%1 of %2 characters</source>
        <translation>认出 %2 个字符中的 %1 个</translation>
    </message>
    <message>
        <source>smoothness %1</source>
        <translation>平滑度 %1</translation>
    </message>
    <message>
        <source>The file&apos;s zones follow the code order at different offsets:
</source>
        <translation>文件的各区段按代码顺序排列，但偏移各不相同：
</translation>
    </message>
    <message>
        <source>  records %1-%2: %3-%4 (%5 records)
</source>
        <translation>  记录 %1-%2：%3-%4（%5 条记录）
</translation>
    </message>
    <message>
        <source>  left out: %1-%2 (%3 records)
</source>
        <translation>  略去：%1-%2（%3 条记录）
</translation>
    </message>
    <message>
        <source>%1 records past the end of the %2 table: %3-%4.
</source>
        <translation>%1 条记录超出了 %2 码表的末尾：%3-%4。
</translation>
    </message>
    <message>
        <source>A %1-byte header comes before the first record: every record is %1 bytes on.
</source>
        <translation>第一条记录之前有 %1 字节的文件头：每条记录都后移 %1 字节。
</translation>
    </message>
    <message>
        <source>%1 bytes after the last whole record are a trailer: they shift no record.
</source>
        <translation>最后一条完整记录之后的 %1 字节是文件尾：不影响任何记录的位置。
</translation>
    </message>
    <message>
        <source>Codes do not line up with records: in 定位 mode the record to type is %1.
</source>
        <translation>代码与记录对不上：在 定位 模式下要输入的记录号为 %1。
</translation>
    </message>
    <message>
        <source>To turn it into the viewer&apos;s layout, then open it:
  %1
</source>
        <translation>先转换成查看器的排列，再打开它：
  %1
</translation>
    </message>
    <message>
        <source>To open it:
</source>
        <translation>打开它：
</translation>
    </message>
    <message>
        <source>%1: %2 bytes, </source>
        <translation>%1：%2 字节，</translation>
    </message>
    <message>
        <source>no reference font: judged by the look of the dots alone
</source>
        <translation>没有参照字体：仅凭点阵的样子判断
</translation>
    </message>
    <message>
        <source>compared with %1
</source>
        <translation>与 %1 比较
</translation>
    </message>
    <message>
        <source>No confident guess: nothing in it repeats like records of glyphs.
</source>
        <translation>无可信的推测：其中没有像字形记录那样重复的内容。
</translation>
    </message>
    <message>
        <source>conf.</source>
        <translation>置信</translation>
    </message>
    <message>
        <source>cell</source>
        <translation>格子</translation>
    </message>
    <message>
        <source>record</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>codes</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>records</source>
        <translation>记录数</translation>
    </message>
    <message>
        <source>header</source>
        <translation>文件头</translation>
    </message>
    <message>
        <source>trailer</source>
        <translation>文件尾</translation>
    </message>
    <message>
        <source>layout</source>
        <translation>排列</translation>
    </message>
    <message>
        <source>recognised</source>
        <translation>认出</translation>
    </message>
    <message>
        <source>No confident guess: the content does not decide between readings (the runner-up is #2).
</source>
        <translation>无可信的推测：内容无法在几种读法之间作出判断（次优的是 #2）。
</translation>
    </message>
    <message>
        <source>No confident guess: the content does not decide between readings.
</source>
        <translation>无可信的推测：内容无法在几种读法之间作出判断。
</translation>
    </message>
    <message>
        <source>Only these characters (UTF-8; repeats, line ends and spaces do not count): one record each, in code order, with an index of their codes.</source>
        <translation>只要这些字符（UTF-8；重复的字符、行尾和空格不算）：每个字符一条记录，按代码顺序，并附上它们的代码索引。</translation>
    </message>
    <message>
        <source>The same from a UTF-8 file, such as the firmware&apos;s interface strings.</source>
        <translation>同上，但取自一个 UTF-8 文件，例如固件的界面字符串。</translation>
    </message>
    <message>
        <source>Spaces in --chars or --chars-from become glyphs too.</source>
        <translation>--chars 或 --chars-from 中的空格也成为字形。</translation>
    </message>
    <message>
        <source>A character without a code in the encoding is an error.</source>
        <translation>编码中没有代码的字符视为错误。</translation>
    </message>
    <message>
        <source>give one of --chars and --chars-from</source>
        <translation>给出 --chars 和 --chars-from 中的一个</translation>
    </message>
    <message>
        <source>--keep-space and --strict need --chars or --chars-from</source>
        <translation>--keep-space 和 --strict 需要 --chars 或 --chars-from</translation>
    </message>
    <message>
        <source>Print the result as JSON.</source>
        <translation>以 JSON 输出结果。</translation>
    </message>
    <message>
        <source>Font to compare with (TrueType, OpenType, BDF, PCF), in place of the first of WenQuanYi Zen Hei, AR PL UMing and GNU Unifont found.</source>
        <translation>用来比较的字体（TrueType、OpenType、BDF、PCF），代替在文泉驿正黑、AR PL UMing 和 GNU Unifont 中最先找到的那个。</translation>
    </message>
    <message>
        <source>Compare with no font: judge by the look of the dots alone.</source>
        <translation>不与任何字体比较：仅凭点阵的样子判断。</translation>
    </message>
    <message>
        <source>The raw font file.</source>
        <translation>点阵字库文件。</translation>
    </message>
    <message>
        <source>probe: give one FILE (see quorvane-font probe --help)</source>
        <translation>probe：给出一个 FILE（见 quorvane-font probe --help）</translation>
    </message>
    <message>
        <source>probe: --reference and --no-reference exclude each other</source>
        <translation>probe：--reference 和 --no-reference 不能同时使用</translation>
    </message>
    <message>
        <source>each glyph under the encoding&apos;s own code, as X11 fonts of it store it (GB2312.1980, GBK, BIG5, JISX0208.1983), not its code point.</source>
        <translation>每个字形以编码自身的代码存放，与该编码的 X11 字体相同（GB2312.1980、GBK、BIG5、JISX0208.1983），而不是以其码位存放。</translation>
    </message>
    <message>
        <source>BDF 2.1 (X11, FontForge, u8g2), each character under its code point, or its own code with --bdf-native</source>
        <translation>BDF 2.1（X11、FontForge、u8g2），每个字符以其码位存放，用 --bdf-native 则以其自身代码存放</translation>
    </message>
    <message>
        <source>name of the C array (default: from the output file&apos;s name).</source>
        <translation>C 数组名（默认：取自输出文件名）。</translation>
    </message>
    <message>
        <source>--name &quot;%1&quot; is not a C identifier</source>
        <translation>--name “%1” 不是 C 标识符</translation>
    </message>
    <message>
        <source>--name &quot;%1&quot; is a C keyword or a name of the C library</source>
        <translation>--name “%1” 是 C 关键字或 C 标准库中的名字</translation>
    </message>
    <message>
        <source>, cells %1 dots wide</source>
        <translation>，格子宽 %1 点</translation>
    </message>
    <message>
        <source>; stored as rows, msb first, ink 1</source>
        <translation>；按行存放，高位在前，墨色 1</translation>
    </message>
    <message>
        <source>With --format %1: %2</source>
        <translation>用于 --format %1：%2</translation>
    </message>
    <message>
        <source>warning: the font is %1 bytes; the Linux console&apos;s setfont reads at most %2 (64 KiB)</source>
        <translation>警告：字库有 %1 字节；Linux 控制台的 setfont 最多读取 %2 字节（64 KiB）</translation>
    </message>
    <message>
        <source>PSF 2 with a Unicode table for the Linux console</source>
        <translation>带 Unicode 表的 PSF 2，用于 Linux 控制台</translation>
    </message>
    <message>
        <source>--%1 needs --format %2</source>
        <translation>--%1 需要 --format %2</translation>
    </message>
    <message>
        <source>
Output formats (--format of build and convert):
</source>
        <translation>
输出格式（build 和 convert 的 --format）：
</translation>
    </message>
    <message>
        <source>%1 (%2 bytes) and %3 (%4 bytes) do not both read as whole %5-byte records of %6: if their cells differ, give B&apos;s with --b-width and --b-height</source>
        <translation>%1（%2 字节）和 %3（%4 字节）不能都读成完整的 %5 字节 %6 记录：如果两者的格子大小不同，请用 --b-width 和 --b-height 给出 B 的格子</translation>
    </message>
    <message>
        <source>a sheet of %1 differing pairs at %2 pixels a dot would be %3 x %4 pixels, more than a sheet can be; draw smaller (--scale)</source>
        <translation>%1 对不同的字形、每点 %2 像素的字表将是 %3 x %4 像素，超出了字表的上限；请画小一些（--scale）</translation>
    </message>
    <message>
        <source>diff: compare both fonts by code or both by record number</source>
        <translation>diff：两个字库要么都按代码比较，要么都按记录序号比较</translation>
    </message>
    <message>
        <source>record %1</source>
        <translation>记录 %1</translation>
    </message>
    <message>
        <source>%1: 1 dot differs</source>
        <translation>%1：1 个点不同</translation>
    </message>
    <message>
        <source>%1: %2 dots differ</source>
        <translation>%1：%2 个点不同</translation>
    </message>
    <message>
        <source>%1: only in %2</source>
        <translation>%1：只在 %2 中</translation>
    </message>
    <message>
        <source>offset %1 is in the %2-byte header, before the first record</source>
        <translation>偏移 %1 位于 %2 字节的文件头中，在第一条记录之前</translation>
    </message>
    <message>
        <source>offset %1 is past the end of %2 (%3 bytes)</source>
        <translation>偏移 %1 超出了 %2 的末尾（%3 字节）</translation>
    </message>
    <message>
        <source>offset %1 is past the last record number a font can have</source>
        <translation>偏移 %1 超出了字库可能有的最后一个记录序号</translation>
    </message>
    <message>
        <source>where: &quot;%1&quot; is not a Unicode code point (hexadecimal, up to 10FFFF)</source>
        <translation>where：“%1”不是 Unicode 码位（十六进制，最大 10FFFF）</translation>
    </message>
    <message>
        <source>where: give characters, --code, --unicode, --record or --offset</source>
        <translation>where：请给出字符、--code、--unicode、--record 或 --offset</translation>
    </message>
    <message>
        <source>where: look up characters or codes, or a --record or --offset, not both</source>
        <translation>where：要么查字符或代码，要么查 --record 或 --offset，不能同时查</translation>
    </message>
    <message>
        <source>where: give one of --record and --offset</source>
        <translation>where：给出 --record 和 --offset 中的一个</translation>
    </message>
    <message>
        <source>where: --code needs the --encoding it is a code of</source>
        <translation>where：--code 需要它所属的 --encoding</translation>
    </message>
    <message>
        <source>where: finding characters in a font needs its --encoding</source>
        <translation>where：在字库中查找字符需要它的 --encoding</translation>
    </message>
    <message>
        <source>zone %1 position %2</source>
        <translation>区位 %1%2</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>: in the file</source>
        <translation>：在文件中</translation>
    </message>
    <message>
        <source>: past the end of the file (%1 bytes)</source>
        <translation>：超出文件末尾（%1 字节）</translation>
    </message>
    <message>
        <source>record %1, byte %2</source>
        <translation>记录 %1，字节 %2</translation>
    </message>
    <message>
        <source>no character</source>
        <translation>无字符</translation>
    </message>
    <message>
        <source>%1 font, %2</source>
        <translation>%1 字库，%2</translation>
    </message>
    <message>
        <source>no %1 code, so no record</source>
        <translation>没有 %1 代码，因此没有记录</translation>
    </message>
    <message>
        <source>spare bits, no dots</source>
        <translation>空闲位，没有点</translation>
    </message>
    <message>
        <source>row %1, dots %2-%3</source>
        <translation>第 %1 行，第 %2-%3 点</translation>
    </message>
    <message>
        <source>column %1, rows %2-%3</source>
        <translation>第 %1 列，第 %2-%3 行</translation>
    </message>
    <message>
        <source>dots %1</source>
        <translation>点 %1</translation>
    </message>
    <message>
        <source>offset %1: record %2, its byte %3 of %4: %5</source>
        <translation>偏移 %1：记录 %2，%4 字节中的第 %3 字节：%5</translation>
    </message>
    <message>
        <source>past the last %1 code (%2 records)
</source>
        <translation>超出了最后一个 %1 代码（%2 条记录）
</translation>
    </message>
    <message>
        <source>Compares two raw fonts, A and B, glyph by glyph: by code in an --encoding, or by
record number with --encoding record. Each font is read in its own layout: the options
describe both unless B&apos;s are given with --b-width, --b-scan and the others. Prints the
codes whose glyphs differ and by how many dots, those only one font holds, and a
summary. Exit code 0: the same, 1: different, 2: trouble.</source>
        <translation>逐字形比较两个点阵字库 A 和 B：按 --encoding 的代码，或用 --encoding record 按记录序号。
每个字库按自己的排列读取：选项同时描述两者，除非用 --b-width、--b-scan 等给出 B 的。
列出字形不同的代码及不同的点数、只有一个字库有的代码，以及汇总。
退出码 0：相同，1：不同，2：出错。</translation>
    </message>
    <message>
        <source>Bytes of a header before A&apos;s first record (default 0).</source>
        <translation>A 第一条记录之前的文件头字节数（默认 0）。</translation>
    </message>
    <message>
        <source>Bytes of a header before B&apos;s first record (default: A&apos;s).</source>
        <translation>B 第一条记录之前的文件头字节数（默认同 A）。</translation>
    </message>
    <message>
        <source>Draw the differing pairs side by side into this PNG, the differing dots in red.</source>
        <translation>把不同的字形成对并排画进这个 PNG，不同的点标成红色。</translation>
    </message>
    <message>
        <source>Pixels per dot on the sheet, 1 to 64 (default 4).</source>
        <translation>字表上每点的像素数，1 到 64（默认 4）。</translation>
    </message>
    <message>
        <source> of B</source>
        <translation>（B 的）</translation>
    </message>
    <message>
        <source>diff: give two font files, A and B</source>
        <translation>diff：请给出两个字库文件 A 和 B</translation>
    </message>
    <message>
        <source>Tells where characters are: their codes in GB2312, GBK, BIG5, SJIS and UNICODE (each
iconv table&apos;s answer where the tables differ), the zone and position number where the
encoding has one and, with --encoding (and the font&apos;s layout, or --font), the record
number and byte offset. The other way round, --record or --offset tell what a record or
byte of the font holds.</source>
        <translation>给出字符在哪里：它在 GB2312、GBK、BIG5、SJIS 和 UNICODE 中的代码（码表之间不一致时给出
每个 iconv 码表的答案），编码有区位号时给出区位号，有 --encoding（以及字库的排列，或
--font）时给出记录序号和字节偏移。反过来，--record 或 --offset 给出字库的某条记录或某个
字节存放的是什么。</translation>
    </message>
    <message>
        <source>Raw font file: records are checked against its length.</source>
        <translation>点阵字库文件：按它的长度检查记录是否在文件中。</translation>
    </message>
    <message>
        <source>A code of the --encoding, e.g. B0A1.</source>
        <translation>--encoding 中的一个代码，例如 B0A1。</translation>
    </message>
    <message>
        <source>A Unicode code point, e.g. 554A or U+554A.</source>
        <translation>一个 Unicode 码位，例如 554A 或 U+554A。</translation>
    </message>
    <message>
        <source>What record NUMBER of the font holds, from 0.</source>
        <translation>字库第 NUMBER 条记录（从 0 起）存放的是什么。</translation>
    </message>
    <message>
        <source>What the byte at this offset of the font holds: its record, row and dots.</source>
        <translation>字库中这个偏移处的字节存放的是什么：它的记录、行和点。</translation>
    </message>
    <message>
        <source>Bytes of a header before the font&apos;s first record (default 0).</source>
        <translation>字库第一条记录之前的文件头字节数（默认 0）。</translation>
    </message>
    <message>
        <source>Print the answers as JSON.</source>
        <translation>以 JSON 输出答案。</translation>
    </message>
    <message>
        <source>%1 against %2: %3 codes compared, %4 the same, %5 differ (%6 dots), %7 only in %1, %8 only in %2</source>
        <translation>%1 对比 %2：比较了 %3 个代码，%4 个相同，%5 个不同（%6 个点），%7 个只在 %1 中，%8 个只在 %2 中</translation>
    </message>
    <message>
        <source>%1 against %2: %3 records compared, %4 the same, %5 differ (%6 dots), %7 only in %1, %8 only in %2</source>
        <translation>%1 对比 %2：比较了 %3 条记录，%4 条相同，%5 条不同（%6 个点），%7 条只在 %1 中，%8 条只在 %2 中</translation>
    </message>
    <message>
        <source>The first raw font file.</source>
        <translation>第一个点阵字库文件。</translation>
    </message>
    <message>
        <source>The second raw font file.</source>
        <translation>第二个点阵字库文件。</translation>
    </message>
    <message>
        <source>Characters to look up, as they are (UTF-8).</source>
        <translation>要查的字符，直接给出（UTF-8）。</translation>
    </message>
    <message>
        <source>%1 is %2 bytes, too large for a list of characters (at most %3)</source>
        <translation>%1 有 %2 字节，作为字符列表太大了（最多 %3 字节）</translation>
    </message>
    <message>
        <source>%1: %2 text, not UTF-8 (convert it first: iconv -f %2 -t UTF-8)</source>
        <translation>%1：这是 %2 文字，不是 UTF-8（请先转换：iconv -f %2 -t UTF-8）</translation>
    </message>
    <message>
        <source>%1 stores rows, msb first, ink 1: the %2 records are converted</source>
        <translation>%1 按行存放，高位在前，墨色 1：%2 的记录已转换</translation>
    </message>
    <message>
        <source>%1: FONTX2 font &quot;%2&quot;, %3, rows msb ink-1, %4 bytes a glyph from byte %5, as its header says
</source>
        <translation>%1：FONTX2 字库“%2”，%3，rows msb ink-1，每个字形 %4 字节，从第 %5 字节开始，均按其文件头所述
</translation>
    </message>
    <message>
        <source>Its header gives the cell and the codes: build, show, sheet and convert read it as it is, with no layout options%1. To open it:
</source>
        <translation>它的文件头给出格子和代码：build、show、sheet 和 convert 直接按原样读取，无需排列选项%1。打开它：
</translation>
    </message>
    <message>
        <source>, in Shift-JIS order</source>
        <translation>，按 Shift-JIS 顺序</translation>
    </message>
    <message>
        <source>record %1  not in the file</source>
        <translation>记录 %1  不在文件中</translation>
    </message>
    <message>
        <source>FONTX2 takes cells of at most %1 dots each way, not %2x%3</source>
        <translation>FONTX2 的格子每边最多 %1 点，而不是 %2x%3</translation>
    </message>
    <message>
        <source>%1 record(s) with dots have no code to go under in FONTX2; left out</source>
        <translation>%1 条有点的记录在 FONTX2 中没有可存放的代码；已略去</translation>
    </message>
    <message>
        <source>FONTX2, double-byte, %1 glyphs in %2 block(s) of Shift-JIS codes</source>
        <translation>FONTX2，双字节，%1 个字形，分布在 %2 个 Shift-JIS 代码块中</translation>
    </message>
    <message>
        <source>FONTX2, single-byte (ANK), %1 glyphs</source>
        <translation>FONTX2，单字节（ANK），%1 个字形</translation>
    </message>
    <message>
        <source>FONTX2: no record has a Shift-JIS code to go under</source>
        <translation>FONTX2：没有任何记录有可存放的 Shift-JIS 代码</translation>
    </message>
    <message>
        <source>FONTX2 (DOS/V, small displays): single-byte (ANK) by record number, else double-byte under Shift-JIS codes, in code blocks</source>
        <translation>FONTX2（DOS/V、小型显示屏）：按记录序号为单字节（ANK），否则为按 Shift-JIS 代码存放的双字节字库，分代码块</translation>
    </message>
    <message>
        <source>%1 is a broken FONTX2 font: %2</source>
        <translation>%1 是损坏的 FONTX2 字库：%2</translation>
    </message>
    <message>
        <source>the header ends before its count of code blocks</source>
        <translation>文件头在代码块数之前就结束了</translation>
    </message>
    <message>
        <source>it declares no code blocks</source>
        <translation>它没有声明任何代码块</translation>
    </message>
    <message>
        <source>its %1 code blocks need %2 bytes of header; the file holds %3</source>
        <translation>它的 %1 个代码块需要 %2 字节的文件头；文件只有 %3 字节</translation>
    </message>
    <message>
        <source>code block %1 runs backwards, from %2 to %3</source>
        <translation>代码块 %1 是倒序的，从 %2 到 %3</translation>
    </message>
    <message>
        <source>single-byte (ANK), %1, %2 glyphs</source>
        <translation>单字节（ANK），%1，%2 个字形</translation>
    </message>
    <message>
        <source>double-byte, %1, %2 block(s) of Shift-JIS codes (%3), %4 glyphs</source>
        <translation>双字节，%1，%2 个 Shift-JIS 代码块（%3），%4 个字形</translation>
    </message>
    <message>
        <source>the header ends after %1 of its %2 bytes</source>
        <translation>文件头只有 %1 字节，不足应有的 %2 字节</translation>
    </message>
    <message>
        <source>its code flag is %1, neither 0 (single-byte) nor 1 (double-byte)</source>
        <translation>它的代码标志是 %1，既不是 0（单字节）也不是 1（双字节）</translation>
    </message>
    <message>
        <source>its cell is %1x%2 dots</source>
        <translation>它的格子是 %1x%2 点</translation>
    </message>
    <message>
        <source>it declares %1 glyphs of %2 bytes (%3 bytes), but %4 bytes follow its header</source>
        <translation>它声明了 %1 个 %2 字节的字形（%3 字节），但文件头之后只有 %4 字节</translation>
    </message>
    <message>
        <source>%1 is no FONTX2 font: it does not start with &quot;FONTX2&quot;</source>
        <translation>%1 不是 FONTX2 字库：它不以“FONTX2”开头</translation>
    </message>
    <message>
        <source>%1 is a FONTX2 font of %2 records; it is read as its header says, without other layout options</source>
        <translation>%1 是 %2 记录的 FONTX2 字库；按其文件头所述读取，不接受其他排列选项</translation>
    </message>
    <message>
        <source>%1 is a FONTX2 font of Shift-JIS codes: read it with --encoding SJIS, or none</source>
        <translation>%1 是 Shift-JIS 代码的 FONTX2 字库：请用 --encoding SJIS 读取，或不给 --encoding</translation>
    </message>
    <message>
        <source>%1 is a single-byte FONTX2 font: read it by record number (no --encoding)</source>
        <translation>%1 是单字节 FONTX2 字库：请按记录序号读取（不给 --encoding）</translation>
    </message>
    <message>
        <source>%1 is a FONTX2 font, whose header says where its glyphs start: no bytes to skip</source>
        <translation>%1 是 FONTX2 字库，其文件头给出字形从哪里开始：无需跳过字节</translation>
    </message>
    <message>
        <source>Raw font file to read, or a FONTX2 font (its header gives the cell and codes).</source>
        <translation>要读取的点阵字库文件，或 FONTX2 字库（由其文件头给出格子和代码）。</translation>
    </message>
    <message>
        <source>%1 record(s) with dots have no Unicode character to go under in LVGL; left out</source>
        <translation>%1 条有点的记录在 LVGL 中没有可存放的 Unicode 字符；已略去</translation>
    </message>
    <message>
        <source>LVGL font %1, %2 glyphs in %3 character map(s)</source>
        <translation>LVGL 字体 %1，%2 个字形，%3 个字符映射表</translation>
    </message>
    <message>
        <source>LVGL: no record stands for a Unicode character</source>
        <translation>LVGL：没有任何记录代表 Unicode 字符</translation>
    </message>
    <message>
        <source>a C file defining an LVGL 8 or 9 font (lv_font_t), 1 bit a dot, each character&apos;s glyph cropped to its ink, under its code point</source>
        <translation>定义 LVGL 8 或 9 字体（lv_font_t）的 C 文件，每点 1 位，每个字符的字形裁到有墨的范围，以其码位存放</translation>
    </message>
    <message>
        <source>, %1 in none of the sources</source>
        <translation>，%1 个在所有来源中都没有</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 个来自 %2</translation>
    </message>
    <message>
        <source>; %1</source>
        <translation>；%1</translation>
    </message>
    <message>
        <source>patch: --hex &quot;%1&quot; is no glyph line of the form XXXX:&lt;32 or 64 hex digits&gt;</source>
        <translation>patch：--hex“%1”不是 XXXX:&lt;32 或 64 个十六进制数字&gt; 形式的字形行</translation>
    </message>
    <message>
        <source>the --hex line</source>
        <translation>--hex 给出的字形行</translation>
    </message>
    <message>
        <source>%1 has no glyph for %2</source>
        <translation>%1 中没有 %2 的字形</translation>
    </message>
    <message>
        <source>the glyph for %1 from %2 has %3 inked dot(s) outside the %4x%5 cell; --clip cuts them off</source>
        <translation>%2 中 %1 的字形有 %3 个有墨的点落在 %4x%5 的格子之外；--clip 可把它们裁掉</translation>
    </message>
    <message>
        <source>%1 is no manifest (not a JSON object); move it away to patch the font</source>
        <translation>%1 不是清单（不是 JSON 对象）；请先把它移开再修补字库</translation>
    </message>
    <message>
        <source>patch: give one of --from, --hex and --png</source>
        <translation>patch：给出 --from、--hex 和 --png 中的一个</translation>
    </message>
    <message>
        <source>patch: --code needs an --encoding</source>
        <translation>patch：--code 需要 --encoding</translation>
    </message>
    <message>
        <source>patch: name the records to replace with --code or --record</source>
        <translation>patch：请用 --code 或 --record 指明要替换的记录</translation>
    </message>
    <message>
        <source>patch: --png and --hex give one glyph: name one record</source>
        <translation>patch：--png 和 --hex 只给出一个字形：请只指明一条记录</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>另有 %1 条</translation>
    </message>
    <message>
        <source>%1: %2 record(s) of %3 bytes replaced from %4 (%5)</source>
        <translation>%1：用 %4 替换了 %2 条 %3 字节的记录（%5）</translation>
    </message>
    <message>
        <source>, its manifest %1 written again</source>
        <translation>，并重写了它的清单 %1</translation>
    </message>
    <message>
        <source>%1: %2 inked dot(s) clipped at the edge of the %3x%4 cell</source>
        <translation>%1：在 %3x%4 格子的边缘裁掉了 %2 个有墨的点</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a code of up to four hex digits</source>
        <translation>%1：“%2”不是至多四位十六进制数字的代码</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a record number</source>
        <translation>%1：“%2”不是记录号</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, too many for a PNG of one glyph</source>
        <translation>%1 有 %2 字节，作为单个字形的 PNG 太大了</translation>
    </message>
    <message>
        <source>%1 is no PNG picture</source>
        <translation>%1 不是 PNG 图片</translation>
    </message>
    <message>
        <source>%1 is %2 x %3 pixels; the cell is %4 x %5</source>
        <translation>%1 是 %2 x %3 像素；格子是 %4 x %5</translation>
    </message>
    <message>
        <source>%1: the pixel at x %2, y %3 is %4, neither black (inked) nor white (blank)</source>
        <translation>%1：x %2、y %3 处的像素是 %4，既不是黑色（有墨）也不是白色（空白）</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: a raw font&apos;s layout after the colon starts with its cell, 1x1 to 256x256, such as %2:16x16</source>
        <translation>“%1”：冒号后的点阵字库排列要以格子大小开头，1x1 到 256x256，例如 %2:16x16</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: &quot;%2&quot; is no scan, bit order (msb, lsb), ink (ink-1, ink-0) or encoding</source>
        <translation>“%1”：“%2”不是扫描方式、位序（msb、lsb）、墨色（ink-1、ink-0）或编码</translation>
    </message>
    <message>
        <source>Renders every code of an encoding into a raw font file: each record holds the glyph
of its code&apos;s character, in monochrome, on the font&apos;s baseline, clipped to the cell;
a narrower glyph of a raw font or a .hex sits at the left of the cell. Codes without a
character, and characters no font has, stay blank.</source>
        <translation>把一种编码的每个代码渲染进点阵字库文件：每条记录存放其代码所对应字符的字形，单色，
放在字体的基线上，超出格子的部分裁掉；点阵字库或 .hex 中较窄的字形靠格子左边放。
没有字符的代码，以及所有字体都没有的字符，保持空白。</translation>
    </message>
    <message>
        <source>Font to render: TrueType, OpenType, a collection, BDF, PCF, PCF.gz, FONTX2 (by code), a .hex, or a raw font file with its layout after a colon (hzk16.bin:16x16, ascii.bin:8x16,record, oled.bin:16x16,column-bands,lsb,GB2312; its order defaults to --encoding). Give it more than once: each character comes from the first font that has it.</source>
        <translation>要渲染的字体：TrueType、OpenType、字体集、BDF、PCF、PCF.gz、FONTX2（按代码）、.hex，或在冒号后写明排列的点阵字库文件（hzk16.bin:16x16、ascii.bin:8x16,record、oled.bin:16x16,column-bands,lsb,GB2312；其顺序默认同 --encoding）。可以给出多次：每个字符取自第一个有它的字体。</translation>
    </message>
    <message>
        <source>Replaces records of a raw font file, named by code or record number, with glyphs
from another font (each record gets its character&apos;s glyph), a .hex line, or a PNG drawn
at the cell&apos;s size (black inked, white blank). Every other byte of the file stays as it
was. The font is replaced in place, or written to --output; a manifest beside it
(FONT.json) is written again with it. --encoding defaults to record.</source>
        <translation>用另一个字体（每条记录取其字符的字形）、一行 .hex 或一张按格子大小画的 PNG（黑色有墨，
白色空白）替换点阵字库文件中按代码或记录号指明的记录。文件的其他字节一律保持原样。
字库就地替换，或写到 --output；旁边的清单（FONT.json）随之重写。--encoding 默认为 record。</translation>
    </message>
    <message>
        <source>Replace the record of a code, e.g. B0A1 (needs --encoding); a list may be comma-separated.</source>
        <translation>替换某个代码的记录，例如 B0A1（需要 --encoding）；可用逗号分隔列出多个。</translation>
    </message>
    <message>
        <source>Replace a record by its number, from 0.</source>
        <translation>按记录号替换一条记录，从 0 起。</translation>
    </message>
    <message>
        <source>Glyphs from a font as build&apos;s --font takes it: TrueType, OpenType, BDF, PCF, FONTX2, a .hex, or a raw font with its layout after a colon (other.bin:24x24,GB2312).</source>
        <translation>字形取自一个字体，写法同 build 的 --font：TrueType、OpenType、BDF、PCF、FONTX2、.hex，或在冒号后写明排列的点阵字库（other.bin:24x24,GB2312）。</translation>
    </message>
    <message>
        <source>Face of a font collection (.ttc) given to --from, from 0.</source>
        <translation>--from 所给字体集（.ttc）中的字面，从 0 起。</translation>
    </message>
    <message>
        <source>One glyph as a .hex line, 554A:&lt;32 or 64 hex digits&gt;; without --code or --record it replaces the record of its own character.</source>
        <translation>一行 .hex 给出的一个字形，554A:&lt;32 或 64 个十六进制数字&gt;；不给 --code 或 --record 时替换它自己字符的记录。</translation>
    </message>
    <message>
        <source>One glyph drawn as a PNG of the cell&apos;s size: black pixels inked, white blank, any other colour refused.</source>
        <translation>按格子大小画成 PNG 的一个字形：黑色像素有墨，白色空白，其他颜色一律拒绝。</translation>
    </message>
    <message>
        <source>Cut a glyph larger than the cell to it, saying how many dots it lost, rather than refuse it.</source>
        <translation>把比格子大的字形裁到格子大小并说明裁掉了多少点，而不是拒绝它。</translation>
    </message>
    <message>
        <source>Bytes of a header before the font&apos;s first record, kept as they are (default 0).</source>
        <translation>字库第一条记录之前的文件头字节数，原样保留（默认 0）。</translation>
    </message>
    <message>
        <source>Write the patched font here (not one of the inputs) and leave FONT as it is.</source>
        <translation>把修补后的字库写到这里（不能是输入之一），FONT 保持原样。</translation>
    </message>
    <message>
        <source>The raw font file to patch.</source>
        <translation>要修补的点阵字库文件。</translation>
    </message>
    <message>
        <source>patch: give one font file to patch</source>
        <translation>patch：请给出一个要修补的字库文件</translation>
    </message>
    <message>
        <source>Usage: quorvane-font COMMAND [options]
Builds, shows, draws, converts and patches raw dot-matrix font files (headerless
runs of equal glyph records).

Commands:
</source>
        <translation>用法：quorvane-font 命令 [选项]
生成、显示、绘制、转换和修补点阵字库文件（无文件头、由等长字形记录依次排成的文件）。

命令：
</translation>
    </message>
    <message>
        <source>From %1 on, far fewer characters are recognised than before it: a zone of the table may be left out just before %1 (every later code then opens a wrong record), or another font may start there. Compare glyphs on both sides of %1 before trusting guess #1.
</source>
        <translation>从 %1 起认出的字符远少于它之前：表中可能恰在 %1 之前略去了一个区（之后的每个代码都会打开错误的记录），也可能从那里起是另一个字库。相信第 1 个猜测之前，请对照 %1 两侧的字形。
</translation>
    </message>
    <message>
        <source>Guess #1&apos;s header and trailer add up to whole records: the file may as well be whole records from its first byte, every glyph a line or two higher or lower. Compare both before trusting it.
</source>
        <translation>第 1 个猜测的文件头和文件尾合起来正好是整条记录：文件同样可能从第一个字节起就全是整条记录，每个字形高出或低下一两行。相信它之前，请对照两种读法。
</translation>
    </message>
    <message>
        <source>Bytes %1-%2: %3, %4, %5 records, %6 sure
</source>
        <translation>字节 %1-%2：%3，%4，%5 条记录，把握 %6
</translation>
    </message>
    <message>
        <source>  in 定位 mode the record to type is %1
</source>
        <translation>  在定位模式下要输入的记录号是%1
</translation>
    </message>
    <message numerus="yes">
        <source>The file holds %n fonts back to back, each to be opened on its own:
</source>
        <translation>
            <numerusform>文件中前后相接地装着 %n 个字库，要各自分别打开：
</numerusform>
        </translation>
    </message>
    <message>
        <source>LVGL binary: the glyph of %1 (%2x%3 dots at %4,%5) does not fit LVGL&apos;s glyph descriptions (boxes of at most %6 dots each way, at most %7 dots from the baseline and the cell&apos;s left edge); use --format lvgl and LV_FONT_FMT_TXT_LARGE</source>
        <translation>LVGL 二进制：%1 的字形（%2x%3 点，位于 %4,%5）超出 LVGL 字形描述所能容纳的范围（每边至多 %6 点，离基线和字格左边至多 %7 点）；请用 --format lvgl 并开启 LV_FONT_FMT_TXT_LARGE</translation>
    </message>
    <message>
        <source>LVGL binary: the glyphs take %1 bytes, more than the %2 LVGL&apos;s glyph descriptions reach; use --format lvgl and LV_FONT_FMT_TXT_LARGE, or a subset</source>
        <translation>LVGL 二进制：字形共占 %1 字节，超过 LVGL 字形描述所能索引的 %2 字节；请用 --format lvgl 并开启 LV_FONT_FMT_TXT_LARGE，或只取一个子集</translation>
    </message>
    <message>
        <source>LVGL binary font, %1 glyphs in %2 character map(s)</source>
        <translation>LVGL 二进制字体，%1 个字形，%2 个字符映射表</translation>
    </message>
    <message>
        <source>LVGL binary fonts take cells of at most %1 dots wide, not %2x%3</source>
        <translation>LVGL 二进制字体的字格宽至多 %1 点，而不是 %2x%3</translation>
    </message>
    <message>
        <source>--format %1 reads the records of %2 as they are, %3: convert the file to %4 first (without --format), then make the C file from that</source>
        <translation>--format %1 按原样读取 %2 的记录（%3）：请先把该文件转换为 %4（不加 --format），再由转换结果生成 C 文件</translation>
    </message>
    <message>
        <source>--format %1 reads records from a raw font, and %2 is a FONTX2 font: convert it to a raw font first (without --format)</source>
        <translation>--format %1 从点阵字库文件读取记录，而 %2 是 FONTX2 字库：请先把它转换为点阵字库文件（不加 --format）</translation>
    </message>
    <message>
        <source>LVGL font %1 reading %2, %3 glyphs in %4 run(s) of code points</source>
        <translation>LVGL 字体 %1，读取 %2，%3 个字形，分为 %4 段连续码位</translation>
    </message>
    <message>
        <source>lvgl-external: record %1 of %2 starts past 4 GiB, further than the read function&apos;s 32-bit offsets reach</source>
        <translation>lvgl-external：%2 的第 %1 条记录起始于 4 GiB 之后，超出读取函数 32 位偏移量所能达到的范围</translation>
    </message>
    <message>
        <source>a C file defining an LVGL 8 or 9 font (lv_font_t) that holds no glyph but reads each from the raw font file on the device, through a function the firmware defines (NAME_read); convert&apos;s input is that file, build writes it beside the C file (.bin)</source>
        <translation>定义 LVGL 8 或 9 字体（lv_font_t）的 C 文件，本身不含字形，而是通过固件定义的函数（NAME_read）从设备上的点阵字库文件逐个读取；convert 的输入文件即是该文件，build 则把它写在 C 文件旁边（.bin）</translation>
    </message>
    <message>
        <source>LVGL&apos;s binary font file, loaded at run time by lv_binfont_create (LVGL 9) or lv_font_load (LVGL 8), 1 bit a dot, each character&apos;s glyph cropped to its ink</source>
        <translation>LVGL 的二进制字体文件，运行时由 lv_binfont_create（LVGL 9）或 lv_font_load（LVGL 8）载入，每点 1 位，每个字符的字形裁到有墨的范围</translation>
    </message>
    <message>
        <source>LVGL: the characters take %1 character maps, more than the %2 LVGL counts; leave some out</source>
        <translation>LVGL：这些字符需要 %1 个字符映射表，超过 LVGL 能计数的 %2 个；请去掉一些字符</translation>
    </message>
    <message>
        <source>with no Unicode table</source>
        <translation>没有 Unicode 表</translation>
    </message>
    <message>
        <source>with a Unicode table that maps %1 of them, to byte %2</source>
        <translation>带有 Unicode 表，为其中 %1 个字形指明字符，直到第 %2 字节</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) follow the font&apos;s end: too few to hold a font&apos;s records.
</source>
        <translation>
            <numerusform>字库末尾之后还有 %n 字节：太少，容纳不下一个字库的记录。
</numerusform>
        </translation>
    </message>
    <message>
        <source>After the font&apos;s end, read as a font of its own (compared with %1):
</source>
        <translation>字库末尾之后的字节，作为另一个字库单独识别（与 %1 比较）：
</translation>
    </message>
    <message>
        <source>no reference font</source>
        <translation>无参照字体</translation>
    </message>
    <message>
        <source>Bytes %1-%2 follow the font&apos;s end: no confident guess of what they are. To cut them off and probe them on their own:
</source>
        <translation>字库末尾之后还有第 %1-%2 字节：无法可靠推测它们是什么。把它们截取出来单独识别：
</translation>
    </message>
    <message>
        <source>%1: PSF %2 console font, %3 glyphs of %4x%5, rows msb ink-1, %6 bytes a glyph from byte %7, %8, as its header says
</source>
        <translation>%1：PSF %2 控制台字库，%3 个 %4x%5 的字形，按行、高位在前、墨色为 1，从第 %7 字节起每个字形 %6 字节，%8，据其文件头所述
</translation>
    </message>
    <message>
        <source>Its glyphs are in the font&apos;s own order, not an encoding&apos;s: its Unicode table says which character each draws. To take them out as a raw font in that order, then open it:
</source>
        <translation>其字形按字库自身的顺序排列，而非某种编码的顺序：由其 Unicode 表说明每个字形画的是哪个字符。按此顺序把字形取出为点阵字库，然后打开它：
</translation>
    </message>
    <message>
        <source>Its glyphs are in the font&apos;s own order, not an encoding&apos;s, and no table says which character each draws. To take them out as a raw font in that order, then open it:
</source>
        <translation>其字形按字库自身的顺序排列，而非某种编码的顺序，也没有表说明每个字形画的是哪个字符。按此顺序把字形取出为点阵字库，然后打开它：
</translation>
    </message>
    <message>
        <source>%1 is a broken PSF %2 font: %3</source>
        <translation>%1 是损坏的 PSF %2 字库：%3</translation>
    </message>
    <message>
        <source>its cell of %1x%2 dots is larger than the toolkit reads (%3x%3 at most)</source>
        <translation>其 %1x%2 点的格子超出本工具能读取的大小（最大 %3x%3）</translation>
    </message>
    <message>
        <source>it declares %1 bytes a glyph, but a %2x%3 cell takes %4</source>
        <translation>它声明每个字形 %1 字节，但 %2x%3 的格子需要 %4 字节</translation>
    </message>
    <message>
        <source>the file ends inside its %1-byte header</source>
        <translation>文件在其 %1 字节的文件头之内就结束了</translation>
    </message>
    <message>
        <source>its version is %1; only 0 is known</source>
        <translation>其版本为 %1；只认得版本 0</translation>
    </message>
    <message>
        <source>its header says it is %1 bytes long; it takes %2 at least, and the file holds %3</source>
        <translation>其文件头声明自身长 %1 字节；文件头至少需要 %2 字节，而文件只有 %3 字节</translation>
    </message>
    <message>
        <source>it declares no glyph</source>
        <translation>它没有声明任何字形</translation>
    </message>
    <message>
        <source>the file ends early</source>
        <translation>文件提前结束</translation>
    </message>
    <message>
        <source>its Unicode table runs past the end of the file: the entry of glyph %1 of %2 has no end</source>
        <translation>其 Unicode 表超出了文件末尾：%2 个字形中第 %1 个的条目没有结束标记</translation>
    </message>
    <message>
        <source>Guess what a raw font file is, from its content: cell size and record size, scan, bit order and ink, code order, first and last code and record count, header and trailer, records past the code table&apos;s end and zones it leaves out; ranked with a confidence, and the viewer&apos;s command line that opens it (after the convert command when its layout is not the viewer&apos;s). Records are compared with the same characters drawn from a font on this machine. The file is only read, by sampling. A FONTX2 font is not guessed at: what its header says is reported, with the commands that open it; so is a PSF console font, and any font after it is probed on its own.</source>
        <translation>根据内容推测点阵字库文件是什么：格子大小和记录大小、扫描方式、位序和墨色、代码顺序、首末代码和记录数、文件头和文件尾、超出码表末尾的记录以及略去的区段；按置信度排序，并给出打开它的查看器命令行（排列不是查看器的排列时，先给出转换命令）。各记录与本机某个字体画出的相同字符相比较。文件只被读取，且只抽样读取。FONTX2 字库不做推测：报告其文件头所述的内容，以及打开它的命令；PSF 控制台字库也是如此，其后的字库则单独识别。</translation>
    </message>
</context>
</TS>
