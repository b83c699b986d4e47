<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR">
<context>
    <name>runner</name>
    <message>
        <source>no program file given</source>
        <translation>program dosyası verilmedi</translation>
    </message>
    <message>
        <source>--check does not run the program: %1 has no use with it</source>
        <translation>--check programı çalıştırmaz: %1 onunla birlikte işe yaramaz</translation>
    </message>
    <message>
        <source>Runs a Varnok machine program without a window, exactly as Run at speed 0
does in the window, and prints the message-box lines and the final tape.
FILE is read like a program file in the editor (Turkish code page,
windows-1254; CR, LF and CR LF end lines; a zero byte ends the text);
&quot;-&quot; reads standard input.
</source>
        <translation>varnok-run bir Varnok makine programını pencere açmadan, penceredeki 0 hızında
Çalıştır ile tam olarak aynı biçimde çalıştırır ve ileti kutusunun satırlarını
ve bandın son hâlini yazar. DOSYA, düzenleyicideki bir program dosyası gibi
okunur (Türkçe kod sayfası, windows-1254; CR, LF ve CR LF satır bitirir; sıfır
baytı metni bitirir); &quot;-&quot; standart girdiyi okur.
</translation>
    </message>
    <message>
        <source>Output, one item a line: &quot;Program çalıştırıldı.&quot;; for every stop &quot;Program
sonlandı:&quot; and a line of three blanks and the reason; &quot;Konum: P   Durum: S&quot;,
the head&apos;s cell and the state; &quot;Adım: N&quot;, the transitions taken; and
&quot;Bant (L-R): CELLS&quot;, the cells from L to R, the smallest range holding the
head and every cell that is not blank. These lines are the machine&apos;s own and
the same in every language. Errors go to standard error.

Loops (--loops): a run whose state, head and whole tape come again exactly
as they were never stops. Once that is proved, the run stops with &quot;Program
sonlandı:&quot; and &quot;   sonsuz döngü.&quot;, the usual last three lines follow (the
machine as it is then), and two more: &quot;Döngü başlangıcı: M&quot;, the
transitions taken before the repetition starts, and &quot;Döngü uzunluğu: L&quot;,
the transitions of one round; both are the least ones. Every run that
comes back to a configuration within a quarter of its step limit is
caught, and no run that stops is ever reported as a loop.

Trace (--trace), one line for each transition, in this format (the same in
every language):
  step N: state S, position P, read &quot;R&quot;, write &quot;W&quot;, move M, next X, line L
N counts from 1. S, P and R are the state, the head&apos;s cell and the symbol
in it before the transition, W the symbol written. M is left, right or
stay, as the rule&apos;s move says (at a tape end the head may not move). X is
the next state, DUR for a halting rule, or the field in double quotes and
&quot;(not a number)&quot; when it is neither. L is the rule&apos;s line in FILE,
counted from 1. A symbol is one character, between double quotes as it is.

Check (--check), one line for each finding, as FILE:LINE: SEVERITY: MESSAGE.
An error is a mistake a run stops on, or a rule no run can ever use; a note
is legal but often a mistake. The errors: lines below the first line
without a state number (the search for a state ends there), a second block
of a state, a rule that an earlier one of its block hides, fields shifted
out of their fixed columns, a state field or next state that is not a
number, a next state without rules, no rules for state 1. The notes: a move
that is neither &lt; nor &gt; (the head stays), bytes that look like UTF-8 rather
than the Turkish code page, a state no run reaches (no rule of state 1 or
of a state it reaches leads there). Nothing is printed for a file where
nothing is found.

On a terminal, control characters (codes 0-31, 127 and 128-159) are shown
in caret notation, ^@ to ^_, ^? and M-^@ to M-^_ (ESC is ^[), so that a
program cannot send commands to the terminal. Into a pipe or a file the
text is written as it is, in UTF-8.

The texts of the runner are Turkish when the locale is Turkish (LANG,
LC_MESSAGES, LC_ALL) and English otherwise.

Exit status:
  0  the run ended with &quot;normal sonlanma.&quot;; --check found no error
  1  the run ended with any other stop; --check found an error
  2  a usage error, an unreadable file, a start position that is not a
     whole number from 0 to %1, or output that could not be written
  3  a rule&apos;s next state is neither DUR nor a number (the message goes to
     standard error; standard output still ends with the last three lines)
  4  not used (it once meant that the trace and the machine disagreed)
  5  with --loops, the run was proved never to stop
</source>
        <translation>Çıktı, her satırda bir öğe: &quot;Program çalıştırıldı.&quot;; her duruş için &quot;Program
sonlandı:&quot; ve üç boşlukla başlayan nedeni; &quot;Konum: P   Durum: S&quot;, kafanın
hücresi ve durum; &quot;Adım: N&quot;, yapılan geçişler; ve &quot;Bant (L-R): HÜCRELER&quot;,
L&apos;den R&apos;ye hücreler: kafayı ve boş olmayan her hücreyi tutan en küçük aralık.
Bu satırlar makinenin kendi satırlarıdır ve her dilde aynıdır. Hatalar standart
hataya gider.

Döngüler (--loops): durumu, kafası ve bütün bandı tam olarak önceki gibi
yeniden gelen bir çalışma hiç durmaz. Bu kanıtlanınca çalışma &quot;Program
sonlandı:&quot; ve &quot;   sonsuz döngü.&quot; ile durur, olağan son üç satır gelir
(makinenin o anki hâli) ve iki satır daha: &quot;Döngü başlangıcı: M&quot;, yineleme
başlamadan önce yapılan geçişler, ve &quot;Döngü uzunluğu: L&quot;, bir turun
geçişleri; ikisi de en küçük değerlerdir. Adım sınırının dörtte biri içinde
bir yapılanışa geri dönen her çalışma yakalanır; duran hiçbir çalışma döngü
olarak bildirilmez.

İz (--trace), her geçiş için bir satır, şu biçimde (her dilde aynı):
  step N: state S, position P, read &quot;R&quot;, write &quot;W&quot;, move M, next X, line L
N 1&apos;den sayılır. S, P ve R geçişten önceki durum, kafanın hücresi ve oradaki
simge, W yazılan simgedir. M, kuralın hareketine göre left, right ya da
stay&apos;dir (bant ucunda kafa kımıldamayabilir). X sonraki durum, duran bir
kuralda DUR, ikisi de değilse çift tırnak içinde alan ve &quot;(not a number)&quot;dır.
L kuralın DOSYA&apos;daki satırıdır, 1&apos;den sayılır. Simge tek karakterdir, olduğu
gibi çift tırnak içinde.

Denetim (--check), her bulgu için bir satır, DOSYA:SATIR: DERECE: İLETİ
biçiminde. Hata, bir çalışmanın üzerinde durduğu bir yanlış ya da hiçbir
çalışmanın kullanamayacağı bir kuraldır; not, geçerli ama çoğu zaman yanlışlık
olan bir şeydir. Hatalar: durum numarası olmayan ilk satırın altındaki
satırlar (bir durumun araması orada biter), bir durumun ikinci bloğu, bloğunda
önceki bir kuralın gizlediği kural, sabit sütunlarından kaymış alanlar, sayı
olmayan bir durum alanı ya da sonraki durum, kuralı olmayan bir sonraki durum,
1. durumun kuralı olmaması. Notlar: ne &lt; ne de &gt; olan bir hareket (kafa
yerinde kalır), Türkçe kod sayfası yerine UTF-8 gibi görünen baytlar, hiçbir
çalışmanın ulaşmadığı bir durum (1. durumun ya da onun ulaştığı bir durumun
hiçbir kuralı oraya götürmüyor). Hiçbir şey bulunmayan bir dosya için hiçbir
şey yazılmaz.

Uçbirimde denetim karakterleri (0-31, 127 ve 128-159 kodları) şapka
gösterimiyle, ^@ ile ^_, ^? ve M-^@ ile M-^_ olarak gösterilir (ESC ^[ olur);
böylece bir program uçbirime komut gönderemez. Bir boruya ya da dosyaya metin
olduğu gibi, UTF-8 olarak yazılır.

varnok-run&apos;ın metinleri yerel ayar Türkçe olduğunda (LANG, LC_MESSAGES,
LC_ALL) Türkçe, değilse İngilizcedir.

Çıkış durumu:
  0  çalışma &quot;normal sonlanma.&quot; ile bitti; --check hiçbir hata bulmadı
  1  çalışma başka bir duruşla bitti; --check bir hata buldu
  2  bir kullanım hatası, okunamayan bir dosya, 0&apos;dan %1&apos;e kadar bir tamsayı
     olmayan bir başlangıç konumu ya da yazılamayan çıktı
  3  bir kuralın sonraki durumu ne DUR ne de bir sayı (ileti standart hataya
     gider; standart çıktı yine son üç satırla biter)
  4  kullanılmıyor (eskiden iz ile makinenin uyuşmadığı anlamına gelirdi)
  5  --loops ile çalışmanın hiç durmayacağı kanıtlandı
</translation>
    </message>
    <message>
        <source>Print every transition on standard output, before the usual output (format below).</source>
        <translation>Her geçişi, olağan çıktıdan önce standart çıktıya yazar (biçimi aşağıda).</translation>
    </message>
    <message>
        <source>Stop a run that would never stop as soon as it is proved to repeat itself (the same state, head and tape again), with &quot;sonsuz döngü.&quot;, and say where the repetition starts and how long it is (below).</source>
        <translation>Hiç durmayacak bir çalışmayı kendini yinelediği (yine aynı durum, kafa ve bant) kanıtlanır kanıtlanmaz &quot;sonsuz döngü.&quot; ile durdurur ve yinelemenin nerede başladığını ve ne kadar uzun olduğunu söyler (aşağıda).</translation>
    </message>
    <message>
        <source>Do not run: report for each FILE the rules that no run can use and the other mistakes below, line by line. No other option goes with it.</source>
        <translation>Çalıştırmaz: her DOSYA için hiçbir çalışmanın kullanamayacağı kuralları ve aşağıdaki öteki yanlışları satır satır bildirir. Başka bir seçenekle birlikte verilmez.</translation>
    </message>
    <message>
        <source>[options] FILE</source>
        <translation>[seçenekler] DOSYA</translation>
    </message>
    <message>
        <source>--check FILE...</source>
        <translation>--check DOSYA...</translation>
    </message>
</context>
</TS>
