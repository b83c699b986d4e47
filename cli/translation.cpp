#include "translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace cli {

namespace {

void install(const QString &name, const QLocale &locale)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Only the Turkish translation exists: another locale finds no file and
    // keeps the English texts.
    if (translator->load(locale, name, QStringLiteral("_"), QStringLiteral(":/translations")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void loadTranslation(const QString &program, const QLocale &locale)
{
    install(QStringLiteral("varnok-cli"), locale);
    install(program, locale);
}

} // namespace cli
