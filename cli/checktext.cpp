/*
 * Puts a finding of the program check into words: a translated sentence for what is wrong and one
 * word for how grave it is. The sentence is chosen by the finding's problem, which also decides
 * what the finding's other fields mean, so a new kind of problem needs its text here to agree with
 * what the check stores. Nothing is kept between calls.
 */
#include "checktext.h"

#include "platform/codepage.h"

#include <QCoreApplication>

namespace cli {

namespace {

// The texts of this file, translated with the library's others.
struct Text {
    // Gives Text a static tr() with the context "cli"; translations are looked up under that
    // context, so renaming it loses them.
    Q_DECLARE_TR_FUNCTIONS(cli)
};

QString quoted(const QByteArray &bytes)
{
    // Program text is in the Turkish code page, so it is decoded before it joins the message; a
    // quotation mark inside it is not escaped.
    return QLatin1Char('"') + platform::fromCodePage(bytes) + QLatin1Char('"');
}

} // namespace

// Long, as it is one switch with a text for each kind of finding.
QString findingText(const machine::Finding &f)
{
    using machine::Problem;
    const QString columns = Text::tr("the fields stand at fixed columns (state 1-3, read 5, write 7, move 9, next "
                               "state 11-13)");
    // There is no default label, so that a compiler can warn about a Problem without a text.
    switch (f.problem) {
    case Problem::SearchEnds:
        return Text::tr("the search for a state's rules ends here, at the first line without a state number: no rule "
                  "below it is ever used");
    case Problem::BelowSearchEnd:
        return Text::tr("never used: it lies below line %1, where the search for a state's rules ends").arg(f.otherLine);
    case Problem::StateNotNumber:
        return Text::tr("the state field %1 (positions 1-3) is not a number, so this line is no rule").arg(quoted(f.text));
    case Problem::StateMinusOne:
        return Text::tr("the state field %1 (positions 1-3) reads -1, which the search takes for a line without a state "
                  "number")
            .arg(quoted(f.text));
    case Problem::SecondBlock:
        return Text::tr("never used: state %1 has its rules from line %2 on, and the search only finds a state's first "
                  "block")
            .arg(f.state)
            .arg(f.otherLine);
    // Each arg() fills the lowest marker left, here line, state, then text. The program's text
    // goes in last, because a "%1" in it would be taken for a marker by a later arg().
    case Problem::NeverFires:
        return Text::tr("never fires: line %1, above it in the rules of state %2, already reads %3")
            .arg(f.otherLine)
            .arg(f.state)
            .arg(quoted(f.text));
    // An empty text means that the field is missing, so there is nothing to quote.
    case Problem::NextNotNumber:
        return f.text.isEmpty()
            ? Text::tr("the next state (positions 11-13) is missing: a run that takes this rule ends with an error")
            : Text::tr("the next state %1 (positions 11-13) is neither DUR nor a number: a run that takes this rule ends "
                 "with an error")
                  .arg(quoted(f.text));
    case Problem::MoveStays:
        return f.text.isEmpty() ? Text::tr("the move (position 9) is missing: the head stays where it is")
                                : Text::tr("the move %1 (position 9) is neither < nor >: the head stays where it is")
                                      .arg(quoted(f.text));
    // The bytes C3 A7 give "C3 A7", "ç" as UTF-8 and "Ã§" as the machine sees them. The byte order
    // mark is named instead, as it shows no character. The last arg() takes both strings at once,
    // so markers inside one are not filled with the other.
    case Problem::LooksLikeUtf8: {
        const QString what = f.text == "\xef\xbb\xbf"
            ? Text::tr("a UTF-8 byte order mark")
            : Text::tr("UTF-8 for %1").arg(QLatin1Char('"') + QString::fromUtf8(f.text) + QLatin1Char('"'));
        return Text::tr("the bytes %1 at position %2 look like %3: the machine reads the Turkish code page, one byte a "
                  "character, and sees %4")
            .arg(QString::fromLatin1(f.text.toHex(' ').toUpper()))
            .arg(f.position)
            .arg(what, quoted(f.text));
    }
    case Problem::SpacedFields:
        return Text::tr("spaces shift the fields: %1").arg(columns);
    // Here and in NextStateWidth, position is the number of characters the state is written in,
    // not a column.
    case Problem::StateWidth:
        return Text::tr("the state field is 3 characters wide, but the state here is written in %1 (001 for state 1): %2")
            .arg(f.position)
            .arg(columns);
    case Problem::NextStateWidth:
        return Text::tr("the next state field is 3 characters wide, but the next state here is written in %1, so the rule "
                  "goes to state %2: %3")
            .arg(f.position)
            .arg(f.state)
            .arg(columns);
    case Problem::NextStateMissing:
        return Text::tr("state %1, the next state, has no rules: a run that takes this rule stops there").arg(f.state);
    case Problem::NoStartState:
        return Text::tr("there are no rules for state 1, where every run starts: a run stops at once");
    // otherLine 0 stands for no rule at all leading here.
    case Problem::Unreachable:
        return f.otherLine == 0
            ? Text::tr("state %1: no rule leads here").arg(f.state)
            : Text::tr("state %1: no rule leads here from state 1 or a state it reaches, only line %2 of a state "
                       "no run reaches")
                  .arg(f.state)
                  .arg(f.otherLine);
    }
    return QString();
}

QString severityText(const machine::Finding &f)
{
    return machine::severityOf(f.problem) == machine::Severity::Error ? Text::tr("error") : Text::tr("note");
}

} // namespace cli
