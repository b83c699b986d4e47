#include "translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace diagram {

void loadTranslation()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Only the Turkish translation exists: another locale finds no file and
    // keeps the English texts.
    if (translator->load(QLocale::system(), QStringLiteral("varnok-diagram"), QStringLiteral("_"),
                         QStringLiteral(":/translations")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace diagram
