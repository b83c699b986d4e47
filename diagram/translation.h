#pragma once
// The Turkish of the pictures' own texts (the notes, the caption, the key),
// for a program that draws them: installed when the locale is Turkish, as
// the command-line programs install their own.

#include <QLocale>

namespace diagram {

// Call after the application object is made, before any picture is drawn.
// `locale` Turkish installs the Turkish whatever the user's locale.
void loadTranslation(const QLocale &locale = QLocale::system());

} // namespace diagram
