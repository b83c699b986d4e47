#include "translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace cli {

namespace {

void install(const QString &name)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Only the Turkish translation exists: another locale finds no file and
    // keeps the English texts.
    if (translator->load(QLocale::system(), name, QStringLiteral("_"), QStringLiteral(":/translations")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void loadTranslation(const QString &program)
{
    install(QStringLiteral("varnok-cli"));
    install(program);
}

} // namespace cli
