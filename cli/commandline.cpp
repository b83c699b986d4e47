/*
 * Keeps the program's options twice, in Qt's parser and in a list of specs: the parser reads the
 * arguments, while the specs serve to word its failures and to print the help. Options are added
 * first, then parse() is called, which prints nothing and leaves it to the caller to act on its
 * result. The first parse() also adds the help and version options, so the help text lists them
 * only after it.
 */
#include "commandline.h"

#include "output.h"
#include "text.h"

#include <QCoreApplication>

namespace cli {

namespace {

QString name()
{
    return QCoreApplication::applicationName();
}

// Help lines end before column 80; explanations start after 20 characters and have 79 - 20 = 59
// left.
constexpr qsizetype Width = 79;
constexpr qsizetype Column = 20;

} // namespace

// Fills each line with as many words as fit. Runs of spaces shrink to one, and a word longer than
// the width stays whole on a line of its own. With width 10, "print the help" breaks before
// "help", as 9 + 1 + 4 is over 10.
QStringList wrap(const QString &text, qsizetype width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        if (!line.isEmpty())
            line += QLatin1Char(' ');
        line += word;
    }
    // An empty text still gives one empty line; helpText() needs it to print the names of an
    // option without an explanation.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

CommandLine::CommandLine(const QStringList &synopsis, const QString &version)
    : m_synopsis(synopsis)
    , m_version(version)
{
    // Without this, Qt would read -position as the single letters p, o, s and so on.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}

// The specs are kept because Qt's parser does not give its options back. List the long name last,
// as parse() uses the last name in its messages. A name may be used only once, help, h and version
// included.
void CommandLine::addOption(const QStringList &names, const QString &valueName, const QString &help)
{
    m_specs.append({names, valueName, help});
    m_parser.addOption(QCommandLineOption(names, help, valueName));
}

QString CommandLine::dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString CommandLine::unexpectedArgument(const QString &argument)
{
    return Text::tr("unexpected argument '%1'").arg(argument);
}

// The argument as typed that holds the option `name` (-x, --name or
// --name=value), for the message about it.
QString CommandLine::spelling(const QStringList &arguments, const QString &name) const
{
    // Starts at 1 to pass over the program's name, and stops at "--", after which nothing is an
    // option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--"))
            break;
        if (!a.startsWith(QLatin1Char('-')))
            continue;
        // "--lite=1" becomes "lite=1" and then "lite", to compare with the bare name the parser
        // reports.
        QString bare = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        bare = bare.left(bare.indexOf(QLatin1Char('=')) < 0 ? bare.size() : bare.indexOf(QLatin1Char('=')));
        if (bare == name)
            return a;
    }
    return dashed(name);
}

CommandLine::Result CommandLine::parse(const QStringList &arguments)
{
    const QStringList help = {QStringLiteral("h"), QStringLiteral("help")};
    const QStringList version = {QStringLiteral("version")};
    // The flag keeps a second parse() from adding the two again. Adding them this late puts them
    // below the program's own options in the help.
    if (!m_standardAdded) {
        m_standardAdded = true;
        addOption(help, QString(), Text::tr("Print this help and exit."));
        addOption(version, QString(), Text::tr("Print the version and exit."));
    }
    m_problem.clear();
    if (!m_parser.parse(arguments)) {
        const QStringList unknown = m_parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            m_problem = unexpectedArgument(spelling(arguments, unknown.first()));
            return Error;
        }
        // The parser's other complaints: an option that takes a value came
        // last, or a switch was given one (--lite=1).
        const QString last = arguments.size() > 1 ? arguments.last() : QString();
        // The parser takes whatever follows an option as its value, so only the last argument can
        // lack one. Both dash styles are compared, since -tape is accepted like --tape.
        for (const Spec &s : std::as_const(m_specs)) {
            if (s.valueName.isEmpty())
                continue;
            for (const QString &n : s.names) {
                if (last == dashed(n) || last == QLatin1Char('-') + n) {
                    m_problem = Text::tr("%1 needs a value").arg(dashed(s.names.last()));
                    return Error;
                }
            }
        }
        // The "=" belongs to the prefix, so "--lite=1" matches the switch lite while "--liter=1"
        // does not.
        for (const Spec &s : std::as_const(m_specs)) {
            if (!s.valueName.isEmpty())
                continue;
            for (const QString &a : arguments.mid(1)) {
                for (const QString &n : s.names) {
                    if (a.startsWith(QStringLiteral("--") + n + QLatin1Char('='))
                        || a.startsWith(QStringLiteral("-") + n + QLatin1Char('='))) {
                        m_problem = Text::tr("%1 takes no value").arg(dashed(s.names.last()));
                        return Error;
                    }
                }
            }
        }
        m_problem = m_parser.errorText();
        return Error;
    }
    // Help wins over version when both are given, and either wins over a run.
    if (m_parser.isSet(QStringLiteral("help")))
        return Help;
    if (m_parser.isSet(QStringLiteral("version")))
        return Version;
    return Run;
}

QString CommandLine::helpText(const QString &description, const QString &details) const
{
    QString out;
    for (qsizetype i = 0; i < m_synopsis.size(); ++i) {
        const QString lead = i == 0 ? Text::tr("Usage:") : QString();
        // Measured on the translated word, so that further synopsis lines align under the first in
        // every language.
        const qsizetype indent = Text::tr("Usage:").size();
        out += lead.leftJustified(indent) + QLatin1Char(' ') + name() + QLatin1Char(' ') + m_synopsis[i] + QLatin1Char('\n');
    }
    out += QLatin1Char('\n') + description;
    if (!description.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
    out += QLatin1Char('\n') + Text::tr("Options:") + QLatin1Char('\n');
    for (const Spec &s : m_specs) {
        QStringList names;
        for (const QString &n : s.names)
            names << dashed(n);
        QString left = QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!s.valueName.isEmpty())
            left += QLatin1Char(' ') + s.valueName;
        const QStringList lines = wrap(s.help, Width - Column);
        // Names of 20 characters or more would touch the explanation, so they get a line of their
        // own. "  -h, --help" has 12 and is padded with 8 blanks instead.
        if (left.size() >= Column) {
            out += left + QLatin1Char('\n');
            left.clear();
        }
        for (qsizetype i = 0; i < lines.size(); ++i)
            out += (i == 0 ? left : QString()).leftJustified(Column) + lines[i] + QLatin1Char('\n');
    }
    if (!details.isEmpty()) {
        out += QLatin1Char('\n') + details;
        if (!details.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
    }
    return out;
}

int CommandLine::printHelp(const QString &description, const QString &details) const
{
    writeText(stdout, helpText(description, details));
    return finish(0);
}

int CommandLine::printVersion() const
{
    writeLine(stdout, name() + QLatin1Char(' ') + m_version);
    return finish(0);
}

int CommandLine::usageError(const QString &problem) const
{
    // Output already written goes out first, so that it comes before the error where both streams
    // share a terminal.
    flushOutput();
    printError(problem);
    for (qsizetype i = 0; i < m_synopsis.size(); ++i) {
        const QString lead = i == 0 ? Text::tr("usage:") : QString();
        writeLine(stderr, lead.leftJustified(Text::tr("usage:").size()) + QLatin1Char(' ') + name() + QLatin1Char(' ') + m_synopsis[i]);
    }
    writeLine(stderr, Text::tr("Try '%1 --help' for more.").arg(name()));
    return UsageError;
}

} // namespace cli
