<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The Turkish of the texts the command-line programs share. -->
<TS version="2.1" language="tr_TR">
<context>
    <name>cli</name>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 dosyası açılamıyor: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>düzenli bir dosya değil</translation>
    </message>
    <message>
        <source>%1 holds more than %2 bytes of text, the most it may hold</source>
        <translation>%1 dosyası, tutabileceği en çok metinden (%2 bayt) fazlasını tutuyor</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>böyle bir dosya ya da klasör yok</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>erişim izni yok</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>bu bir klasör</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>yolun bir parçası klasör değil</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>ad çok uzun</translation>
    </message>
    <message>
        <source>too many symbolic links</source>
        <translation>çok fazla sembolik bağ</translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation>giriş/çıkış hatası</translation>
    </message>
    <message>
        <source>too many open files</source>
        <translation>çok fazla açık dosya</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>yeterli bellek yok</translation>
    </message>
    <message>
        <source>Print this help and exit.</source>
        <translation>Bu yardımı yazar ve çıkar.</translation>
    </message>
    <message>
        <source>Print the version and exit.</source>
        <translation>Sürümü yazar ve çıkar.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>beklenmeyen argüman &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 bir değer ister</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 değer almaz</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Kullanım:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Seçenekler:</translation>
    </message>
    <message>
        <source>usage:</source>
        <translation>kullanım:</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more.</source>
        <translation>Daha fazlası için &apos;%1 --help&apos; yazın.</translation>
    </message>
    <message>
        <source>--position needs a whole number from 0 to %1, not &apos;%2&apos;</source>
        <translation>--position 0&apos;dan %1&apos;e kadar bir tamsayı ister, &apos;%2&apos; değil</translation>
    </message>
    <message>
        <source>--tape holds a character that the Turkish code page (windows-1254) does not have: &apos;%1&apos;</source>
        <translation>--tape, Türkçe kod sayfasında (windows-1254) olmayan bir karakter içeriyor: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--max-steps needs a whole number</source>
        <translation>--max-steps bir tamsayı ister</translation>
    </message>
    <message>
        <source>The start position of the head, 0 to %1 (default 0).</source>
        <translation>Kafanın başlangıç konumu, 0-%1 (varsayılan 0).</translation>
    </message>
    <message>
        <source>The start inscription, written into the tape from the start position on; characters past cell %1 are dropped. Only characters of the Turkish code page (windows-1254).</source>
        <translation>Başlangıç yazısı, banda başlangıç konumundan itibaren yazılır; %1. hücreyi aşan karakterler atılır. Yalnızca Türkçe kod sayfasının (windows-1254) karakterleri.</translation>
    </message>
    <message>
        <source>The reduced edition&apos;s tape ends: a move off either end of the tape keeps the head on the end cell instead of stopping with &quot;bant aşımı!&quot;.</source>
        <translation>Küçük sürümün bant uçları: bandın bir ucundan dışarı giden hareket &quot;bant aşımı!&quot; ile durmak yerine kafayı uç hücrede tutar.</translation>
    </message>
    <message>
        <source>Stop the run with &quot;durdurulma.&quot; after N transitions.</source>
        <translation>Çalışmayı N geçişten sonra &quot;durdurulma.&quot; ile durdurur.</translation>
    </message>
</context>
</TS>
