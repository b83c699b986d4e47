<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The Turkish of the pictures' own texts: the state graph's notes, the history's caption and key, the bounds of a picture. -->
<TS version="2.1" language="tr_TR">
<context>
    <name>diagram</name>
    <message>
        <source>1 below line %1, the first line without a state number</source>
        <translation>1 kural, durum numarası olmayan ilk satırın (%1. satır) altında</translation>
    </message>
    <message>
        <source>%1 below line %2, the first line without a state number</source>
        <translation>%1 kural, durum numarası olmayan ilk satırın (%2. satır) altında</translation>
    </message>
    <message>
        <source>no rules: a run stops here</source>
        <translation>kural yok: çalışma burada durur</translation>
    </message>
    <message>
        <source>not a state number</source>
        <translation>durum numarası değil</translation>
    </message>
    <message>
        <source>Left out, since no run can use it: 1 rule</source>
        <translation>Hiçbir çalışma kullanamadığı için dışarıda bırakılan: 1 kural</translation>
    </message>
    <message>
        <source>Left out, since no run can use them: %1 rules</source>
        <translation>Hiçbir çalışma kullanamadığı için dışarıda bırakılan: %1 kural</translation>
    </message>
    <message>
        <source>1 in a second block of lines of its state</source>
        <translation>1 kural, durumunun ikinci satır grubunda</translation>
    </message>
    <message>
        <source>%1 in a second block of lines of their state</source>
        <translation>%1 kural, durumlarının ikinci satır gruplarında</translation>
    </message>
    <message>
        <source>1 hidden by an earlier rule of its state that reads the same symbol</source>
        <translation>1 kural, durumunun aynı simgeyi okuyan önceki bir kuralının gölgesinde</translation>
    </message>
    <message>
        <source>%1 hidden by an earlier rule of their state that reads the same symbol</source>
        <translation>%1 kural, durumlarının aynı simgeyi okuyan önceki kurallarının gölgesinde</translation>
    </message>
    <message>
        <source>%1 steps not shown: %2 to %3</source>
        <translation>%1 adım gösterilmiyor: %2 ile %3 arası</translation>
    </message>
    <message>
        <source>Symbols:</source>
        <translation>Simgeler:</translation>
    </message>
    <message>
        <source>   (cells %1 to %2)</source>
        <translation>   (%1 ile %2 arası hücreler)</translation>
    </message>
    <message>
        <source>Left of each row: the steps taken and the state.</source>
        <translation>Satırların solunda: atılan adım sayısı ve durum.</translation>
    </message>
    <message>
        <source>the picture would be %1 by %2 pixels, more than 64 million: give fewer --rows or a smaller --cell</source>
        <translation>resim %1 x %2 piksel olurdu, 64 milyondan fazla: daha az --rows ya da daha küçük --cell verin</translation>
    </message>
    <message>
        <source>the SVG picture would hold %1 elements, more than 4 million: give fewer --rows, or make a PNG</source>
        <translation>SVG resmi %1 öğe tutardı, 4 milyondan fazla: daha az --rows verin ya da PNG yapın</translation>
    </message>
    <message>
        <source>en_US</source>
        <translation>tr_TR</translation>
    </message>
    <message>
        <source>No run reaches state %1: it is drawn grey and dashed, apart</source>
        <translation>Hiçbir çalışma %1. duruma ulaşmıyor: ayrı, gri ve kesikli çizildi</translation>
    </message>
    <message>
        <source>No run reaches %1 states: %2; they are drawn grey and dashed, apart</source>
        <translation>Hiçbir çalışma %1 duruma ulaşmıyor: %2; ayrı, gri ve kesikli çizildiler</translation>
    </message>
    <message>
        <source>drawn again: a state a run reaches</source>
        <translation>yeniden çizildi: bir çalışmanın ulaştığı bir durum</translation>
    </message>
    <message>
        <source>Head, by state:</source>
        <translation>Kafa, duruma göre:</translation>
    </message>
    <message>
        <source>1 step not shown: %1</source>
        <translation>1 adım gösterilmiyor: %1</translation>
    </message>
    <message>
        <source>The rows from step %1 to step %2 come round for ever: step %2 is step %1 again (a loop of %3 steps, proved at step %4)</source>
        <translation>%1. adımdan %2. adıma kadarki satırlar sonsuza dek yinelenir: %2. adım yeniden %1. adımdır (%3 adımlık bir döngü, %4. adımda kanıtlandı)</translation>
    </message>
    <message>
        <source>In the grey band: %1</source>
        <translation>Gri şeritte: %1</translation>
    </message>
    <message>
        <source>A loop from step %1 on, every %2 steps the same state, head and tape</source>
        <translation>%1. adımdan başlayan bir döngü: her %2 adımda aynı durum, kafa ve bant</translation>
    </message>
    <message>
        <source>Each label line: how often the run took its rules; light grey: rules it never took</source>
        <translation>Her etiket satırı: çalışmanın kurallarını kaç kez kullandığı; açık gri: hiç kullanmadığı kurallar</translation>
    </message>
    <message>
        <source>The 1 case of %1: %2 steps</source>
        <translation>%1 dosyasının 1 durumu: %2 adım</translation>
    </message>
    <message>
        <source>The %1 cases of %2 together: %3 steps</source>
        <translation>%2 dosyasının %1 durumu birlikte: %3 adım</translation>
    </message>
    <message>
        <source>Ended with: %1</source>
        <translation>Bitişleri: %1</translation>
    </message>
    <message>
        <source>Each label line: how often the cases took its rules; light grey: rules no case took</source>
        <translation>Her etiket satırı: durumların kurallarını kaç kez kullandığı; açık gri: hiçbir durumun kullanmadığı kurallar</translation>
    </message>
</context>
</TS>
