# The sample programs, as installed and drawn into the documents.
set(VARNOK_EXAMPLES
  sayac.vnk azalt.vnk ikili-toplama.vnk
  toplama.vnk cikarma.vnk carpma.vnk karsilastir.vnk
  kopya.vnk ters.vnk palindrom.vnk anbn.vnk parantez.vnk
  kunduz3.vnk kunduz.vnk sonsuz.vnk
  cift-tek.vnk buyuk-harf.vnk
)
# Case tables for varnok-grade, installed beside the programs they grade.
set(VARNOK_CASE_TABLES
  sayac-durumlar.tsv azalt-durumlar.tsv ikili-toplama-durumlar.tsv
  toplama-durumlar.tsv cikarma-durumlar.tsv carpma-durumlar.tsv karsilastir-durumlar.tsv
  kopya-durumlar.tsv ters-durumlar.tsv palindrom-durumlar.tsv anbn-durumlar.tsv parantez-durumlar.tsv
  kunduz3-durumlar.tsv kunduz-durumlar.tsv sonsuz-durumlar.tsv
  cift-tek-durumlar.tsv buyuk-harf-durumlar.tsv
)
