<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The Turkish of the editions' own command-line texts: help and usage errors. -->
<TS version="2.1" language="tr_TR">
<context>
    <name>app</name>
    <message>
        <source>[options] [FILE]</source>
        <translation>[seçenekler] [DOSYA]</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[seçenekler]</translation>
    </message>
    <message>
        <source>Opens the window of Varnok, a simulator of a single-tape Turing machine with a
Turkish interface. FILE, a machine program (.vnk), is loaded at start as
Dosya, Yükle... loads it. A file whose name starts with &quot;-&quot; is given
after &quot;--&quot;: Varnok -- -file.vnk
</source>
        <translation>Tek bantlı Turing makinesinin benzetimi Varnok&apos;un penceresini açar. DOSYA,
bir makine programı (.vnk), başlangıçta Dosya, Yükle... ile yüklenir gibi
yüklenir. Adı &quot;-&quot; ile başlayan bir dosya &quot;--&quot; ardından verilir:
Varnok -- -dosya.vnk
</translation>
    </message>
    <message>
        <source>Opens the window of VarnokLite, the reduced edition of Varnok: a program is
typed in, never loaded from a file.
</source>
        <translation>Varnok&apos;un küçük sürümü VarnokLite&apos;ın penceresini açar: program yazılarak
girilir, dosyadan yüklenmez.
</translation>
    </message>
    <message>
        <source>The window needs a display. To run a program without one, use varnok-run;
varnok-grade grades programs, varnok-graph draws them. See man %1.
</source>
        <translation>Pencere bir ekran gerektirir. Ekransız bir program çalıştırmak için varnok-run;
programları varnok-grade değerlendirir, varnok-graph çizer. Ayrıntılar: man %1.
</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;: VarnokLite opens no files, Varnok does</source>
        <translation>beklenmeyen argüman &apos;%1&apos;: VarnokLite dosya açmaz, Varnok açar</translation>
    </message>
</context>
</TS>
