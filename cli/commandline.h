#pragma once
// One option style for the command-line programs, on QCommandLineParser:
// long options with two dashes or one (-position works as --position does),
// single letters that never combine, --opt=value or --opt value, "--" ending
// the options. -h/--help and --version are added here; their text goes
// through the checked output (a failed write exits 2).
//
// A program lists its options, parses, and on a usage error calls
// usageError(), which prints "NAME: PROBLEM", the synopsis and a hint to
// --help on standard error and returns 2. Texts given here are shown as they
// are, so the program passes them translated.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace cli {

// The exit status of a usage error.
constexpr int UsageError = 2;

class CommandLine {
public:
    // `synopsis`: the usage lines without "Usage: " ("[options] FILE");
    // `version`: the program's version ("1.0").
    CommandLine(const QStringList &synopsis, const QString &version);

    // An option: its names (a single letter or a word), the name of its
    // value (empty for a switch) and its explanation for --help, one
    // sentence or more, wrapped to the terminal's 80 columns here.
    void addOption(const QStringList &names, const QString &valueName, const QString &help);

    enum Result { Run, Help, Version, Error };
    // Parses `arguments`, the program's name first. After Error, problem()
    // says what is wrong: an unknown option as typed, or an option without
    // its value.
    Result parse(const QStringList &arguments);
    QString problem() const { return m_problem; }

    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    QString value(const QString &name) const { return m_parser.value(name); }
    QStringList positionalArguments() const { return m_parser.positionalArguments(); }
    // "--name" for a word, "-n" for a letter.
    static QString dashed(const QString &name);
    // "unexpected argument 'ARGUMENT'": the problem of an unknown option and
    // of an argument more than the program takes.
    static QString unexpectedArgument(const QString &argument);

    // The --help text: the usage lines, `description`, the options and
    // `details`. Paragraphs of `description` and `details` come as written.
    QString helpText(const QString &description, const QString &details) const;
    // Prints helpText() on standard output; returns the exit status.
    int printHelp(const QString &description, const QString &details) const;
    // Prints "NAME VERSION"; returns the exit status.
    int printVersion() const;
    // Prints the problem, the usage lines and the hint; returns UsageError.
    int usageError(const QString &problem) const;

private:
    struct Spec {
        QStringList names;
        QString valueName;
        QString help;
    };
    QString spelling(const QStringList &arguments, const QString &name) const;

    QCommandLineParser m_parser;
    QList<Spec> m_specs;
    QStringList m_synopsis;
    QString m_version;
    QString m_problem;
    bool m_standardAdded = false;
};

// Wraps `text` into lines of at most `width` characters at spaces.
QStringList wrap(const QString &text, qsizetype width);

} // namespace cli
