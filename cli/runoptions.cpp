/*
 * Carries the run options from the command line to the machine's settings. addTo declares the
 * options, read checks their values and stores them in the fields, and settings converts the
 * fields for a run. The same bit mask picks the options in addTo and read, so pass both the same
 * one: read asks the command line only about options in its mask. Spelling comes from name()
 * throughout, so declaring and reading cannot drift apart.
 */
#include "runoptions.h"

#include "commandline.h"
#include "text.h"

#include "machine/machine.h"

#include "platform/codepage.h"
#include "platform/conversions.h"

namespace cli {

// Takes a single option; All, or a combination of bits, has no name and gives an empty string.
QString RunOptions::name(Option option)
{
    switch (option) {
    case Position:
        return QStringLiteral("position");
    case Tape:
        return QStringLiteral("tape");
    case Lite:
        return QStringLiteral("lite");
    case MaxSteps:
        return QStringLiteral("max-steps");
    case All:
        break;
    }
    return QString();
}

// Tests each bit in a fixed order: which = 0x5 gives "position", then "lite".
QStringList RunOptions::names(int which)
{
    QStringList list;
    for (const Option o : {Position, Tape, Lite, MaxSteps}) {
        if (which & o)
            list << name(o);
    }
    return list;
}

RunOptions::Help RunOptions::help()
{
    // The last cell's index, derived from TapeSize as the check in read() is, so help and check
    // agree.
    const int last = machine::TapeSize - 1;
    return {
        Text::tr("The start position of the head, 0 to %1 (default 0).").arg(last),
        Text::tr("The start inscription, written into the tape from the start position on; characters past cell %1 "
                 "are dropped. Only characters of the Turkish code page (windows-1254).")
            .arg(last),
        Text::tr("The reduced edition's tape ends: a move off either end of the tape keeps the head on the end cell "
                 "instead of stopping with \"bant aşımı!\"."),
        Text::tr("Stop the run with \"durdurulma.\" after N transitions."),
    };
}

void RunOptions::addTo(CommandLine &line, int which, const Help &help)
{
    if (which & Position)
        line.addOption({name(Position)}, QStringLiteral("N"), help.position);
    if (which & Tape)
        line.addOption({name(Tape)}, QStringLiteral("TEXT"), help.tape);
    if (which & Lite)
        line.addOption({name(Lite)}, QString(), help.lite);
    if (which & MaxSteps)
        line.addOption({name(MaxSteps)}, QStringLiteral("N"), help.maxSteps);
}

// Stops at the first problem. Options handled before it are already stored, so after a non-empty
// return the object may be partly updated.
QString RunOptions::read(const CommandLine &line, int which)
{
    if ((which & Position) && line.isSet(name(Position))) {
        // The machine reads the position as the window's field does; a value
        // its reset would refuse is refused here.
        const QString text = line.value(name(Position));
        const std::optional<qint32> p = platform::tryStrToInt(text);
        // The empty optional is tested first, since *p needs a value. 0 and TapeSize - 1 pass; -1
        // and TapeSize are refused. The user's text goes into the message last, so a "%1" typed
        // there isn't filled in.
        if (!p || *p < 0 || *p >= machine::TapeSize)
            return Text::tr("--position needs a whole number from 0 to %1, not '%2'")
                .arg(machine::TapeSize - 1)
                .arg(text);
        position = *p;
    }
    if ((which & Tape) && line.isSet(name(Tape))) {
        // The tape holds the Turkish code page's symbols only; a character
        // without one would reach the tape as "?", a symbol the user never
        // typed, so it is refused as the window's fields turn it into "?".
        const QString tape = line.value(name(Tape));
        if (!platform::fitsCodePage(tape))
            return Text::tr("--tape holds a character that the Turkish code page (windows-1254) does not have: '%1'")
                .arg(tape);
        // Converted only after the check above, so inscription is untouched when the text is
        // refused.
        inscription = platform::toCodePage(tape);
    }
    // A flag has no value to check; its presence is the answer.
    if (which & Lite)
        lite = line.isSet(name(Lite));
    if ((which & MaxSteps) && line.isSet(name(MaxSteps))) {
        bool ok = false;
        // Text that isn't a number, a negative number or one beyond 64 bits clears ok, and
        // maxSteps keeps its earlier value. 0 is accepted and counts as a set limit, unlike an
        // unset one.
        const quint64 n = line.value(name(MaxSteps)).toULongLong(&ok);
        if (!ok)
            return Text::tr("--max-steps needs a whole number");
        maxSteps = n;
    }
    return QString();
}

// Checks nothing itself, so fields set directly rather than through read() must already be in
// range. The message callback isn't filled in here; a caller that wants the lines sets it on the
// result.
RunSettings RunOptions::settings() const
{
    RunSettings s;
    s.position = position;
    s.inscription = inscription;
    s.ends = lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop;
    s.stepLimit = maxSteps;
    return s;
}

} // namespace cli
