<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>DeckText</name>
    <message>
        <source>%1; save the file as UTF-8 (or: iconv -f %2%3 -t UTF-8 OLD &gt; NEW)</source>
        <translation>%1；請以 UTF-8 存檔（或 iconv -f %2%3 -t UTF-8 舊檔 &gt; 新檔）</translation>
    </message>
    <message>
        <source>UTF-16 text with a broken character; save the file as UTF-8</source>
        <translation>UTF-16 文字中有不完整的字元；請以 UTF-8 存檔</translation>
    </message>
    <message>
        <source>it looks like UTF-16%1 text without a byte order mark</source>
        <translation>看來是沒有位元組順序記號的 UTF-16%1 文字</translation>
    </message>
    <message>
        <source>not UTF-8 text: it looks like Big5</source>
        <translation>不是 UTF-8 文字，看來是 Big5 編碼</translation>
    </message>
    <message>
        <source>not UTF-8 text: it looks like GB18030 (GBK, GB2312)</source>
        <translation>不是 UTF-8 文字，看來是 GB18030（GBK、GB2312）編碼</translation>
    </message>
    <message>
        <source>not UTF-8 text: it looks like Big5 or GB18030</source>
        <translation>不是 UTF-8 文字，看來是 Big5 或 GB18030 編碼</translation>
    </message>
    <message>
        <source>not UTF-8 text (byte %1 of the line is %2); save the file as UTF-8</source>
        <translation>不是 UTF-8 文字（本行第 %1 個位元組是 %2）；請以 UTF-8 存檔</translation>
    </message>
    <message>
        <source>character %1 is the control character %2</source>
        <translation>第 %1 字是控制字元 %2</translation>
    </message>
    <message>
        <source>character %1 is the invisible format character %2</source>
        <translation>第 %1 字是看不見的格式字元 %2</translation>
    </message>
    <message>
        <source>character %1 is the line separator %2</source>
        <translation>第 %1 字是分行字元 %2</translation>
    </message>
    <message>
        <source>character %1 is a lone surrogate half %2</source>
        <translation>第 %1 字是落單的代理碼 %2</translation>
    </message>
    <message>
        <source>character %1, %2, is not an assigned Unicode character</source>
        <translation>第 %1 字 %2 不是已定義的 Unicode 字元</translation>
    </message>
    <message>
        <source> … (%1 lines)</source>
        <translation> …（共 %1 行）</translation>
    </message>
    <message>
        <source>line too long (%1 bytes, at most %2)</source>
        <translation>這一行太長（%1 位元組，最多 %2）</translation>
    </message>
    <message>
        <source>this line is a column header (%1), not a letter's line: delete it</source>
        <translation>這一行是欄位標題（%1），不是字母的行：請刪掉</translation>
    </message>
    <message>
        <source>unknown key %1: a key is one letter, a–w or y</source>
        <translation>%1 不是字母鍵：鍵是 a–w 或 y 其中一個字母</translation>
    </message>
    <message>
        <source>unknown key %1: put a blank between the letter %2 and its shapes</source>
        <translation>%1 不是字母鍵：字母 %2 與字形之間要有空白</translation>
    </message>
    <message>
        <source>letter %1 has no shape: %2 only separates shapes; write the shapes themselves</source>
        <translation>字母 %1 沒有字形：%2 只用來分開字形；請寫出字形本身</translation>
    </message>
    <message>
        <source>letter %1 has no shape</source>
        <translation>字母 %1 沒有字形</translation>
    </message>
    <message>
        <source>%1 is punctuation, not a shape: delete it, or keep only blanks or commas between shapes</source>
        <translation>%1 是標點，不是字形：請刪掉；字形之間只用空白或逗號分開</translation>
    </message>
    <message>
        <source>%1 describes a character's parts (%2): type the character itself, or give a picture file of it</source>
        <translation>%1 是描述字的組成（%2）：請打出那個字本身，或給一個它的圖片檔</translation>
    </message>
    <message>
        <source>%1 lines start with a number (%2): delete the numbers, so that each line starts with its letter</source>
        <translation>有 %1 行以數字開頭（%2）：請刪掉數字，讓每一行以它的字母開頭</translation>
    </message>
    <message>
        <source>the file is empty: write one line per letter key: the letter, a blank, its shapes, as in a 春</source>
        <translation>檔案是空的：每個字母鍵寫一行：字母、空白、字形，例如 a 春</translation>
    </message>
    <message>
        <source>shape %1 starts with the combining mark %2, which has no character to sit on</source>
        <translation>字形 %1 以組合符號 %2 開頭，它前面沒有字</translation>
    </message>
    <message>
        <source>dropped the invisible %1 at the end of line(s) %2</source>
        <translation>已去掉第 %2 行行尾看不見的 %1</translation>
    </message>
    <message>
        <source>read the quote marks on line(s) %1 as separators; they are not drawn</source>
        <translation>第 %1 行的引號當作分隔，不畫出來</translation>
    </message>
    <message>
        <source>letter %1 is on lines %2: a letter has one line; put all its shapes on it, as in %3</source>
        <translation>字母 %1 出現在第 %2 行：一個字母只有一行，請把它的字形都寫在同一行，例如 %3</translation>
    </message>
    <message>
        <source>%1 letters are on more than one line: give each letter one line with all its shapes, as in %2</source>
        <translation>有 %1 個字母出現在不只一行：每個字母一行，寫上它全部的字形，例如 %2</translation>
    </message>
    <message>
        <source>shape %1 is on letter %2 (line %3) and letter %4 (line %5): each shape belongs to one key</source>
        <translation>字形 %1 在字母 %2（第 %3 行）和字母 %4（第 %5 行）都有：每個字形只屬於一個鍵</translation>
    </message>
    <message>
        <source>skipped the lines of x and z (line(s) %1): the drill never shows these letters</source>
        <translation>略過字母 x、z 的行（第 %1 行）：練習時不會出現這兩個字母</translation>
    </message>
    <message>
        <source>end of file, but no line for the letter(s) %1</source>
        <translation>檔案結束，卻沒有字母 %1 的行</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>找不到檔案</translation>
    </message>
    <message>
        <source>a folder, not a text file</source>
        <translation>這是資料夾，不是文字檔</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>不是一般檔案</translation>
    </message>
    <message>
        <source>file too large (more than %1 bytes); a shape file is a few dozen lines</source>
        <translation>檔案太大（超過 %1 位元組）；字形檔只有幾十行</translation>
    </message>
    <message>
        <source>cannot read it: %1</source>
        <translation>無法讀取：%1</translation>
    </message>
    <message>
        <source>; put blanks between separate shapes</source>
        <translation>；若是分開的字形，請以空白分開</translation>
    </message>
    <message>
        <source>the font %1 has no %2</source>
        <translation>字型 %1 沒有 %2</translation>
    </message>
    <message>
        <source>no installed font can draw %1</source>
        <translation>沒有已安裝的字型能畫 %1</translation>
    </message>
    <message>
        <source>%1 draws nothing visible</source>
        <translation>%1 畫出來是空白的</translation>
    </message>
    <message>
        <source>no picture file %1</source>
        <translation>沒有圖片檔 %1</translation>
    </message>
    <message>
        <source>the picture %1 is %2 × %3 pixels, more than %4 on a side</source>
        <translation>圖片 %1 有 %2 × %3 像素，一邊超過 %4</translation>
    </message>
    <message>
        <source>cannot read the picture %1: %2</source>
        <translation>無法讀取圖片 %1：%2</translation>
    </message>
    <message>
        <source>%1 (line %2)</source>
        <translation>%1（第 %2 行）</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>不是資料夾</translation>
    </message>
    <message>
        <source>this is the installed deck: the next package upgrade puts the sample deck back</source>
        <translation>這是隨程式安裝的圖片：下次套件升級會換回範例圖片</translation>
    </message>
    <message>
        <source>an upgrade puts the installed deck back: copy the program (cp -r %1 ~/wq-drill) and use ~/wq-drill/pic</source>
        <translation>升級時會換回隨程式安裝的圖片：請複製程式（cp -r %1 ~/wq-drill），改用 ~/wq-drill/pic</translation>
    </message>
    <message>
        <source>this is the program's folder, not its picture folder: did you mean %1?</source>
        <translation>這是程式所在的資料夾，不是圖片資料夾；是不是要寫入 %1？</translation>
    </message>
    <message>
        <source>to drill with this deck, start: %1</source>
        <translation>用這些圖片練習，請執行：%1</translation>
    </message>
    <message>
        <source>to play it: cp -r %1 ~/wq-drill; make the deck in ~/wq-drill/pic; run ~/wq-drill/wq-drill</source>
        <translation>要練習：cp -r %1 ~/wq-drill；把圖片做進 ~/wq-drill/pic；執行 ~/wq-drill/wq-drill</translation>
    </message>
    <message>
        <source>to play it: make the deck in %1, the pic folder beside %2</source>
        <translation>要練習：把圖片做進 %1，也就是 %2 旁邊的 pic 資料夾</translation>
    </message>
    <message>
        <source>cannot put %1 in place: %2; the folder is unchanged</source>
        <translation>無法放入 %1：%2；資料夾沒有改變</translation>
    </message>
    <message>
        <source>its parent folder %1 does not exist</source>
        <translation>上一層資料夾 %1 不存在</translation>
    </message>
    <message>
        <source>cannot create the folder in its parent folder %1: %2</source>
        <translation>無法在上一層資料夾 %1 裡建立資料夾：%2</translation>
    </message>
    <message>
        <source>cannot write in it: %1</source>
        <translation>無法寫入：%1</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>the sample picture %1 is missing, so there is no %2; the drill shows a word in its place</source>
        <translation>範例圖片 %1 不存在，所以沒有 %2；練習時以文字代替</translation>
    </message>
    <message>
        <source>cannot copy %1 from the sample picture %2: %3</source>
        <translation>無法從範例圖片 %2 複製 %1：%3</translation>
    </message>
    <message>
        <source>cannot create it: %1</source>
        <translation>無法建立：%1</translation>
    </message>
    <message>
        <source>%1 more problems not shown</source>
        <translation>另有 %1 個問題未列出</translation>
    </message>
    <message>
        <source>nothing written</source>
        <translation>沒有寫入任何圖片</translation>
    </message>
    <message>
        <source>no Kai face is installed (%1)</source>
        <translation>沒有安裝楷書字型（%1）</translation>
    </message>
    <message>
        <source>letter(s) %1 drawn in %2</source>
        <translation>字母 %1 以 %2 畫出</translation>
    </message>
    <message>
        <source>no one face has every character of letter(s) %1: each is drawn from a face that has it</source>
        <translation>沒有一個字型能畫出字母 %1 的全部字：每個字以能畫它的字型畫出</translation>
    </message>
    <message>
        <source>%1 needs a value (--help)</source>
        <translation>%1 後面要有值（--help）</translation>
    </message>
    <message>
        <source>unknown option %1 (--help)</source>
        <translation>不明的選項 %1（--help）</translation>
    </message>
    <message>
        <source>needs two arguments, SHAPE_FILE FOLDER (--help)</source>
        <translation>需要字形檔和資料夾兩個參數（--help）</translation>
    </message>
    <message>
        <source>with --preview, needs one argument, SHAPE_FILE (--help)</source>
        <translation>用 --preview 時只需要字形檔一個參數（--help）</translation>
    </message>
    <message>
        <source>the preview is a PNG picture: give a name ending in .png</source>
        <translation>預覽是 PNG 圖片：請給以 .png 結尾的檔名</translation>
    </message>
    <message>
        <source>--font %1: not a font file that can be read</source>
        <translation>--font %1：不是可讀取的字型檔</translation>
    </message>
    <message>
        <source>a folder, not a file</source>
        <translation>這是資料夾，不是檔案</translation>
    </message>
    <message>
        <source>Usage: wq-drill-deck [--force] [--font FACE] SHAPE_FILE FOLDER
       wq-drill-deck [--font FACE] --preview FILE.png SHAPE_FILE
Draws the 24 letter pictures a.bmp ... w.bmp, y.bmp into FOLDER (a copy of the
program folder's pic, say) and copies correct.bmp and incorrect.bmp from the
installed deck unless FOLDER has its own.
SHAPE_FILE: UTF-8 text (or UTF-16 with a byte order mark), one line per letter:
the letter, a blank, its shapes separated by blanks or commas, as in: a 春 夏
Lines starting with # are notes; x and z are skipped. A word ending in .png
or .bmp is a picture file for a shape with no character. Example: %1
FOLDER must be new, empty, or hold only a deck's pictures; --force writes into
any other folder (a package's installed deck too: an upgrade puts it back).
--font FACE: the font family or file that holds Private Use characters.
--preview FILE.png: one sheet of the 24 pictures with their letters, nothing else.
On any problem it names the file and line, writes nothing and exits with 1.
</source>
        <translation>用法：wq-drill-deck [--force] [--font 字型] 字形檔 資料夾
      wq-drill-deck [--font 字型] --preview 預覽.png 字形檔
依字形檔畫出 24 張字母圖片 a.bmp … w.bmp、y.bmp，放進資料夾（例如程式資料夾副本的 pic），
資料夾沒有 correct.bmp、incorrect.bmp 時從安裝的圖片複製。
字形檔：UTF-8 文字（或有 BOM 的 UTF-16），每個字母鍵一行：字母、空白、字形，
字形之間以空白或逗號分開，例如：a 春 夏
# 開頭的行是註解；x、z 的行略過。以 .png 或 .bmp 結尾的字是圖片檔，
給沒有字元的字形用。範例：%1
資料夾要是新的、空的，或只有圖片；--force 可寫入其他資料夾
（包括套件隨程式安裝的圖片，但升級時會換回）。
--font 字型：有私用區字元的字型名稱或字型檔。
--preview 預覽.png：把 24 張圖片和字母畫在一張圖上，不寫別的。
有任何問題就指出檔案和行、什麼都不寫，結束碼是 1。
</translation>
    </message>
    <message>
        <source>The full rules: man wq-drill-deck.
</source>
        <translation>完整規則見 man wq-drill-deck。
</translation>
    </message>
    <message>
        <source>wrote the preview of %1 letter pictures to %2</source>
        <translation>已把 %1 張字母圖片的預覽寫入 %2</translation>
    </message>
    <message>
        <source>wrote %1 letter pictures into %2</source>
        <translation>已把 %1 張字母圖片寫入 %2</translation>
    </message>
    <message>
        <source>%1 is a Private Use character: name its font with --font FAMILY-OR-FILE, or give a picture</source>
        <translation>%1 是私用區字元：請以 --font 字型名稱或字型檔 指定它的字型，或給一個圖片檔</translation>
    </message>
    <message>
        <source>letter %1 has too many or too long shapes for %2: they would be %3 px (at least %4 px)</source>
        <translation>字母 %1 的字形太多或太長：在 %2 的圖裡只能畫到 %3 像素（至少要 %4）</translation>
    </message>
    <message>
        <source>the folder holds other files (%1): name a new or empty folder, or add --force to write among them</source>
        <translation>資料夾裡有別的檔案（%1）：請給一個新的或空的資料夾，或加上 --force 寫在它們之間</translation>
    </message>
    <message>
        <source>replaced %1 letter picture(s) of the deck that was there</source>
        <translation>已取代原有的 %1 張字母圖片</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 和 %2</translation>
    </message>
    <message>
        <source>letter(s) %1 drawn in %2: %3 lacks some of them</source>
        <translation>字母 %1 以 %2 畫出：楷書字型 %3 缺少其中的字</translation>
    </message>
    <message>
        <source>--font %1: no such font file or installed family (see fc-list)</source>
        <translation>--font %1：沒有這個字型檔，也沒有安裝這個名稱的字型（fc-list 可列出）</translation>
    </message>
    <message>
        <source>letters %1 look alike: give one of them other shapes</source>
        <translation>字母 %1 在練習時看起來一樣：請給其中一個別的字形</translation>
    </message>
</context>
</TS>
