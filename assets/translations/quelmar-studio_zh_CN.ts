<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>BytesInput</name>
    <message>
        <source>Open...</source>
        <translation>打开...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Paste a C array of glyphs or pictures, or open a C file or a .bin</source>
        <translation>粘贴字形或图片的 C 数组，或打开 C 文件或 .bin 文件</translation>
    </message>
    <message>
        <source>Open bytes</source>
        <translation>打开字节</translation>
    </message>
    <message>
        <source>C files and bytes (*.c *.h *.bin);;All files (*)</source>
        <translation>C 文件和字节 (*.c *.h *.bin);;所有文件 (*)</translation>
    </message>
    <message>
        <source>%1: cannot read: %2</source>
        <translation>%1：无法读取：%2</translation>
    </message>
    <message>
        <source>Save the bytes</source>
        <translation>保存字节</translation>
    </message>
    <message>
        <source>C files (*.c *.h);;All files (*)</source>
        <translation>C 文件 (*.c *.h);;所有文件 (*)</translation>
    </message>
    <message>
        <source>%1: cannot write: %2</source>
        <translation type="vanished">%1：无法写入：%2</translation>
    </message>
    <message>
        <source>%1 (not saved)</source>
        <translation>%1（未保存）</translation>
    </message>
    <message>
        <source>%1 (changed, not saved)</source>
        <translation>%1（已修改，未保存）</translation>
    </message>
</context>
<context>
    <name>BytesPage</name>
    <message>
        <source>Glyphs</source>
        <translation>字形</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Read the bytes as</source>
        <translation>将字节读作</translation>
    </message>
    <message>
        <source>Rank the layouts</source>
        <translation>排列可能的布局</translation>
    </message>
    <message>
        <source>The likeliest scans, bit orders and inversions of the bytes, and their sizes where none is given, as --guess-layout finds them</source>
        <translation>按 --guess-layout 的判断，列出这些字节最可能的扫描方式、位序和反色，未给出尺寸时也列出尺寸</translation>
    </message>
</context>
<context>
    <name>GlyphBytesPage</name>
    <message>
        <source>Take to the Glyphs page</source>
        <translation>用到“字形”页</translation>
    </message>
    <message>
        <source>%1x%2, %3 bytes</source>
        <translation>%1x%2，%3 字节</translation>
    </message>
    <message>
        <source>#%1 %2 from byte %3</source>
        <translation>#%1 %2，自第 %3 字节起</translation>
    </message>
</context>
<context>
    <name>GlyphEditor</name>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Use the font&apos;s glyph</source>
        <translation>用字体的字形</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>, the font&apos;s</source>
        <translation>，字体的</translation>
    </message>
    <message>
        <source>Glyph %1</source>
        <translation>字形 %1</translation>
    </message>
</context>
<context>
    <name>GlyphsPage</name>
    <message>
        <source>Choose font...</source>
        <translation>选择字体...</translation>
    </message>
    <message>
        <source>Choose a font</source>
        <translation>选择字体</translation>
    </message>
    <message>
        <source>Fonts (*.bdf *.pcf *.pcf.gz *.ttf *.otf *.ttc *.otc);;All files (*)</source>
        <translation>字体 (*.bdf *.pcf *.pcf.gz *.ttf *.otf *.ttc *.otc);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Open strings</source>
        <translation type="vanished">打开字符串文件</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation type="vanished">文本文件 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>The glyph is not saved: the settings are wrong: %1</source>
        <translation>字形没有保存：设置有误：%1</translation>
    </message>
    <message>
        <source>Save the glyphs drawn by hand</source>
        <translation>保存手绘的字形</translation>
    </message>
    <message>
        <source>Patch files (*.txt);;All files (*)</source>
        <translation>修补文件 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>%1: cannot write: %2</source>
        <translation type="vanished">%1：无法写入：%2</translation>
    </message>
</context>
<context>
    <name>LiveRunner</name>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
</context>
<context>
    <name>OptionForm</name>
    <message>
        <source>(default)</source>
        <translation>（默认）</translation>
    </message>
</context>
<context>
    <name>PictureBytesPage</name>
    <message>
        <source>Take to the Pictures page</source>
        <translation>用到“图片”页</translation>
    </message>
</context>
<context>
    <name>PicturesPage</name>
    <message>
        <source>Add pictures...</source>
        <translation>添加图片...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Add a picture</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.pbm *.pgm *.ppm *.xbm);;All files (*)</source>
        <translation>图片 (*.png *.jpg *.jpeg *.bmp *.gif *.pbm *.pgm *.ppm *.xbm);;所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>ProgramPage</name>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Previous frame</source>
        <translation>上一帧</translation>
    </message>
    <message>
        <source>Next frame</source>
        <translation>下一帧</translation>
    </message>
    <message>
        <source>Not the current settings&apos; result yet</source>
        <translation>尚未显示当前设置的结果</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>保存...</translation>
    </message>
    <message>
        <source>C file</source>
        <translation>C 文件</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>头文件</translation>
    </message>
    <message>
        <source>Copy command</source>
        <translation>复制命令</translation>
    </message>
    <message>
        <source>%1: cannot write: %2</source>
        <translation type="vanished">%1：无法写入：%2</translation>
    </message>
    <message>
        <source>%1: cannot read: %2</source>
        <translation>%1：无法读取：%2</translation>
    </message>
    <message>
        <source>%1:%2: the page has no field for &apos;%3&apos;</source>
        <translation>%1:%2：本页没有“%3”这一项</translation>
    </message>
</context>
<context>
    <name>ReadBackPage</name>
    <message>
        <source>Sets %1 and --size, where given, as they are here</source>
        <translation>按本页的值设置 %1，以及已给出的 --size</translation>
    </message>
</context>
<context>
    <name>StringsInput</name>
    <message>
        <source>strings.txt (not saved)</source>
        <translation>strings.txt（未保存）</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>打开...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>%1: cannot read: %2</source>
        <translation>%1：无法读取：%2</translation>
    </message>
    <message>
        <source>Save the strings</source>
        <translation>保存字符串</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>文本文件 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>%1: cannot write: %2</source>
        <translation type="vanished">%1：无法写入：%2</translation>
    </message>
</context>
<context>
    <name>StringsPage</name>
    <message>
        <source>Open strings</source>
        <translation>打开字符串文件</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>文本文件 (*.txt);;所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>StudioServices</name>
    <message>
        <source>%1: cannot write: %2</source>
        <translation>%1：无法写入：%2</translation>
    </message>
</context>
<context>
    <name>StudioWindow</name>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Glyphs</source>
        <translation>字形</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Open settings...</source>
        <translation>打开设置(&amp;O)...</translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation>打开设置</translation>
    </message>
    <message>
        <source>Settings (*.conf);;All files (*)</source>
        <translation>设置文件 (*.conf);;所有文件 (*)</translation>
    </message>
    <message>
        <source>&amp;Save settings as...</source>
        <translation>设置另存为(&amp;S)...</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>保存设置</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>%1: cannot read: %2</source>
        <translation>%1：无法读取：%2</translation>
    </message>
    <message>
        <source>%1: not a settings file of quelmar-table, quelmar-font or quelmar-image: its first line names none of them</source>
        <translation>%1：不是 quelmar-table、quelmar-font 或 quelmar-image 的设置文件：第一行没有写明其中任何一个程序</translation>
    </message>
</context>
<context>
    <name>TextPage</name>
    <message>
        <source>Open strings</source>
        <translation type="vanished">打开字符串文件</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation type="vanished">文本文件 (*.txt);;所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>page_runs</name>
    <message>
        <source>%1 0x%2 %3x%4, %5 bytes</source>
        <translation>%1 0x%2 %3x%4，%5 字节</translation>
    </message>
    <message>
        <source>%1 %2x%3, frame %4, %5 ms</source>
        <translation>%1 %2x%3，第 %4 帧，%5 毫秒</translation>
    </message>
</context>
<context>
    <name>program_pages</name>
    <message>
        <source>C file</source>
        <translation>C 文件</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>取模方式</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>字码表</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Cells</source>
        <translation>字模大小</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>输出形式</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>限制</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>输出文件</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Geometry</source>
        <translation>尺寸与方向</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>透明遮罩</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
</context>
</TS>
