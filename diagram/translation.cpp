#include "translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace diagram {

void loadTranslation(const QLocale &locale)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Only the Turkish translation exists: another locale finds no file and
    // keeps the English texts.
    if (translator->load(locale, QStringLiteral("varnok-diagram"), QStringLiteral("_"),
                         QStringLiteral(":/translations")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace diagram
