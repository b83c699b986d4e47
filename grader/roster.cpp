#include "roster.h"

#include "casetable.h"
#include "results.h"
#include "text.h"

#include "platform/codepage.h"
#include "platform/filename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <map>
#include <sys/stat.h>

namespace grader {

namespace {

// The same file, whatever its name: the device and inode a name leads to
// (through symbolic links), or the name itself when it leads nowhere.
struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    QString path;

    bool operator<(const Identity &o) const
    {
        if (exists != o.exists)
            return exists < o.exists;
        if (exists)
            return std::tie(device, inode) < std::tie(o.device, o.inode);
        return path < o.path;
    }
};

Identity identityOf(const QString &path)
{
    Identity id;
    struct stat st;
    if (::stat(platform::encodeFileName(path).constData(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    } else {
        id.path = path;
    }
    return id;
}

bool hasWildcard(const QString &pattern)
{
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            return true;
    }
    return false;
}

// Whether the file `path` is the one the student's pattern finds: the
// pattern against the file's name, or against the whole path when it names
// a folder too. Letters match in either case, as file names are written
// by hand.
bool matches(const Student &s, const QString &path)
{
    const QString pattern = s.pattern.isEmpty() ? QStringLiteral("*") + s.number + QStringLiteral("*") : s.pattern;
    const QString subject = pattern.contains(QLatin1Char('/')) ? path : QFileInfo(path).fileName();
    if (!hasWildcard(pattern))
        return subject.compare(pattern, Qt::CaseInsensitive) == 0
            || (pattern.contains(QLatin1Char('/')) && QFileInfo(path).absoluteFilePath() == QFileInfo(pattern).absoluteFilePath());
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(subject).hasMatch();
}

QString rowName(const Submission &s)
{
    return s.student ? s.student->number + QLatin1Char(' ') + s.student->name : s.path;
}

} // namespace

Roster parseRoster(const QByteArray &raw, const QString &file)
{
    Roster roster;
    QByteArray bytes = raw;
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);
    const QString text = isUtf8(bytes) ? QString::fromUtf8(bytes) : platform::fromCodePage(bytes);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    const QStringList lines = text.split(lineBreak);
    QSet<QString> numbers;
    bool first = true;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines[index];
        const int number = int(index) + 1;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        auto complain = [&](const QString &message) {
            roster.errors << file + QLatin1Char(':') + QString::number(number) + QStringLiteral(": ") + message;
        };
        QStringList fields = line.split(line.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(';'));
        for (QString &f : fields)
            f = f.trimmed();
        const bool header = first && !fields.first().contains(digit);
        first = false;
        if (header)
            continue;
        if (fields.size() < 2 || fields.size() > 3) {
            complain(Text::tr("%1 fields: a student's line has a number, a name and, if need be, a file name or pattern, "
                           "separated by tabs or semicolons")
                         .arg(fields.size()));
            continue;
        }
        Student s{fields[0], fields[1], fields.value(2), number};
        if (s.number.isEmpty()) {
            complain(Text::tr("no student number"));
            continue;
        }
        if (numbers.contains(s.number)) {
            complain(Text::tr("the student number %1 is on the list twice").arg(s.number));
            continue;
        }
        numbers.insert(s.number);
        roster.students << s;
    }
    return roster;
}

namespace {

// The paths given, each once: a name given twice (a folder and one of its
// files) is one file, with a note.
QStringList distinctPaths(const QStringList &given, QStringList &notes)
{
    QStringList paths;
    QSet<QString> seen;
    for (const QString &p : given) {
        const QString clean = QDir::cleanPath(p);
        if (seen.contains(clean)) {
            if (!notes.contains(Text::tr("%1 is given twice, graded once").arg(p)))
                notes << Text::tr("%1 is given twice, graded once").arg(p);
            continue;
        }
        seen.insert(clean);
        paths << p;
    }
    return paths;
}

// The file of student `s` among `paths`, or -1: of those the pattern finds,
// the first that no one has taken yet, with a note when it finds several.
// Every file found is taken.
qsizetype fileOf(const Student &s, const QStringList &paths, std::vector<bool> &taken, QStringList &notes)
{
    QList<qsizetype> found;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (matches(s, paths[i]))
            found << i;
    }
    if (found.isEmpty())
        return -1;
    qsizetype chosen = found.first();
    for (const qsizetype i : found) {
        if (!taken[size_t(i)]) {
            chosen = i;
            break;
        }
    }
    if (found.size() > 1) {
        QStringList names;
        for (const qsizetype i : found)
            names << paths[i];
        notes << Text::tr("the files of %1 %2 (%3): %4; %5 is graded")
                     .arg(s.number, s.name, s.pattern.isEmpty() ? s.number : s.pattern, names.join(QStringLiteral(", ")),
                          paths[chosen]);
    }
    for (const qsizetype i : found)
        taken[size_t(i)] = true;
    return chosen;
}

} // namespace

Rows makeRows(const QStringList &given, const std::optional<Roster> &roster)
{
    Rows out;
    const QStringList paths = distinctPaths(given, out.notes);
    // The first row graded for each file.
    std::map<Identity, qsizetype> gradedAt;
    std::vector<Identity> identities;
    identities.reserve(size_t(paths.size()));
    for (const QString &p : paths)
        identities.push_back(identityOf(p));
    // The row that grades path `i` already, if any; otherwise the row about
    // to be added grades it from now on.
    auto earlierRow = [&](qsizetype i) -> std::optional<qsizetype> {
        const auto [it, isNew] = gradedAt.try_emplace(identities[size_t(i)], out.rows.size());
        return isNew ? std::nullopt : std::optional<qsizetype>(it->second);
    };
    auto sameAs = [&](qsizetype row, const QString &path) {
        return Text::tr("%1 is the same file as %2, graded once on the row of %3").arg(path, out.rows[row].path, rowName(out.rows[row]));
    };

    if (!roster) {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (const std::optional<qsizetype> earlier = earlierRow(i))
                out.notes << sameAs(*earlier, paths[i]);
            else
                out.rows << Submission{paths[i], std::nullopt, QString(), false};
        }
        return out;
    }

    std::vector<bool> taken(size_t(paths.size()), false);
    for (const Student &s : roster->students) {
        Submission row{QString(), s, QString(), false};
        const qsizetype chosen = fileOf(s, paths, taken, out.notes);
        if (chosen < 0) {
            row.problem = Text::tr("no submission");
        } else {
            row.path = paths[chosen];
            if (const std::optional<qsizetype> earlier = earlierRow(chosen)) {
                row.problem = sameAs(*earlier, row.path);
                out.notes << row.problem;
            }
        }
        out.rows << row;
    }
    // The files that match nobody, after the class; a second name of a file
    // already graded is only noted.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (taken[size_t(i)])
            continue;
        if (const std::optional<qsizetype> earlier = earlierRow(i))
            out.notes << sameAs(*earlier, paths[i]);
        else
            out.rows << Submission{paths[i], std::nullopt, QString(), true};
    }
    return out;
}

// The rows as the reports name and load them.

QString rowLabel(const GradingRun &run, const ProgramResult &result)
{
    const Submission &row = run.rows[result.index];
    return row.student ? row.student->number + QLatin1Char(' ') + row.student->name : platform::displayFileName(row.path);
}

const Student *studentOf(const GradingRun &run, const ProgramResult &result)
{
    const Submission &row = run.rows[result.index];
    return row.student ? &*row.student : nullptr;
}

Program loadRow(const GradingRun &run, int index)
{
    const Submission &row = run.rows[index];
    if (row.problem.isEmpty())
        return loadProgram(row.path);
    Program p;
    p.path = row.path;
    p.problem = row.problem;
    return p;
}

} // namespace grader
