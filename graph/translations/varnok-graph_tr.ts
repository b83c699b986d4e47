<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The Turkish of varnok-graph: its messages and its help (the pictures' texts are diagram/'s). -->
<TS version="2.1" language="tr_TR">
<context>
    <name>graph</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 yazılamıyor: %2</translation>
    </message>
    <message>
        <source>will not write a PNG or PDF picture to a terminal: give --output FILE</source>
        <translation>PNG ya da PDF resmi uçbirime yazılmaz: --output DOSYA verin</translation>
    </message>
    <message>
        <source>the state graph has %1 states and %2 edges, too many for a picture (at most %3 states and %4 edges): use --format dot for its DOT text</source>
        <translation>durum grafiğinde %1 durum ve %2 kenar var, bir resim için çok fazla (en çok %3 durum ve %4 kenar): DOT metni için --format dot kullanın</translation>
    </message>
    <message>
        <source>the picture of the state graph would be too large to draw: use --format svg or --format dot</source>
        <translation>durum grafiğinin resmi çizilemeyecek kadar büyük olurdu: --format svg ya da --format dot kullanın</translation>
    </message>
    <message>
        <source>Graphviz could not draw the state graph: use --format dot for its DOT text</source>
        <translation>Graphviz durum grafiğini çizemedi: DOT metni için --format dot kullanın</translation>
    </message>
    <message>
        <source>A picture of the state graph (SVG or PNG) is drawn for at most %1 states and
%2 edges; a larger graph is refused with exit status 2, and --format dot
still gives its DOT text.
</source>
        <translation>Durum grafiğinin resmi (SVG ya da PNG) en çok %1 durum ve %2 kenar için
çizilir; daha büyük bir grafik 2 çıkış durumuyla reddedilir, DOT metnini
--format dot yine verir.
</translation>
    </message>
    <message>
        <source>the output %1 is the program file %2</source>
        <translation>%1 çıktısı, %2 program dosyasının kendisi</translation>
    </message>
    <message>
        <source>the picture could not be made into a PNG</source>
        <translation>resim PNG yapılamadı</translation>
    </message>
    <message>
        <source>Draw the history of a run instead of the state graph: one row a step, one column a tape cell.</source>
        <translation>Durum grafiği yerine bir çalışmanın geçmişini çiz: her adım bir satır, her bant hücresi bir sütun.</translation>
    </message>
    <message>
        <source>dot, svg, png or pdf (the history: svg or png). By default the output file's ending decides; the state graph is otherwise written as DOT.</source>
        <translation>dot, svg, png ya da pdf (geçmiş için svg ya da png). Verilmezse çıktı dosyasının uzantısı belirler; o da yoksa durum grafiği DOT olarak yazılır.</translation>
    </message>
    <message>
        <source>Write into FILE instead of standard output ("-"). A PNG or PDF picture is never written to a terminal.</source>
        <translation>Standart çıktı ("-") yerine FILE içine yaz. PNG ya da PDF resmi hiçbir zaman uçbirime yazılmaz.</translation>
    </message>
    <message>
        <source>The run's start position of the head, 0 to %1 (default 0).</source>
        <translation>Çalışmada kafanın ilk konumu, 0 ile %1 arası (varsayılan 0).</translation>
    </message>
    <message>
        <source>The run's start inscription, written into the tape from the start position on; characters past cell %1 are dropped. Only characters of the Turkish code page (windows-1254).</source>
        <translation>Çalışmanın ilk bant yazısı, ilk konumdan başlayarak banda yazılır; %1. hücreyi aşan karakterler atılır. Yalnızca Türkçe kod sayfasının (windows-1254) karakterleri.</translation>
    </message>
    <message>
        <source>The reduced edition's tape ends: a move off either end keeps the head on the end cell instead of stopping with "bant aşımı!".</source>
        <translation>Küçük sürümün bant uçları: uçlardan birinin dışına çıkan hareket, "bant aşımı!" ile durmak yerine kafayı uç hücrede tutar.</translation>
    </message>
    <message>
        <source>Stop the run with "durdurulma." after N transitions (default %1).</source>
        <translation>Çalışmayı N geçişten sonra "durdurulma." ile durdur (varsayılan %1).</translation>
    </message>
    <message>
        <source>History: at most N rows, 2 to 20000 (default 2000); a longer run shows its first and its last rows with a break between them.</source>
        <translation>Geçmiş: en çok N satır, 2 ile 20000 arası (varsayılan 2000); daha uzun bir çalışmanın ilk ve son satırları, aralarında bir kesintiyle gösterilir.</translation>
    </message>
    <message>
        <source>History: cells of N pixels, 1 to 64 (default: the largest up to 16 that keeps the picture within about 8000 by 4000 pixels); the symbols' characters are drawn from 12 pixels on.</source>
        <translation>Geçmiş: N piksellik hücreler, 1 ile 64 arası (varsayılan: resmi yaklaşık 8000'e 4000 pikselin içinde tutan, en çok 16 olan en büyük değer); simgelerin karakterleri 12 pikselden başlayarak çizilir.</translation>
    </message>
    <message>
        <source>--format is dot, svg, png or pdf, not '%1'</source>
        <translation>--format dot, svg, png ya da pdf olur, '%1' olmaz</translation>
    </message>
    <message>
        <source>--history needs --format svg or png, or an --output ending in .svg or .png</source>
        <translation>--history için --format svg ya da png, veya .svg ya da .png ile biten bir --output gerekir</translation>
    </message>
    <message>
        <source>the output '%1' asks for a picture that is drawn only as SVG, PNG or PDF: --format dot, svg, png or pdf</source>
        <translation>'%1' çıktısı yalnızca SVG, PNG ya da PDF olarak çizilen bir resim istiyor: --format dot, svg, png ya da pdf</translation>
    </message>
    <message>
        <source>the history is a picture: --format svg or png</source>
        <translation>geçmiş bir resimdir: --format svg ya da png</translation>
    </message>
    <message>
        <source>%1 belongs to a run: it needs --history</source>
        <translation>%1 bir çalışmaya aittir: --history gerektirir</translation>
    </message>
    <message>
        <source>--rows needs a whole number from 2 to 20000</source>
        <translation>--rows için 2 ile 20000 arası bir tamsayı gerekir</translation>
    </message>
    <message>
        <source>--cell needs a whole number from 1 to 64</source>
        <translation>--cell için 1 ile 64 arası bir tamsayı gerekir</translation>
    </message>
    <message>
        <source>no program file given</source>
        <translation>program dosyası verilmedi</translation>
    </message>
    <message>
        <source>Draws a Varnok machine program's state graph: one node a state, "DUR" for
the halting rules, one edge the rules from one state to another, labelled
as textbooks label them: "read → write, move" (◀ left, ▶ right, ● the head
stays), "read → move" for a rule that writes back what it reads, rules of
one action on one line (a, b → ▶) and neighbours of the alphabet as a range
(a–z → A–Z, ▶). The graph holds the rules the machine's rule search finds;
the picture says how many were left out and why, and draws the states no
run reaches from state 1 apart, grey and dashed, naming them.
With --position, --tape, --lite or --max-steps, the program is run too,
and each edge is drawn by how often that run took its rules (the line's
width, the count after each label line; rules never taken in light grey),
with the run's stop under the picture; with --cases, all the cases of a
case table together, so that the rules no case takes stand out.
With --history, runs the program as Run at speed 0 does and draws every
step: one row a step from the top down, one column a tape cell under a
ruler of cell numbers, each symbol in its own colour, the head's cell
framed (in its state's colour where the cells are small), the stop
underneath. A run proved to come back to where it was ends with the first
round of its loop, marked beside the rows.
FILE is read like a program file in the editor (Turkish code page,
windows-1254; CR, LF and CR LF end lines; a zero byte ends the text);
"-" reads standard input. The SVG, PNG and PDF pictures of the graph are
drawn by the Graphviz library; no Graphviz program is needed.
</source>
        <translation>Bir Varnok makine programının durum grafiğini çizer: her durum bir düğüm,
durduran kurallar için "DUR", bir durumdan ötekine giden kurallar bir kenar,
etiketi ders kitaplarındaki gibi: "okunan → yazılan, hareket" (◀ sola, ▶ sağa,
● kafa yerinde kalır), okuduğunu geri yazan kural için "okunan → hareket",
aynı işi yapan kurallar tek satırda (a, b → ▶), abecede ardışık simgeler bir
aralık olarak (a–z → A–Z, ▶). Grafik makinenin kural aramasının bulduğu
kuralları içerir; resim kaç kuralın neden dışarıda bırakıldığını söyler,
1. durumdan hiçbir çalışmanın ulaşamadığı durumları ayrı, gri ve kesikli
çizer ve adlarını verir. --position, --tape, --lite ya da --max-steps ile
program ayrıca çalıştırılır ve her kenar o çalışmanın kurallarını ne sıklıkla
kullandığına göre çizilir (çizginin kalınlığı, her etiket satırının
ardındaki sayı; hiç kullanılmayan kurallar açık gri), çalışmanın duruşu da
resmin altına yazılır; --cases ile bir durum tablosunun bütün durumları
birlikte sayılır, böylece hiçbir durumun kullanmadığı kurallar göze çarpar. --history ile programı Hız 0 ile Çalıştır gibi
çalıştırır ve her adımı çizer: yukarıdan aşağı her adım bir satır, hücre
numaralarından bir cetvelin altında her bant hücresi bir sütun, her simge
kendi renginde, kafanın hücresi çerçeveli (hücreler küçükken çerçeve durumun
renginde), altında da duruş. Geldiği yere döndüğü kanıtlanan bir çalışma,
döngüsünün ilk turuyla biter; tur satırların yanında işaretlenir.
DOSYA düzenleyicideki bir program dosyası gibi okunur (Türkçe kod sayfası,
windows-1254; CR, LF ve CR LF satır bitirir; sıfır baytı metni bitirir);
"-" standart girdiyi okur. Grafiğin SVG, PNG ve PDF resimlerini Graphviz
kitaplığı çizer; hiçbir Graphviz programı gerekmez.
</translation>
    </message>
    <message>
        <source>The texts of the program and of its pictures are Turkish when the locale
is Turkish (LANG, LC_MESSAGES, LC_ALL) and English otherwise; the
machine's own texts (the stop, "Konum", "Durum", "Adım") are the same
in every language.

Exit status:
  0  the graph or the picture was written, whatever stopped the run
  2  a usage error, an unreadable file, a graph Graphviz could not draw,
     or output that could not be written
</source>
        <translation>Programın ve resimlerinin metinleri yerel ayar Türkçe olduğunda (LANG,
LC_MESSAGES, LC_ALL) Türkçe, öteki durumlarda İngilizcedir; makinenin kendi
metinleri (duruş, "Konum", "Durum", "Adım") her dilde aynıdır.

Çıkış durumu:
  0  grafik ya da resim yazıldı (çalışma neyle durmuş olursa olsun)
  2  kullanım hatası, okunamayan dosya, Graphviz'in çizemediği grafik ya da
     yazılamayan çıktı
</translation>
    </message>
    <message>
        <source>State graph: one label line a rule, "read → write, move", in the order of the lines, instead of the grouped labels.</source>
        <translation>Durum grafiği: gruplanmış etiketler yerine satırların sırasıyla her kural bir etiket satırı, "okunan → yazılan, hareket".</translation>
    </message>
    <message>
        <source>State graph: the states from top to bottom (TB) or from left to right (LR, the default).</source>
        <translation>Durum grafiği: durumlar yukarıdan aşağı (TB) ya da soldan sağa (LR, varsayılan).</translation>
    </message>
    <message>
        <source>State graph: a PNG at N dots an inch, %1 to %2 (default 96; 300 for print).</source>
        <translation>Durum grafiği: inç başına N noktalık bir PNG, %1 ile %2 arası (varsayılan 96; baskı için 300).</translation>
    </message>
    <message>
        <source>the history is drawn as SVG or PNG: --format svg or png</source>
        <translation>geçmiş SVG ya da PNG olarak çizilir: --format svg ya da png</translation>
    </message>
    <message>
        <source>%1 belongs to the state graph: it cannot go with --history</source>
        <translation>%1 durum grafiğine aittir: --history ile kullanılamaz</translation>
    </message>
    <message>
        <source>--rankdir is TB or LR, not '%1'</source>
        <translation>--rankdir TB ya da LR olur, '%1' olmaz</translation>
    </message>
    <message>
        <source>--dpi is for a PNG picture: --format png, or an --output ending in .png</source>
        <translation>--dpi bir PNG resmi içindir: --format png ya da .png ile biten bir --output</translation>
    </message>
    <message>
        <source>--dpi needs a whole number from %1 to %2</source>
        <translation>--dpi %1 ile %2 arasında bir tamsayı ister</translation>
    </message>
    <message>
        <source>State graph: run every case of the case table FILE (varnok-grade's format) and draw how often the cases together took each rule; with --lite, on the reduced edition's tape.</source>
        <translation>Durum grafiği: FILE durum tablosunun (varnok-grade biçimi) her durumunu çalıştır ve durumların birlikte her kuralı kaç kez kullandığını çiz; --lite ile küçük sürümün bandında.</translation>
    </message>
    <message>
        <source>%1 cannot go with --cases: each case has its own</source>
        <translation>%1 --cases ile kullanılamaz: her durumun kendi değeri vardır</translation>
    </message>
</context>
</TS>
