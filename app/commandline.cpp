/*
 * Decides whether an edition opens its window or ends at once with a status. The arguments are
 * decoded and tried on plainStart first; when it refuses them, a short-lived application object is
 * made, the translation is loaded, and readWithTexts parses them and prints what is due. A result
 * without a status means that the window starts, with the file if one was given.
 */
#include "commandline.h"

#include "cli/commandline.h"
#include "cli/translation.h"

#include <QCoreApplication>
#include <QStringList>

namespace app {

namespace {

struct Text {
    // Gives the struct a static tr() with the context "app", so that plain functions can translate
    // without a QObject.
    Q_DECLARE_TR_FUNCTIONS(app)
};

bool takesFile(const QString &program)
{
    return program == QLatin1String("Varnok");
}

// What the window itself would show for these arguments: no option, and
// no more files than the edition takes. The common start, from a menu or a
// file manager, is decided here without any text or translation.
bool plainStart(const QString &program, const QStringList &arguments)
{
    for (const QString &a : arguments.mid(1)) {
        // Even "--" alone is refused here, since only the full parser knows where the options end.
        if (a.startsWith(QLatin1Char('-')))
            return false;
    }
    // The program's name is not counted: `Varnok a.vnk` gives 2 - 1 = 1 and passes, while
    // `VarnokLite a.vnk` fails 1 <= 0 and goes on to get its error text.
    return arguments.size() - 1 <= (takesFile(program) ? 1 : 0);
}

EditionArguments readWithTexts(const QString &program, const QStringList &arguments)
{
    const bool full = takesFile(program);
    cli::CommandLine commandLine({full ? Text::tr("[options] [FILE]") : Text::tr("[options]")}, QStringLiteral(VARNOK_VERSION));
    switch (commandLine.parse(arguments)) {
    case cli::CommandLine::Help: {
        const QString description = full
            ? Text::tr("Opens the window of Varnok, a simulator of a single-tape Turing machine with a\n"
                       "Turkish interface. FILE, a machine program (.vnk), is loaded at start as\n"
                       "Dosya, Yükle... loads it. A file whose name starts with \"-\" is given\n"
                       "after \"--\": Varnok -- -file.vnk\n")
            : Text::tr("Opens the window of VarnokLite, the reduced edition of Varnok: a program is\n"
                       "typed in, never loaded from a file.\n");
        const QString details = Text::tr("The window needs a display. To run a program without one, use varnok-run;\n"
                                         "varnok-grade grades programs, varnok-graph draws them. See man %1.\n")
                                    .arg(program);
        return {commandLine.printHelp(description, details), QString()};
    }
    case cli::CommandLine::Version:
        return {commandLine.printVersion(), QString()};
    case cli::CommandLine::Error:
        return {commandLine.usageError(commandLine.problem()), QString()};
    case cli::CommandLine::Run:
        break;
    }
    const QStringList files = commandLine.positionalArguments();
    // The limit is also the index of the first file too many: Varnok given a.vnk and b.vnk names
    // b.vnk, VarnokLite names a.vnk.
    if (files.size() > (full ? 1 : 0)) {
        const QString extra = files.at(full ? 1 : 0);
        return {commandLine.usageError(full ? cli::CommandLine::unexpectedArgument(extra)
                                            : Text::tr("unexpected argument '%1': VarnokLite opens no files, "
                                                       "Varnok does")
                                                  .arg(extra)),
                QString()};
    }
    // value(0) yields an empty string when no file was given, where at(0) would assert.
    return {std::nullopt, files.value(0)};
}

} // namespace

EditionArguments readEditionArguments(const QString &program, int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (plainStart(program, arguments))
        return {std::nullopt, arguments.value(1)};

    // The texts need an application object for their translation; it goes
    // before the caller makes the one for the windows.
    int count = 1;
    // QCoreApplication keeps references to the count and the array, so both are declared before it
    // and outlive it.
    char *first[] = {argv[0], nullptr};
    QCoreApplication texts(count, first);
    QCoreApplication::setApplicationName(program);
    cli::loadTranslation(QStringLiteral("varnok-app"));
    return readWithTexts(program, arguments);
}

} // namespace app
