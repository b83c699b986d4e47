<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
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
    <message>
        <source>the fields stand at fixed columns (state 1-3, read 5, write 7, move 9, next state 11-13)</source>
        <translation>alanlar sabit sütunlardadır (durum 1-3, okunan 5, yazılan 7, hareket 9, sonraki durum 11-13)</translation>
    </message>
    <message>
        <source>the search for a state&apos;s rules ends here, at the first line without a state number: no rule below it is ever used</source>
        <translation>bir durumun kurallarının araması burada, durum numarası olmayan ilk satırda biter: altındaki hiçbir kural kullanılmaz</translation>
    </message>
    <message>
        <source>never used: it lies below line %1, where the search for a state&apos;s rules ends</source>
        <translation>hiç kullanılmaz: bir durumun kurallarının aramasının bittiği %1. satırın altında</translation>
    </message>
    <message>
        <source>the state field %1 (positions 1-3) is not a number, so this line is no rule</source>
        <translation>durum alanı %1 (1-3. konumlar) bir sayı değil, bu yüzden bu satır bir kural değil</translation>
    </message>
    <message>
        <source>the state field %1 (positions 1-3) reads -1, which the search takes for a line without a state number</source>
        <translation>durum alanı %1 (1-3. konumlar) -1 okunur; arama bunu durum numarası olmayan bir satır sayar</translation>
    </message>
    <message>
        <source>never used: state %1 has its rules from line %2 on, and the search only finds a state&apos;s first block</source>
        <translation>hiç kullanılmaz: %1. durumun kuralları %2. satırdan başlar ve arama bir durumun yalnızca ilk bloğunu bulur</translation>
    </message>
    <message>
        <source>never fires: line %1, above it in the rules of state %2, already reads %3</source>
        <translation>hiç işlemez: %2. durumun kurallarında üstündeki %1. satır zaten %3 okur</translation>
    </message>
    <message>
        <source>the next state (positions 11-13) is missing: a run that takes this rule ends with an error</source>
        <translation>sonraki durum (11-13. konumlar) yok: bu kuralı alan bir çalışma hatayla biter</translation>
    </message>
    <message>
        <source>the next state %1 (positions 11-13) is neither DUR nor a number: a run that takes this rule ends with an error</source>
        <translation>sonraki durum %1 (11-13. konumlar) ne DUR ne de bir sayı: bu kuralı alan bir çalışma hatayla biter</translation>
    </message>
    <message>
        <source>the move (position 9) is missing: the head stays where it is</source>
        <translation>hareket (9. konum) yok: kafa yerinde kalır</translation>
    </message>
    <message>
        <source>the move %1 (position 9) is neither &lt; nor &gt;: the head stays where it is</source>
        <translation>hareket %1 (9. konum) ne &lt; ne de &gt;: kafa yerinde kalır</translation>
    </message>
    <message>
        <source>a UTF-8 byte order mark</source>
        <translation>bir UTF-8 bayt sırası işareti</translation>
    </message>
    <message>
        <source>UTF-8 for %1</source>
        <translation>%1 için UTF-8</translation>
    </message>
    <message>
        <source>the bytes %1 at position %2 look like %3: the machine reads the Turkish code page, one byte a character, and sees %4</source>
        <translation>%2. konumdaki %1 baytları %3 gibi görünüyor: makine Türkçe kod sayfasını her bayt bir karakter olarak okur ve %4 görür</translation>
    </message>
    <message>
        <source>spaces shift the fields: %1</source>
        <translation>boşluklar alanları kaydırıyor: %1</translation>
    </message>
    <message>
        <source>the state field is 3 characters wide, but the state here is written in %1 (001 for state 1): %2</source>
        <translation>durum alanı 3 karakter genişliğinde, ama durum burada %1 karakterle yazılmış (1. durum için 001): %2</translation>
    </message>
    <message>
        <source>the next state field is 3 characters wide, but the next state here is written in %1, so the rule goes to state %2: %3</source>
        <translation>sonraki durum alanı 3 karakter genişliğinde, ama sonraki durum burada %1 karakterle yazılmış, bu yüzden kural %2. duruma gider: %3</translation>
    </message>
    <message>
        <source>state %1, the next state, has no rules: a run that takes this rule stops there</source>
        <translation>sonraki durum olan %1. durumun kuralı yok: bu kuralı alan bir çalışma orada durur</translation>
    </message>
    <message>
        <source>there are no rules for state 1, where every run starts: a run stops at once</source>
        <translation>her çalışmanın başladığı 1. durumun kuralı yok: çalışma hemen durur</translation>
    </message>
    <message>
        <source>state %1: no rule leads here</source>
        <translation>%1. durum: buraya hiçbir kural götürmüyor</translation>
    </message>
    <message>
        <source>state %1: no rule leads here from state 1 or a state it reaches, only line %2 of a state no run reaches</source>
        <translation>%1. durum: 1. durumdan ya da onun ulaştığı bir durumdan buraya hiçbir kural götürmüyor, yalnızca hiçbir çalışmanın ulaşmadığı bir durumun %2. satırı</translation>
    </message>
    <message>
        <source>error</source>
        <translation>hata</translation>
    </message>
    <message>
        <source>note</source>
        <translation>not</translation>
    </message>
    <message>
        <source>the position &quot;%1&quot; is not a whole number from 0 to %2</source>
        <translation>konum &quot;%1&quot;, 0 ile %2 arasında bir tamsayı değil</translation>
    </message>
    <message>
        <source>the inscription holds &quot;%1&quot;, which the Turkish code page has no cell for</source>
        <translation>ilk bantta &quot;%1&quot; var; Türkçe kod sayfasında bu karakter için bir hücre değeri yok</translation>
    </message>
    <message>
        <source>the inscription holds the control character %1 at character %2</source>
        <translation>ilk bant yazısının %2. karakteri %1 denetim karakteri</translation>
    </message>
    <message>
        <source>the inscription of %1 cells does not fit on the tape from position %2: the tape has %3 cells from there to its end</source>
        <translation>%1 hücrelik ilk bant yazısı %2 konumundan başlayarak banda sığmıyor: bantta oradan sonuna %3 hücre var</translation>
    </message>
    <message>
        <source>the stop &quot;%1&quot; is neither normal, error, loop nor one of the machine&apos;s stop texts</source>
        <translation>sonlanma &quot;%1&quot; ne normal, ne error, ne loop, ne de makinenin sonlanma metinlerinden biri</translation>
    </message>
    <message>
        <source>a case that expects a loop checks no tape: leave its tape column empty or -</source>
        <translation>döngü bekleyen bir durumda bant denetlenmez: bant sütununu boş bırakın ya da - yazın</translation>
    </message>
    <message>
        <source>the tape holds &quot;%1&quot;, which the Turkish code page has no cell for</source>
        <translation>beklenen bantta &quot;%1&quot; var; Türkçe kod sayfasında bu karakter için bir hücre değeri yok</translation>
    </message>
    <message>
        <source>the step limit &quot;%1&quot; is not a whole number greater than 0</source>
        <translation>adım sınırı &quot;%1&quot;, 0&apos;dan büyük bir tamsayı değil</translation>
    </message>
    <message>
        <source>the points &quot;%1&quot; are not a number of 0 or more</source>
        <translation>puan &quot;%1&quot;, 0 ya da daha büyük bir sayı değil</translation>
    </message>
    <message>
        <source>the eighth column &quot;%1&quot; is neither gizli (hidden) nor empty</source>
        <translation>sekizinci sütun &quot;%1&quot; ne gizli ne de boş</translation>
    </message>
    <message>
        <source>%1 columns, at most 8 are allowed</source>
        <translation>%1 sütun var, en çok 8 olabilir</translation>
    </message>
    <message>
        <source>only one column: the columns are separated by tabs, not spaces</source>
        <translation>tek sütun var: sütunlar boşlukla değil, sekmeyle (Tab) ayrılır</translation>
    </message>
</context>
</TS>
