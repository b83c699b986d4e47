#pragma once
// The language of a command-line program: Turkish when the user's locale is
// Turkish (LC_ALL, LC_MESSAGES, LANG, LANGUAGE), English otherwise. The texts
// are written in English in the code and translated through Qt's translation
// (a Turkish .ts compiled by lrelease, see cmake/VarnokTranslations.cmake).
// The machine's own texts ("Program çalıştırıldı.", the stop reasons, the
// status line) are the same in every language.

#include <QLocale>
#include <QString>

namespace cli {

// Installs the Turkish of this library and of the program's own texts, the
// resource ":/translations/PROGRAM_tr.qm", when the locale is Turkish.
// Call it after the QCoreApplication is made, before any text is shown.
// `locale` Turkish installs the Turkish whatever the user's locale (for
// pages that are always Turkish).
void loadTranslation(const QString &program, const QLocale &locale = QLocale::system());

} // namespace cli
