<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR">
<context>
    <name>grade</name>
    <message>
        <source>program</source>
        <translation>program</translation>
    </message>
    <message>
        <source>points</source>
        <translation>puan</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>yüzde</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>sorun</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>dosya değil, bir klasör</translation>
    </message>
    <message>
        <source>it is a FIFO, not a file</source>
        <translation>dosya değil, bir FIFO</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>dosya değil, bir aygıt</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>dosya değil, bir soket</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>düzenli bir dosya değil</translation>
    </message>
    <message>
        <source>%1 bytes, more than the %2 a program file may hold</source>
        <translation>%1 bayt; bir program dosyası en çok %2 bayt olabilir</translation>
    </message>
    <message>
        <source>a binary file, not a program: a zero byte at offset %1</source>
        <translation>program değil, ikili bir dosya: %1. konumda sıfır baytı var</translation>
    </message>
    <message>
        <source>%1 bytes, more than the %2 a case table may hold</source>
        <translation>%1 bayt; bir durum tablosu en çok %2 bayt olabilir</translation>
    </message>
    <message>
        <source>cannot read the folder %1</source>
        <translation>%1 klasörü okunamıyor</translation>
    </message>
    <message>
        <source>an error stop</source>
        <translation>bir hata ile sonlanma</translation>
    </message>
    <message>
        <source>the file holds no program: it is empty</source>
        <translation>dosyada program yok: boş</translation>
    </message>
    <message>
        <source>(blank)</source>
        <translation>(boş)</translation>
    </message>
    <message>
        <source>the tape is %1, expected %2 (the first difference at cell %3)</source>
        <translation>bant %1, beklenen %2 (ilk fark %3. hücrede)</translation>
    </message>
    <message>
        <source>step limit exceeded: %1 steps without a stop</source>
        <translation>adım sınırı aşıldı: %1 adımda sonlanmadı</translation>
    </message>
    <message>
        <source>stopped with %1, expected %2</source>
        <translation>%1 ile sonlandı, beklenen %2</translation>
    </message>
    <message>
        <source>case %1 (line %2) left out: the reference reaches the step limit of %3 steps</source>
        <translation>%1 durumu (satır %2) çıkarıldı: örnek program %3 adımlık sınıra ulaşıyor</translation>
    </message>
    <message>
        <source>case %1 left out: the reference reaches the step limit of %2 steps</source>
        <translation>%1 durumu çıkarıldı: örnek program %2 adımlık sınıra ulaşıyor</translation>
    </message>
    <message>
        <source>%1: read as %2</source>
        <translation>%1: %2 olarak okundu</translation>
    </message>
    <message>
        <source>windows-1254, since it is not valid UTF-8</source>
        <translation>geçerli UTF-8 olmadığı için windows-1254</translation>
    </message>
    <message>
        <source>no program files: the folders given hold no *.vnk file</source>
        <translation>program dosyası yok: verilen klasörlerde *.vnk dosyası yok</translation>
    </message>
    <message>
        <source>the reference program cannot be used: %1</source>
        <translation>örnek program kullanılamıyor: %1</translation>
    </message>
    <message>
        <source>%1 holds no case</source>
        <translation>%1 dosyasında hiç durum yok</translation>
    </message>
    <message>
        <source>--jobs needs a whole number from 1 to 1024</source>
        <translation>--jobs 1 ile 1024 arasında bir tamsayı ister</translation>
    </message>
    <message>
        <source>--%1 needs a file name</source>
        <translation>--%1 bir dosya adı ister</translation>
    </message>
    <message>
        <source>--random needs a whole number from 0 to 1000000</source>
        <translation>--random 0 ile 1000000 arasında bir tamsayı ister</translation>
    </message>
    <message>
        <source>--random needs --reference: the generated cases expect what the reference does</source>
        <translation>--random, --reference ister: rastgele durumlar örnek programın yaptığını bekler</translation>
    </message>
    <message>
        <source>--alphabet needs at least one symbol</source>
        <translation>--alphabet en az bir simge ister</translation>
    </message>
    <message>
        <source>--length needs MIN-MAX, two whole numbers from 0 to %1, MIN not above MAX</source>
        <translation>--length EN_AZ-EN_ÇOK ister: 0 ile %1 arasında iki tamsayı, EN_AZ EN_ÇOK&apos;tan büyük olmamalı</translation>
    </message>
    <message>
        <source>--seed needs a whole number</source>
        <translation>--seed bir tamsayı ister</translation>
    </message>
    <message>
        <source>no case table given</source>
        <translation>durum tablosu verilmedi</translation>
    </message>
    <message>
        <source>no program file or folder given</source>
        <translation>program dosyası ya da klasörü verilmedi</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Puan</translation>
    </message>
    <message>
        <source>Cases: %1 from %2</source>
        <translation>Durumlar: %1 (%2)</translation>
    </message>
    <message>
        <source>, reference %1</source>
        <translation>, örnek program %1</translation>
    </message>
    <message>
        <source>Generated cases: %1</source>
        <translation>Rastgele durumlar: %1</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Not: %1</translation>
    </message>
    <message>
        <source>%1: every case fails: %2</source>
        <translation>%1: bütün durumlarda kaldı: %2</translation>
    </message>
    <message>
        <source>%1, case %2 (%3): %4 — %5</source>
        <translation>%1, durum %2 (%3): %4 — %5</translation>
    </message>
    <message>
        <source>Failed cases, the first reason of each:</source>
        <translation>Kalınan durumlar, her birinin ilk nedeni:</translation>
    </message>
    <message>
        <source>%1 of %2 programs passed every case.</source>
        <translation>%2 programdan %1 tanesi bütün durumlardan geçti.</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 dosyası açılamıyor: %2</translation>
    </message>
    <message>
        <source>--alphabet holds a character the Turkish code page has no cell for</source>
        <translation>--alphabet, Türkçe kod sayfasında hücre değeri olmayan bir karakter içeriyor</translation>
    </message>
    <message>
        <source>Runs every program on every case of the case table CASES, exactly as
varnok-run runs it, and reports which cases each program passes. A folder
stands for its *.vnk files, sorted by name (not those in its subfolders).
</source>
        <translation>Her programı DURUMLAR tablosundaki her durumda, varnok-run nasıl
çalıştırıyorsa tam öyle çalıştırır ve her programın hangi durumlardan
geçtiğini bildirir. Bir klasör, içindeki *.vnk dosyaları demektir; adlarına
göre sıralanır (alt klasörlerdekiler alınmaz).
</translation>
    </message>
    <message>
        <source>Grade on N threads, at most twice the processor cores (default: one a core).</source>
        <translation>N iş parçacığında değerlendirir, en çok işlemci çekirdeklerinin iki katı (varsayılan: çekirdek başına bir).</translation>
    </message>
    <message>
        <source>Mark passed and failed cases with + and - instead of ✓ and ✗.</source>
        <translation>Geçilen ve kalınan durumları ✓ ve ✗ yerine + ve - ile gösterir.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DOSYA</translation>
    </message>
    <message>
        <source>Write the table as CSV for a spreadsheet (see below).</source>
        <translation>Tabloyu bir hesap tablosu için CSV olarak yazar (aşağıya bakın).</translation>
    </message>
    <message>
        <source>Write every result as JSON: each program&apos;s every case with its verdict, stop, steps, tape and reason.</source>
        <translation>Bütün sonuçları JSON olarak yazar: her programın her durumu için karar, sonlanma, adımlar, bant ve neden.</translation>
    </message>
    <message>
        <source>Write JUnit XML: one test suite a program, one test case a case.</source>
        <translation>JUnit XML yazar: her program bir test takımı, her durum bir test.</translation>
    </message>
    <message>
        <source>The teacher&apos;s program: a case with empty stop and tape columns expects what it does.</source>
        <translation>Öğretmenin programı: sonlanma ve bant sütunları boş olan bir durum, onun yaptığını bekler.</translation>
    </message>
    <message>
        <source>CHARS</source>
        <translation>KARAKTERLER</translation>
    </message>
    <message>
        <source>The seed of the generated cases (default: a new one, shown in every report).</source>
        <translation>Rastgele durumların tohumu (varsayılan: yeni bir tohum; her raporda yazılır).</translation>
    </message>
    <message>
        <source>[options] CASES PROGRAM-OR-FOLDER...</source>
        <translation>[seçenekler] DURUMLAR PROGRAM-YA-DA-KLASÖR...</translation>
    </message>
    <message>
        <source>Reports go into a temporary file beside each and take its place only when
the grading is complete: a grading interrupted (Ctrl+C, SIGTERM, a reader
of standard output that goes away) leaves the previous reports as they
were. A device, a FIFO or /dev/stdout is written as results come; &quot;-&quot; is
standard output, in the table&apos;s place, so --json - streams the JSON. An
output that is an input (the case table, the class list, the reference,
a program) or another output is refused with exit status 2.

File names are bytes: a name that is not valid UTF-8 is shown with each
such byte as \xFC in the table, the CSV and JUnit, and is in the JSON as
the character U+DC80 plus the byte (&quot;\udcfc&quot;), as Python&apos;s
surrogateescape reads it: os.fsencode gives the name&apos;s bytes back.

</source>
        <translation>Raporlar her birinin yanındaki geçici bir dosyaya yazılır ve ancak
değerlendirme tamamlandığında onun yerine geçer: yarıda kesilen bir
değerlendirme (Ctrl+C, SIGTERM, standart çıktının okuyucusunun gitmesi)
önceki raporları olduğu gibi bırakır. Bir aygıta, bir FIFO&apos;ya ya da
/dev/stdout&apos;a sonuçlar geldikçe yazılır; &quot;-&quot; standart çıktıdır, tablonun
yerine geçer; böylece --json - JSON&apos;u akıtır. Girdilerden biri (durum
tablosu, sınıf listesi, başvuru programı, bir program) ya da başka bir
çıktı olan çıktı 2 çıkış durumuyla reddedilir.

Dosya adları bayttır: geçerli UTF-8 olmayan bir adın böyle her baytı
tabloda, CSV&apos;de ve JUnit&apos;te \xFC olarak gösterilir; JSON&apos;da U+DC80 artı
bayt karakteridir (&quot;\udcfc&quot;), Python&apos;un surrogateescape&apos;i onu böyle
okur: os.fsencode adın baytlarını geri verir.

</translation>
    </message>
    <message>
        <source>the output %1 %2 is also the output %3 %4</source>
        <translation>%1 %2 çıktısı, %3 %4 çıktısıyla aynı</translation>
    </message>
    <message>
        <source>the output %1 %2 is the case table %3</source>
        <translation>%1 %2 çıktısı, %3 durum tablosunun kendisi</translation>
    </message>
    <message>
        <source>the output %1 %2 is the class list %3</source>
        <translation>%1 %2 çıktısı, %3 sınıf listesinin kendisi</translation>
    </message>
    <message>
        <source>the output %1 %2 is the reference program %3</source>
        <translation>%1 %2 çıktısı, %3 başvuru programının kendisi</translation>
    </message>
    <message>
        <source>the output %1 %2 is the program file %3</source>
        <translation>%1 %2 çıktısı, %3 program dosyasının kendisi</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>%1 yaratılamıyor: %2</translation>
    </message>
    <message>
        <source>number</source>
        <translation>numara</translation>
    </message>
    <message>
        <source>name</source>
        <translation>ad</translation>
    </message>
    <message>
        <source>generated cases</source>
        <translation>üretilen durumlar</translation>
    </message>
    <message>
        <source>%1 holds no student</source>
        <translation>%1 hiç öğrenci içermiyor</translation>
    </message>
    <message>
        <source>Show only the points of each program on the terminal, without the cases and the failures.</source>
        <translation>Uçbirimde her programın yalnızca puanını göster, durumlar ve kalınan durumlar olmadan.</translation>
    </message>
    <message>
        <source>The class list: a row for every student on it, in its order, a submission or not (see below).</source>
        <translation>Sınıf listesi: listedeki her öğrenciye, listedeki sırayla, teslim etmiş olsun olmasın bir satır (aşağıya bakın).</translation>
    </message>
    <message>
        <source>--alphabet holds a control character</source>
        <translation>--alphabet bir denetim karakteri içeriyor</translation>
    </message>
    <message>
        <source>--length and --position: an inscription of %1 cells from position %2 does not fit on the tape of %3 cells</source>
        <translation>--length ve --position: %2 konumundan başlayan %1 hücrelik bir yazı %3 hücrelik banda sığmaz</translation>
    </message>
    <message>
        <source>%1 fields: a student&apos;s line has a number, a name and, if need be, a file name or pattern, separated by tabs or semicolons</source>
        <translation>%1 alan: bir öğrenci satırında sekme ya da noktalı virgülle ayrılmış bir numara, bir ad ve gerekirse bir dosya adı ya da örüntü bulunur</translation>
    </message>
    <message>
        <source>no student number</source>
        <translation>öğrenci numarası yok</translation>
    </message>
    <message>
        <source>the student number %1 is on the list twice</source>
        <translation>%1 öğrenci numarası listede iki kez var</translation>
    </message>
    <message>
        <source>%1 is given twice, graded once</source>
        <translation>%1 iki kez verildi, bir kez notlandırıldı</translation>
    </message>
    <message>
        <source>%1 is the same file as %2, graded once on the row of %3</source>
        <translation>%1, %2 ile aynı dosya; %3 satırında bir kez notlandırıldı</translation>
    </message>
    <message>
        <source>no submission</source>
        <translation>teslim yok</translation>
    </message>
    <message>
        <source>the files of %1 %2 (%3): %4; %5 is graded</source>
        <translation>%1 %2 öğrencisinin dosyaları (%3): %4; %5 notlandırıldı</translation>
    </message>
    <message>
        <source>Student</source>
        <translation>Öğrenci</translation>
    </message>
    <message>
        <source>Files that match nobody on the class list:</source>
        <translation>Sınıf listesinde kimseye uymayan dosyalar:</translation>
    </message>
    <message>
        <source>%1 (%2 words)</source>
        <translation>%1 (%2 sözcük)</translation>
    </message>
    <message>
        <source>%1 (%2 words: no more distinct ones)</source>
        <translation>%1 (%2 sözcük: birbirinden farklı bu kadar var)</translation>
    </message>
    <message>
        <source>a loop</source>
        <translation>bir döngü</translation>
    </message>
    <message>
        <source>step limit exceeded: %1 steps without a stop, and no loop proved</source>
        <translation>adım sınırı aşıldı: %1 adımda sonlanmadı, bir döngü de kanıtlanmadı</translation>
    </message>
    <message>
        <source>stopped with %1, expected a loop</source>
        <translation>%1 ile sonlandı, bir döngü bekleniyordu</translation>
    </message>
    <message>
        <source>never stops: from step μ = %1 on, the machine comes back to the same state, head and tape every λ = %2 steps</source>
        <translation>hiç sonlanmaz: μ = %1. adımdan başlayarak makine her λ = %2 adımda aynı duruma, konuma ve banda döner</translation>
    </message>
    <message>
        <source>--all-words would make %1 cases (every word of %2 to %3 symbols over %4), more than the %5 allowed</source>
        <translation>--all-words %1 durum oluştururdu (%4 üzerinde %2 ile %3 simge arası her sözcük); izin verilen en çok %5</translation>
    </message>
    <message>
        <source>more than 2^64</source>
        <translation>2^64&apos;ten çok</translation>
    </message>
    <message>
        <source>Add N cases of distinct random words, each expected to end as the reference ends (needs --reference).</source>
        <translation>Birbirinden farklı N rastgele sözcükle N durum ekler; her biri örnek programın bittiği gibi bitmelidir (--reference gerekir).</translation>
    </message>
    <message>
        <source>Add a case for every word over the alphabet of the lengths --length gives, shortest first, each expected to end as the reference ends (needs --reference; at most %1 words).</source>
        <translation>Abecenin --length ile verilen uzunluklardaki her sözcüğü için, en kısası önce, bir durum ekler; her biri örnek programın bittiği gibi bitmelidir (--reference gerekir; en çok %1 sözcük).</translation>
    </message>
    <message>
        <source>The symbols of the generated inscriptions, in the order words are sorted by (default: those of the table&apos;s inscriptions, or 01).</source>
        <translation>Üretilen ilk bantların simgeleri, sözcüklerin sıralandığı sırayla (varsayılan: tablodaki ilk bantların simgeleri, yoksa 01).</translation>
    </message>
    <message>
        <source>The length of the generated inscriptions (default 1-8, with --all-words 0-6).</source>
        <translation>Üretilen ilk bantların uzunluğu (varsayılan 1-8, --all-words ile 0-6).</translation>
    </message>
    <message>
        <source>The start position of the generated cases (default: the position most of the table&apos;s cases use, or 0).</source>
        <translation>Üretilen durumların ilk konumu (varsayılan: tablodaki durumların çoğunun kullandığı konum, yoksa 0).</translation>
    </message>
    <message>
        <source>--random and --all-words cannot be used together: --all-words already has every word</source>
        <translation>--random ile --all-words birlikte kullanılamaz: --all-words zaten her sözcüğü içerir</translation>
    </message>
    <message>
        <source>--all-words needs --reference: the generated cases expect what the reference does</source>
        <translation>--all-words için --reference gerekir: üretilen durumlar örnek programın yaptığını bekler</translation>
    </message>
    <message>
        <source>--seed has no use with --all-words: its words are not drawn at random</source>
        <translation>--seed, --all-words ile bir işe yaramaz: onun sözcükleri rastgele seçilmez</translation>
    </message>
    <message>
        <source>--%1 has no use without --random or --all-words</source>
        <translation>--%1, --random ya da --all-words olmadan bir işe yaramaz</translation>
    </message>
    <message>
        <source>--alphabet names the symbol %1 twice</source>
        <translation>--alphabet %1 simgesini iki kez veriyor</translation>
    </message>
    <message>
        <source>Generated cases, with --reference: --random N adds N distinct words drawn
at random; --all-words adds every word of the lengths --length gives, the
shorter first and words of one length in the order of the symbols in
--alphabet (shortlex order), at most %1 of them. Each is
expected to end as the reference ends, and the table may then hold no
case at all. A random case that fails is made smaller before it is
reported: a symbol dropped, or one replaced by the alphabet&apos;s first, for
as long as the program still fails it in the same way. For every program
the reports name the shortest generated word it fails on, with the
varnok-run command that repeats the run. Every report states the settings
and the number of words.

</source>
        <translation>Üretilen durumlar, --reference ile: --random N, rastgele seçilmiş ve
birbirinden farklı N sözcük ekler; --all-words, --length ile verilen
uzunluklardaki her sözcüğü ekler: kısası önce, aynı uzunluktakiler
--alphabet içindeki simgelerin sırasıyla (kısa-sözlük sırası), en çok %1
sözcük. Her biri örnek programın bittiği gibi bitmelidir; tabloda o
zaman hiç durum olmayabilir. Kalınan rastgele bir durum bildirilmeden
önce küçültülür: program onda aynı biçimde kaldıkça bir simgesi atılır
ya da biri abecenin ilk simgesiyle değiştirilir. Raporlar her program
için kaldığı en kısa üretilmiş sözcüğü ve çalışmayı yineleyen varnok-run
komutunu verir. Her rapor ayarları ve sözcük sayısını belirtir.

</translation>
    </message>
    <message>
        <source>%1 generated cases left out (%2): the reference reaches the step limit of %3 steps</source>
        <translation>üretilen %1 durum çıkarıldı (%2): örnek program %3 adımlık adım sınırına ulaşıyor</translation>
    </message>
    <message>
        <source>the empty word</source>
        <translation>boş sözcük</translation>
    </message>
    <message>
        <source>%1, case %2 (%3, made smaller from %4 to %5): %6 — %7</source>
        <translation>%1, durum %2 (%3, %4 sözcüğünden %5 sözcüğüne küçültüldü): %6 — %7</translation>
    </message>
    <message>
        <source>%1: the shortest failing word is %2 (case %3 at position %4): %5 — %6</source>
        <translation>%1: kaldığı en kısa sözcük %2 (durum %3, konum %4): %5 — %6</translation>
    </message>
    <message>
        <source>The same machine (states renumbered, rules reordered, comments dropped):</source>
        <translation>Aynı makine (durumlar yeniden numaralanınca, kurallar sıralanınca, açıklamalar atılınca):</translation>
    </message>
    <message>
        <source>Nearly the same machine (at most %1 rules differ, counted after the renumbering):</source>
        <translation>Neredeyse aynı makine (yeniden numaralamadan sonra en çok %1 kural farklı):</translation>
    </message>
    <message>
        <source>%1 and %2: 1 rule differs</source>
        <translation>%1 ve %2: 1 kural farklı</translation>
    </message>
    <message>
        <source>%1 and %2: %3 rules differ</source>
        <translation>%1 ve %2: %3 kural farklı</translation>
    </message>
    <message>
        <source>Files with the same bytes:</source>
        <translation>Baytları aynı olan dosyalar:</translation>
    </message>
    <message>
        <source>and %1 more: varnok-run --check %2</source>
        <translation>ve %1 bulgu daha: varnok-run --check %2</translation>
    </message>
    <message>
        <source>the program did not stop within the case&apos;s step limit</source>
        <translation>program durumun adım sınırı içinde durmadı</translation>
    </message>
    <message>
        <source>the program runs in a loop and never stops</source>
        <translation>program bir döngüde dönüyor ve hiç durmuyor</translation>
    </message>
    <message>
        <source>the program stopped otherwise than expected</source>
        <translation>program beklenenden başka biçimde sonlandı</translation>
    </message>
    <message>
        <source>the program stopped as expected, but the tape is not the one expected</source>
        <translation>program beklendiği gibi sonlandı, ama bant beklenen bant değil</translation>
    </message>
    <message>
        <source>Feedback: %1</source>
        <translation>Geri bildirim: %1</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Dosya:</translation>
    </message>
    <message>
        <source>Points:</source>
        <translation>Puan:</translation>
    </message>
    <message>
        <source>Every case fails:</source>
        <translation>Bütün durumlarda kaldı:</translation>
    </message>
    <message>
        <source>What the program check finds</source>
        <translation>Program denetiminin bulguları</translation>
    </message>
    <message>
        <source>The same as varnok-run --check says; the cause of a failure is often here.</source>
        <translation>varnok-run --check komutunun söylediklerinin aynısı; bir kalmanın nedeni çoğu kez buradadır.</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Satır</translation>
    </message>
    <message>
        <source>Case %1, a hidden case:</source>
        <translation>%1. durum, gizli bir durum:</translation>
    </message>
    <message>
        <source>Case %1 (%2):</source>
        <translation>%1. durum (%2):</translation>
    </message>
    <message>
        <source>Inscription:</source>
        <translation>İlk bant:</translation>
    </message>
    <message>
        <source>, from position %1</source>
        <translation>, %1 konumundan</translation>
    </message>
    <message>
        <source>Expected:</source>
        <translation>Beklenen:</translation>
    </message>
    <message>
        <source>What happened:</source>
        <translation>Olan:</translation>
    </message>
    <message>
        <source>Repeat it with:</source>
        <translation>Yinelemek için:</translation>
    </message>
    <message>
        <source>Failed cases</source>
        <translation>Kalınan durumlar</translation>
    </message>
    <message>
        <source>Every case passed.</source>
        <translation>Bütün durumlardan geçti.</translation>
    </message>
    <message>
        <source>The shortest failing word</source>
        <translation>Kalınan en kısa sözcük</translation>
    </message>
    <message>
        <source>The run of case %1, step by step</source>
        <translation>%1. durumun çalışması, adım adım</translation>
    </message>
    <message>
        <source>The run is too large to draw.</source>
        <translation>Çalışma çizilemeyecek kadar büyük.</translation>
    </message>
    <message>
        <source>A hidden case failed: %1.</source>
        <translation>Gizli bir durumda kaldı: %1.</translation>
    </message>
    <message>
        <source>Points: %1 of %2 (%3%)</source>
        <translation>Puan: %1 / %2 (%%3)</translation>
    </message>
    <message>
        <source>Every case fails: %1</source>
        <translation>Bütün durumlarda kaldı: %1</translation>
    </message>
    <message>
        <source>Case %1 (%2) failed</source>
        <translation>%1. durum (%2): kaldı</translation>
    </message>
    <message>
        <source>stops with &quot;%1&quot;</source>
        <translation>&quot;%1&quot; ile sonlanır</translation>
    </message>
    <message>
        <source>stops with an error</source>
        <translation>bir hatayla sonlanır</translation>
    </message>
    <message>
        <source>never stops</source>
        <translation>hiç durmaz</translation>
    </message>
    <message>
        <source>the tape %1</source>
        <translation>bant %1</translation>
    </message>
    <message>
        <source>hidden</source>
        <translation>gizli</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Durum</translation>
    </message>
    <message>
        <source>Inscription</source>
        <translation>İlk bant</translation>
    </message>
    <message>
        <source>Expected</source>
        <translation>Beklenen</translation>
    </message>
    <message>
        <source>What happened</source>
        <translation>Olan</translation>
    </message>
    <message>
        <source>The command that repeats it</source>
        <translation>Yineleyen komut</translation>
    </message>
    <message>
        <source>Grades: %1</source>
        <translation>Notlar: %1</translation>
    </message>
    <message>
        <source>%1 cases, %2 points in all; graded on %3 (UTC).</source>
        <translation>%1 durum, toplam %2 puan; notlandırma zamanı %3 (UTC).</translation>
    </message>
    <message>
        <source>Reference: %1.</source>
        <translation>Örnek program: %1.</translation>
    </message>
    <message>
        <source>How many pass each case</source>
        <translation>Her durumdan kaç program geçti</translation>
    </message>
    <message>
        <source>Passed</source>
        <translation>Geçen</translation>
    </message>
    <message>
        <source>share</source>
        <translation>oran</translation>
    </message>
    <message>
        <source>Copies</source>
        <translation>Kopyalar</translation>
    </message>
    <message>
        <source>--gradescope and --vpl grade one submission, and %1 were given</source>
        <translation>--gradescope ve --vpl tek bir teslimi notlandırır, oysa %1 teslim verildi</translation>
    </message>
    <message>
        <source>Write the teacher&apos;s page: one self-contained HTML file with the class, each case&apos;s pass rate, the copies and every student&apos;s failures (Turkish).</source>
        <translation>Öğretmen sayfasını yaz: sınıfı, her durumun geçilme oranını, kopyaları ve her öğrencinin kaldığı durumları içeren, kendi başına okunan tek bir HTML dosyası (Türkçe).</translation>
    </message>
    <message>
        <source>FOLDER</source>
        <translation>KLASÖR</translation>
    </message>
    <message>
        <source>Write one HTML file a student into FOLDER, in Turkish, with the points, the failures, the check&apos;s findings and a picture of a failed run; hidden cases stay hidden.</source>
        <translation>KLASÖR içine her öğrenci için Türkçe bir HTML dosyası yaz: puan, kalınan durumlar, denetimin bulguları ve kalınan bir çalışmanın resmi; gizli durumlar gizli kalır.</translation>
    </message>
    <message>
        <source>Write Gradescope&apos;s results.json for one submission (an autograder&apos;s /autograder/results/results.json).</source>
        <translation>Tek bir teslim için Gradescope&apos;un results.json dosyasını yaz (bir otomatik notlandırıcının /autograder/results/results.json dosyası).</translation>
    </message>
    <message>
        <source>Write Moodle VPL&apos;s evaluation (comments and &quot;Grade :=&gt;&gt;&quot;) for one submission on standard output, instead of the table.</source>
        <translation>Tek bir teslim için Moodle VPL değerlendirmesini (açıklamalar ve &quot;Grade :=&gt;&gt;&quot;) tablo yerine standart çıktıya yaz.</translation>
    </message>
    <message>
        <source>The case table is a text file, UTF-8 or windows-1254 (a file that is not
valid UTF-8 is read as windows-1254). One case a line, its columns
separated by tabs; blank lines and lines starting with # are skipped, so
a first line of column names may start with #. Trailing empty columns may
be left out. The columns, and what an empty one means:
  1 name         shown in the reports (empty: the line number)
  2 position     the start position, 0 to %2 (empty: 0)
  3 inscription  the start inscription (empty: nothing written)
  4 stop         normal: the run ends with &quot;normal sonlanma.&quot;; error: any
                 other stop but the step limit and a loop; loop (or döngü):
                 the run never stops, as proved by a loop, and its tape
                 is not checked (leave the tape column empty or -); or
                 one stop text exactly, such as &quot;bant aşımı!&quot; (empty: not
                 checked)
  5 tape         the cells from the first to the last that is not blank,
                 blanks between them written as 0; - means not checked
                 (empty: an all-blank tape)
  6 steps        the step limit; a run that reaches it fails the case with
                 &quot;step limit exceeded&quot; (empty: %1)
  7 points       the weight of the case (empty: 1)
  8 hidden       gizli: the students&apos; feedback never shows the case&apos;s
                 inscription or tape (empty: shown)
With --reference, a case whose stop and tape columns are both empty takes
the reference program&apos;s stop and tape as expected, or a loop when the
reference loops; a case whose reference run reaches the step limit is
left out, with a note.

Every run is watched for a loop: a run that comes back to the state, head
and tape it had after an earlier step repeats itself for ever. Its case
fails at once, unless it expects a loop, with the first step of the loop
(μ) and its length (λ) in the reason.

</source>
        <translation>Durum tablosu bir metin dosyasıdır, UTF-8 ya da windows-1254 (geçerli UTF-8
olmayan bir dosya windows-1254 olarak okunur). Her satırda bir durum vardır,
sütunları sekmeyle (Tab) ayrılır; boş satırlar ve # ile başlayan satırlar
atlanır, bu yüzden sütun adlarını veren bir ilk satır # ile başlayabilir.
Sondaki boş sütunlar yazılmayabilir. Sütunlar ve boş bırakıldıklarında
anlamları:
  1 ad           raporlarda gösterilir (boş: satır numarası)
  2 konum        ilk konum, 0 ile %2 arası (boş: 0)
  3 ilk bant     ilk bant yazısı (boş: hiçbir şey yazılmaz)
  4 sonlanma     normal: çalışma &quot;normal sonlanma.&quot; ile biter; error: adım
                 sınırı ve döngü dışında herhangi başka bir sonlanma; loop
                 (ya da döngü): çalışma hiç sonlanmaz, bir döngüyle
                 kanıtlanır ve bandı denetlenmez (bant sütunu boş ya da -);
                 ya da tam olarak bir sonlanma metni, örneğin &quot;bant aşımı!&quot;
                 (boş: denetlenmez)
  5 bant         boş olmayan ilk hücreden son hücreye kadar hücreler, aradaki
                 boş hücreler 0 yazılır; - denetlenmez demektir
                 (boş: tümüyle boş bir bant)
  6 adım         adım sınırı; buna ulaşan bir çalışma &quot;adım sınırı aşıldı&quot;
                 ile kalır (boş: %1)
  7 puan         durumun ağırlığı (boş: 1)
  8 gizli        gizli: öğrencilerin geri bildirimi durumun ilk bandını ya
                 da bandını hiç göstermez (boş: gösterilir)
--reference ile, sonlanma ve bant sütunlarının ikisi de boş olan bir durum
örnek programın sonlanmasını ve bandını, örnek program döngüye giriyorsa
bir döngü bekler; örnek programın adım sınırına ulaştığı bir durum bir
notla çıkarılır.

Her çalışmada döngü aranır: daha önceki bir adımdaki durumuna, konumuna
ve bandına geri dönen bir çalışma kendini sonsuza dek yineler. Döngü
beklemiyorsa durumu hemen kalır; nedende döngünün ilk adımı (μ) ve
uzunluğu (λ) yazar.

</translation>
    </message>
    <message>
        <source>On a terminal a table shows a row a program and a column a case (more
than 20 side by side in groups of ten, each headed by the number of its
first case), with the points and the percentage rounded to the nearest
tenth, and under it the first reason of every failed case, ending with
the varnok-run command that repeats the run. The table fits the
terminal&apos;s width: a long name is cut in the middle, and the cases that do
not fit go on further lines of the row. Into a pipe or a file every row is
one line. Control characters are shown in caret notation (^[ for ESC).
A progress bar goes to standard error when it is a terminal and grading
takes more than a second.

A program file whose name begins with - is given after --, which ends
the options: varnok-grade cases.tsv -- -2+3.vnk

CSV: UTF-8 with a byte order mark, fields separated by semicolons and
numbers written with a decimal comma, as a spreadsheet in a Turkish locale
reads them; a row a program, a column a case (1 passed, 0 failed), then
the points, the percentage and why a program could not be graded.
A field that a spreadsheet would read as a formula (one that begins with
= or @, or with + or - followed by more than letters) is written after
an apostrophe. With --random, the settings of the generated cases follow
the table after an empty row, on a line that begins with #.

The class list of --roster is a text file like the case table: a student
a line, with the student number, the name and the submission&apos;s file name
or a pattern with * and ? that finds it (empty: a file whose name holds
the number), separated by tabs or semicolons. A first line of column
names is skipped. Every student gets a row, in the list&apos;s order; one
without a file fails every case with &quot;no submission&quot;, and the files
that match nobody follow the class. A file given twice, or under a second
name (a hard or symbolic link), is graded once, with a note.

--html and --feedback write Turkish pages that need no network and no
script, and the rest of such a run is in Turkish too. A student&apos;s page
names a hidden case (gizli in the eighth column) and the kind of its
failure, never its inscription or tape. --gradescope and --vpl grade one
submission in the format of Gradescope&apos;s autograder (results.json) or
Moodle VPL (Grade :=&gt;&gt; on standard output, scaled to VPL_GRADEMAX).

A program file that cannot be read, is a folder, a FIFO or a device, is
larger than 262,144 bytes, holds a zero byte (a binary file) or no text
fails every case with that reason; the other programs are not affected.

Exit status:
  0  every case of every program passed
  1  some case failed
  2  a usage error, a case table that cannot be read or has bad lines
     (each reported as CASES:LINE: message), a reference program that
     cannot be read, or output that could not be written
</source>
        <translation>Uçbirimde bir tablo, her program için bir satır ve her durum için bir sütun
gösterir (20&apos;den fazla durum onarlı gruplar halinde yan yana durur, her
grubun başında ilk durumunun numarası yazar); yanında puan ve en yakın
onda bire yuvarlanmış yüzde, altında da kalınan her durumun ilk nedeni ve
çalışmayı yineleyen varnok-run komutu yer alır. Tablo uçbirimin genişliğine
sığar: uzun bir ad ortasından kısaltılır, yana sığmayan durumlar satırın
sonraki satırlarına geçer. Bir boruya ya da dosyaya her satır tek satır
olarak yazılır. Denetim karakterleri şapka gösterimiyle yazılır (ESC için
^[). Standart hata bir uçbirimse ve notlandırma bir saniyeden uzun sürerse
orada bir ilerleme çubuğu görünür.

Adı - ile başlayan bir program dosyası, seçenekleri bitiren -- işaretinden
sonra verilir: varnok-grade cases.tsv -- -2+3.vnk

CSV: bayt sırası imli UTF-8; alanlar noktalı virgülle ayrılır, sayılar
ondalık virgülle yazılır, Türkçe ayarlı bir hesap tablosunun okuduğu gibi;
her program bir satır, her durum bir sütun (1 geçti, 0 kaldı), ardından
puan, yüzde ve programın neden notlandırılamadığı. Bir hesap tablosunun
formül olarak okuyacağı bir alanın (= ya da @ ile, veya + ya da - ve
ardından harflerden başka bir şeyle başlayan) önüne kesme işareti konur.
--random ile üretilen durumların ayarları, tablodan sonra boş bir satırın
ardından # ile başlayan bir satırda yazılır.

--roster ile verilen sınıf listesi de durum tablosu gibi bir metin
dosyasıdır: her satırda bir öğrenci; öğrenci numarası, ad ve teslim edilen
dosyanın adı ya da onu bulan * ve ? içeren bir örüntü (boş: adında numara
geçen dosya), sekme ya da noktalı virgülle ayrılır. Sütun adlarını veren
bir ilk satır atlanır. Her öğrenci listedeki sırayla bir satır alır;
dosyası olmayan bir öğrenci bütün durumlarda &quot;teslim yok&quot; nedeniyle kalır,
kimseye uymayan dosyalar sınıftan sonra gelir. İki kez verilen ya da ikinci
bir adla (sabit ya da sembolik bağ) verilen bir dosya bir notla bir kez
notlandırılır.

--html ve --feedback ağ ve betik gerektirmeyen Türkçe sayfalar yazar;
böyle bir çalışmanın geri kalanı da Türkçedir. Bir öğrencinin sayfası
gizli bir durumu (sekizinci sütunda gizli) ve kalma biçimini söyler, ilk
bandını ya da bandını asla göstermez. --gradescope ve --vpl tek bir teslimi
Gradescope otomatik notlandırıcısının (results.json) ya da Moodle VPL&apos;nin
(standart çıktıda VPL_GRADEMAX&apos;a göre ölçeklenmiş Grade :=&gt;&gt;) biçiminde
notlandırır.

Okunamayan, klasör, FIFO ya da aygıt olan, 262.144 bayttan büyük olan,
sıfır baytı içeren (ikili dosya) ya da hiç metin içermeyen bir program
dosyası bütün durumlarda bu nedenle kalır; öteki programlar etkilenmez.

Çıkış durumu:
  0  her programın her durumu geçti
  1  bazı durumlar kaldı
  2  bir kullanım hatası, okunamayan ya da hatalı satırları olan bir durum
     tablosu (her biri DURUMLAR:SATIR: ileti olarak bildirilir), okunamayan
     bir örnek program ya da yazılamayan çıktı
</translation>
    </message>
    <message>
        <source>made smaller to &quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot; sözcüğüne küçültüldü: %2</translation>
    </message>
    <message>
        <source>as the reference program ends</source>
        <translation>örnek programın bittiği gibi biter</translation>
    </message>
</context>
</TS>
