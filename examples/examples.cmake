# The sample programs, as installed and drawn into the documents.
set(VARNOK_EXAMPLES
  sayac.vnk azalt.vnk ikili-toplama.vnk
  toplama.vnk cikarma.vnk carpma.vnk karsilastir.vnk
  kopya.vnk ters.vnk palindrom.vnk anbn.vnk parantez.vnk
  kunduz3.vnk kunduz.vnk sonsuz.vnk
  cift-tek.vnk buyuk-harf.vnk
)
# Case tables for varnok-grade, installed beside the programs they grade.
set(VARNOK_CASE_TABLES sayac-durumlar.tsv palindrom-durumlar.tsv)
