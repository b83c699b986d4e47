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
</context>
</TS>
