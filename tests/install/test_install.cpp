// What a Linux desktop gets from this tree: `cmake --install` into a
// DESTDIR, as a package build stages it, with the freedesktop validators run
// on what was installed; `cmake --install` into a prefix, as a user installs
// it, with the desktop's databases updated, a program file opened from a
// file manager, and the removal the README gives; and the documents that
// list what is installed, compared with what is.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include "support/xvfb.h"

#include <csignal>

namespace {

// Every file installed, relative to the prefix /usr; the package holds the
// same set.
const QStringList kInstalledFiles = {
    QStringLiteral("bin/Varnok"),
    QStringLiteral("bin/VarnokLite"),
    QStringLiteral("bin/varnok-grade"),
    QStringLiteral("bin/varnok-run"),
    QStringLiteral("bin/varnok-graph"),
    QStringLiteral("share/applications/io.github.varnok.Varnok.desktop"),
    QStringLiteral("share/applications/io.github.varnok.VarnokLite.desktop"),
    QStringLiteral("share/doc/varnok/changelog.gz"),
    QStringLiteral("share/doc/varnok/copyright"),
    QStringLiteral("share/doc/varnok/graphs/anbn.svg"),
    QStringLiteral("share/doc/varnok/graphs/azalt.svg"),
    QStringLiteral("share/doc/varnok/graphs/buyuk-harf.svg"),
    QStringLiteral("share/doc/varnok/graphs/carpma.svg"),
    QStringLiteral("share/doc/varnok/graphs/cift-tek.svg"),
    QStringLiteral("share/doc/varnok/graphs/cikarma.svg"),
    QStringLiteral("share/doc/varnok/graphs/ikili-toplama.svg"),
    QStringLiteral("share/doc/varnok/graphs/karsilastir.svg"),
    QStringLiteral("share/doc/varnok/graphs/kopya.svg"),
    QStringLiteral("share/doc/varnok/graphs/kunduz.svg"),
    QStringLiteral("share/doc/varnok/graphs/kunduz3.svg"),
    QStringLiteral("share/doc/varnok/graphs/palindrom.svg"),
    QStringLiteral("share/doc/varnok/graphs/parantez.svg"),
    QStringLiteral("share/doc/varnok/graphs/sayac.svg"),
    QStringLiteral("share/doc/varnok/graphs/sonsuz.svg"),
    QStringLiteral("share/doc/varnok/graphs/ters.svg"),
    QStringLiteral("share/doc/varnok/graphs/toplama.svg"),
    QStringLiteral("share/icons/hicolor/scalable/apps/io.github.varnok.Varnok.svg"),
    QStringLiteral("share/icons/hicolor/scalable/mimetypes/text-x-varnok-program.svg"),
    QStringLiteral("share/man/man1/Varnok.1.gz"),
    QStringLiteral("share/man/man1/VarnokLite.1.gz"),
    QStringLiteral("share/man/man1/varnok-grade.1.gz"),
    QStringLiteral("share/man/man1/varnok-run.1.gz"),
    QStringLiteral("share/man/man1/varnok-graph.1.gz"),
    QStringLiteral("share/man/tr/man1/Varnok.1.gz"),
    QStringLiteral("share/man/tr/man1/VarnokLite.1.gz"),
    QStringLiteral("share/metainfo/io.github.varnok.Varnok.metainfo.xml"),
    QStringLiteral("share/metainfo/io.github.varnok.VarnokLite.metainfo.xml"),
    QStringLiteral("share/mime/packages/varnok.xml"),
    QStringLiteral("share/varnok/examples/anbn-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/anbn.vnk"),
    QStringLiteral("share/varnok/examples/azalt-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/azalt.vnk"),
    QStringLiteral("share/varnok/examples/buyuk-harf-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/buyuk-harf.vnk"),
    QStringLiteral("share/varnok/examples/carpma-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/carpma.vnk"),
    QStringLiteral("share/varnok/examples/cift-tek-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/cift-tek.vnk"),
    QStringLiteral("share/varnok/examples/cikarma-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/cikarma.vnk"),
    QStringLiteral("share/varnok/examples/ikili-toplama-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/ikili-toplama.vnk"),
    QStringLiteral("share/varnok/examples/karsilastir-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/karsilastir.vnk"),
    QStringLiteral("share/varnok/examples/kopya-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/kopya.vnk"),
    QStringLiteral("share/varnok/examples/kunduz-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/kunduz.vnk"),
    QStringLiteral("share/varnok/examples/kunduz3-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/kunduz3.vnk"),
    QStringLiteral("share/varnok/examples/palindrom-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/palindrom.vnk"),
    QStringLiteral("share/varnok/examples/parantez-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/parantez.vnk"),
    QStringLiteral("share/varnok/examples/sayac-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/sayac.vnk"),
    QStringLiteral("share/varnok/examples/sonsuz-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/sonsuz.vnk"),
    QStringLiteral("share/varnok/examples/ters-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/ters.vnk"),
    QStringLiteral("share/varnok/examples/toplama-durumlar.tsv"),
    QStringLiteral("share/varnok/examples/toplama.vnk"),
};

// What one finished child process left behind. A default-made Result has status -1, so it cannot
// pass for a success.
struct Result {
    // The exit code, or -1 when the program did not start, ran out of time or ended by a signal.
    // Callers compare with 0 or 1, so none of these cases passes for a normal exit.
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end and collects both output streams. It does not fail the test itself:
// trouble comes back as status -1 with the reason in err, and the caller decides, mostly through
// describe(). It blocks until the program ends, so a program that stays open, such as xdg-open,
// has to be started by hand.
Result run(const QString &program, const QStringList &args,
           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return {-1, QString(), program + QStringLiteral(" did not start (scripts/setup installs it)")};
    // With its input closed, a program that reads standard input sees the end of it at once
    // instead of waiting for the whole time limit.
    p.closeWriteChannel();
    // Four minutes, far more than the ten seconds for starting, because the same limit covers slow
    // steps such as cpack and lintian.
    if (!p.waitForFinished(240000)) {
        p.kill();
        // Reaps the killed child before p is destroyed; QProcess warns when it is destroyed while
        // its process still runs.
        p.waitForFinished();
        return {-1, QString(), program + QStringLiteral(" did not finish")};
    }
    // exitCode() means nothing after a crash, so an abort is turned into -1 here. noDisplay()
    // relies on this to tell an orderly exit with 1 from an abort.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString describe(const QString &what, const Result &r)
{
    // The two outputs go in through one arg() call with two values. Chained calls would search the
    // text inserted first for markers again, and a "%4" printed by a program would then be
    // replaced.
    return QStringLiteral("%1: status %2\n%3%4").arg(what).arg(r.status).arg(r.out, r.err);
}

// Gives the whole file as bytes. A file that cannot be opened and an empty one both give an empty
// array, so callers look for expected content, and a polling loop may call this before the file
// exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files (not folders) under `root`, as paths relative to it.
QSet<QString> filesUnder(const QString &root)
{
    QSet<QString> files;
    // Hidden and System widen the listing to dot files and special files, so that a stray one is
    // reported as unexpected too.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(root).relativeFilePath(it.next()));
    return files;
}

// Builds the failure text for two file sets that differ: what is only in got, then what is only in
// want. With got {a, b} and want {b, c} it reads "unexpected: a" and "missing: c".
QString listDifference(const QSet<QString> &got, const QSet<QString> &want)
{
    QStringList extra = QStringList(got.begin(), got.end());
    extra.removeIf([&](const QString &f) { return want.contains(f); });
    QStringList missing = QStringList(want.begin(), want.end());
    missing.removeIf([&](const QString &f) { return got.contains(f); });
    // A QSet has no fixed order; sorting makes the message the same from run to run.
    extra.sort();
    missing.sort();
    return QStringLiteral("unexpected: %1\nmissing: %2").arg(extra.join(u' '), missing.join(u' '));
}

// The value of `key` in the [Desktop Entry] group of a desktop file.
QString desktopValue(const QByteArray &text, const QString &key)
{
    // The key is escaped because "Name[tr]" would otherwise be read as "Name" followed by one of
    // the letters t or r. The multiline option lets ^ and $ match at each line, and since "=" must
    // follow the key directly, "Comment" does not pick up the "Comment[tr]" line.
    const QRegularExpression re(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(text));
    // A missing key and a key with an empty value give equal results, as a null QString compares
    // equal to an empty one.
    return m.hasMatch() ? m.captured(1) : QString();
}

// Selects which checker validate() calls for a data row. A new kind needs a value here, a case in
// that switch and at least one row in validate_data().
enum class Check { DesktopEntry, AppStream, MimeType, ManualPage, Icon };

// What a document says of the installed set: the programs it names, the
// counts of sample programs and case tables it gives, the sample files it
// lists, or the programs a metainfo file provides.
enum class Claim { Programs, Counts, SampleFiles, Provides };

// The programs named in `text`: Varnok, VarnokLite and varnok-NAME as words
// of their own (not io.github.varnok.Varnok, nor varnok-mime.xml).
QSet<QString> programsNamed(const QString &text)
{
    static const QRegularExpression name(
        QStringLiteral("(?<![\\w.-])(VarnokLite|Varnok|varnok-[a-z]+)(?![\\w-]|\\.[a-z])"));
    QSet<QString> names;
    for (auto it = name.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

// The text of `document` from the line `from` (none: the start) to the next
// heading of the same level.
QString section(const QString &document, const QString &from)
{
    if (from.isEmpty())
        return document;
    const qsizetype start = document.indexOf(from + u'\n');
    if (start < 0)
        return QString();
    const QString heading = from.section(u' ', 0, 0) + u' ';
    const qsizetype end = document.indexOf(u'\n' + heading, start + from.size());
    return document.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(Claim)

class TestInstall : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_work;
    QString m_root;     // the DESTDIR
    QString m_usr;      // the prefix inside it
    QString m_prefix;   // the prefix of the install without DESTDIR
    QString m_manifest; // that install's list of files

    // Turns a path as written in kInstalledFiles into the real path under the DESTDIR, for example
    // "bin/Varnok" into m_usr + "/bin/Varnok".
    QString installed(const QString &relative) const { return m_usr + u'/' + relative; }

    // A failed QVERIFY or QCOMPARE inside one of these helpers returns from the helper alone, not
    // from its caller. validate() does nothing after the call, so a failure still ends the row.
    void checkDesktopEntry(const QString &file);
    void checkAppStream(const QString &file);
    void checkMimeType(const QString &file);
    void checkManualPage(const QString &file);
    void checkIcon(const QString &file);

private slots:
    void initTestCase();
    void installedFiles();
    void validate_data();
    void validate();
    void desktopDatabases();
    void openProgramFile_data();
    void openProgramFile();
    void noDisplay_data();
    void noDisplay();
    void commandLine_data();
    void commandLine();
    void documents_data();
    void documents();
    void sourceTarball();
    void uninstall();
};

void TestInstall::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_root = m_work.filePath(QStringLiteral("root"));
    m_usr = m_root + QStringLiteral("/usr");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), m_root);
    const Result r = run(QStringLiteral(CMAKE_COMMAND_PATH),
                         {QStringLiteral("--install"), QStringLiteral(VARNOK_BUILD_DIR), QStringLiteral("--prefix"),
                          QStringLiteral("/usr")},
                         env);
    QVERIFY2(r.status == 0, qPrintable(describe(QStringLiteral("cmake --install"), r)));

    // The same install without DESTDIR, as `sudo cmake --install build
    // --prefix /usr/local` does it, into a folder of the test's own. The
    // build folder's install_manifest.txt is that of the last install.
    m_prefix = m_work.filePath(QStringLiteral("prefix"));
    const Result p = run(QStringLiteral(CMAKE_COMMAND_PATH),
                         {QStringLiteral("--install"), QStringLiteral(VARNOK_BUILD_DIR), QStringLiteral("--prefix"), m_prefix});
    QVERIFY2(p.status == 0, qPrintable(describe(QStringLiteral("cmake --install --prefix ") + m_prefix, p)));
    m_manifest = m_work.filePath(QStringLiteral("install_manifest.txt"));
    QVERIFY(QFile::copy(QStringLiteral(VARNOK_BUILD_DIR "/install_manifest.txt"), m_manifest));
}

void TestInstall::installedFiles()
{
    const QSet<QString> got = filesUnder(m_usr);
    const QSet<QString> want(kInstalledFiles.begin(), kInstalledFiles.end());
    QVERIFY2(got == want, qPrintable(listDifference(got, want)));
    for (const QString &program : {QStringLiteral("Varnok"), QStringLiteral("VarnokLite"), QStringLiteral("varnok-run"),
                                   QStringLiteral("varnok-grade"), QStringLiteral("varnok-graph")})
        QVERIFY2(QFileInfo(installed(QStringLiteral("bin/") + program)).isExecutable(), qPrintable(program));
    // The manifest lists each of them, under the prefix.
    QSet<QString> listed;
    for (const QString &line : QString::fromUtf8(readAll(m_manifest)).split(u'\n', Qt::SkipEmptyParts)) {
        QVERIFY2(line.startsWith(m_prefix + u'/'), qPrintable(line));
        listed.insert(line.mid(m_prefix.size() + 1));
    }
    QVERIFY2(listed == want, qPrintable(listDifference(listed, want)));
}

// After an install into the system (no DESTDIR) a desktop knows the .vnk
// type and the program that opens it at once: the install updated the
// databases under its prefix. A DESTDIR install leaves that to the
// package's triggers and writes no database file.
void TestInstall::desktopDatabases()
{
    const QString share = m_prefix + QStringLiteral("/share");
    QVERIFY2(readAll(share + QStringLiteral("/mime/globs2")).contains(":text/x-varnok-program:*.vnk"),
             "update-mime-database did not run on the install's prefix");
    QVERIFY2(readAll(share + QStringLiteral("/applications/mimeinfo.cache"))
                 .contains("text/x-varnok-program=io.github.varnok.Varnok.desktop;"),
             "update-desktop-database did not run on the install's prefix");
    for (const char *file : {"share/mime/globs2", "share/mime/mime.cache", "share/applications/mimeinfo.cache"})
        QVERIFY2(!QFileInfo::exists(installed(QLatin1String(file))), file);
}

void TestInstall::validate_data()
{
    QTest::addColumn<Check>("check");
    QTest::addColumn<QString>("file");

    QTest::newRow("Varnok menu entry") << Check::DesktopEntry
                                       << "share/applications/io.github.varnok.Varnok.desktop";
    QTest::newRow("VarnokLite menu entry") << Check::DesktopEntry
                                           << "share/applications/io.github.varnok.VarnokLite.desktop";
    QTest::newRow("Varnok metainfo") << Check::AppStream << "share/metainfo/io.github.varnok.Varnok.metainfo.xml";
    QTest::newRow("VarnokLite metainfo") << Check::AppStream
                                         << "share/metainfo/io.github.varnok.VarnokLite.metainfo.xml";
    QTest::newRow("file type") << Check::MimeType << "share/mime/packages/varnok.xml";
    QTest::newRow("Varnok page") << Check::ManualPage << "share/man/man1/Varnok.1.gz";
    QTest::newRow("VarnokLite page") << Check::ManualPage << "share/man/man1/VarnokLite.1.gz";
    QTest::newRow("varnok-run page") << Check::ManualPage << "share/man/man1/varnok-run.1.gz";
    QTest::newRow("varnok-grade page") << Check::ManualPage << "share/man/man1/varnok-grade.1.gz";
    QTest::newRow("varnok-graph page") << Check::ManualPage << "share/man/man1/varnok-graph.1.gz";
    QTest::newRow("Varnok page in Turkish") << Check::ManualPage << "share/man/tr/man1/Varnok.1.gz";
    QTest::newRow("VarnokLite page in Turkish") << Check::ManualPage << "share/man/tr/man1/VarnokLite.1.gz";
    QTest::newRow("application icon") << Check::Icon << "share/icons/hicolor/scalable/apps/io.github.varnok.Varnok.svg";
    QTest::newRow("program file icon") << Check::Icon
                                       << "share/icons/hicolor/scalable/mimetypes/text-x-varnok-program.svg";
}

// Picks the checker from the row. It looks for the file first, so that a missing one is reported
// by its path and not through some tool's error message.
void TestInstall::validate()
{
    QFETCH(Check, check);
    QFETCH(QString, file);
    const QString path = installed(file);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    switch (check) {
    case Check::DesktopEntry:
        checkDesktopEntry(path);
        break;
    case Check::AppStream:
        checkAppStream(path);
        break;
    case Check::MimeType:
        checkMimeType(path);
        break;
    case Check::ManualPage:
        checkManualPage(path);
        break;
    case Check::Icon:
        checkIcon(path);
        break;
    }
}

// Checks one menu entry twice: by the freedesktop validator for form, then by value against the
// installed tree, so that the program and the icon it names really exist there.
void TestInstall::checkDesktopEntry(const QString &file)
{
    const Result r = run(QStringLiteral("desktop-file-validate"), {file});
    // Silence is required as well as status 0, so a warning or hint that leaves the exit status at
    // 0 still fails the row.
    QVERIFY2(r.status == 0 && r.out.isEmpty() && r.err.isEmpty(), qPrintable(describe(file, r)));

    const QByteArray text = readAll(file);
    // The entry starts an installed program. Varnok opens the program file
    // it is given (one, %f) and declares the file type; VarnokLite has no
    // files. Each names the window class it shows, so that a dock matches
    // the window to its entry.
    const bool full = file.endsWith(QStringLiteral("/io.github.varnok.Varnok.desktop"));
    const QString program = full ? QStringLiteral("Varnok") : QStringLiteral("VarnokLite");
    // "%f" is the desktop entry code for a single file name. Without it a file manager would start
    // the program but not hand over the file, and openFromFileManager() would fail.
    QCOMPARE(desktopValue(text, QStringLiteral("Exec")), full ? QStringLiteral("Varnok %f") : program);
    QVERIFY2(QFileInfo(installed(QStringLiteral("bin/") + program)).isExecutable(), qPrintable(program));
    // For VarnokLite the expected value is empty, which an entry without a MimeType line
    // satisfies.
    QCOMPARE(desktopValue(text, QStringLiteral("MimeType")), full ? QStringLiteral("text/x-varnok-program;") : QString());
    QCOMPARE(desktopValue(text, QStringLiteral("StartupWMClass")), program);
    // The entry gives an icon name without folder or suffix, as themes look it up; the path is
    // built from it here. An empty name would lead to "apps/.svg" and fail.
    const QString icon = desktopValue(text, QStringLiteral("Icon"));
    QVERIFY2(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))),
             qPrintable(icon));
    QVERIFY(!desktopValue(text, QStringLiteral("Name[tr]")).isEmpty());
    QVERIFY(!desktopValue(text, QStringLiteral("Comment[tr]")).isEmpty());
    QVERIFY(!desktopValue(text, QStringLiteral("Comment")).isEmpty());
    QCOMPARE(desktopValue(text, QStringLiteral("Categories")), QStringLiteral("Education;ComputerScience;"));
}

// Validates a metainfo file, then ties it to the rest of the tree: its newest facts to the
// project's version, its launchable to an installed menu entry.
void TestInstall::checkAppStream(const QString &file)
{
    // The pedantic level brings out the smallest remarks, and without network access the result
    // does not depend on whether remote addresses answer.
    const Result r = run(QStringLiteral("appstreamcli"),
                         {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"), file});
    QVERIFY2(r.status == 0, qPrintable(describe(file, r)));
    // Clean but for one pedantic remark: the component's ID has capitals,
    // as the program's name and its menu entry's file name have.
    for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        // Picks out the lines that carry a finding, which begin with a severity letter, a colon
        // and a space, such as "W: ". Other lines of the report, such as a summary, are passed
        // over.
        if (QRegularExpression(QStringLiteral("^[EWIP]: ")).match(line).hasMatch())
            QVERIFY2(line.contains(QStringLiteral(": cid-contains-uppercase-letter ")), qPrintable(describe(file, r)));
    }
    // The release the package holds is listed.
    QVERIFY2(readAll(file).contains("<release version=\"" VARNOK_VERSION "\""), qPrintable(file));
    // The component names the menu entry it belongs to.
    const QRegularExpression launchable(QStringLiteral("<launchable type=\"desktop-id\">([^<]+)</launchable>"));
    // Captures the text between the launchable tags; it is a complete file name, suffix included,
    // so it is appended to the applications folder unchanged.
    const QRegularExpressionMatch m = launchable.match(QString::fromUtf8(readAll(file)));
    QVERIFY(m.hasMatch());
    QVERIFY2(QFileInfo::exists(installed(QStringLiteral("share/applications/") + m.captured(1))),
             qPrintable(m.captured(1)));
}

// Checks the file type description by letting update-mime-database compile it and reading the
// generated files, so what counts is what a desktop would look up and not how the XML is written.
void TestInstall::checkMimeType(const QString &file)
{
    const Result lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    QVERIFY2(lint.status == 0 && lint.err.isEmpty(), qPrintable(describe(file, lint)));

    // Build the MIME database from the installed package file alone, as the
    // package's trigger does, and read back what it learned.
    const QString mime = m_work.filePath(QStringLiteral("mime"));
    // update-mime-database reads its sources from the "packages" folder inside the directory it is
    // given and writes the results beside that folder.
    QVERIFY(QDir().mkpath(mime + QStringLiteral("/packages")));
    // QFile::copy() refuses to overwrite, so a copy left by an earlier call has to go first. When
    // there is none, remove() just returns false, which is ignored.
    QFile::remove(mime + QStringLiteral("/packages/varnok.xml"));
    QVERIFY(QFile::copy(file, mime + QStringLiteral("/packages/varnok.xml")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Makes the mime folder in the work directory the one that belongs to the user's data
    // directory, so it lies on the XDG search path the tool knows.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_work.path());
    const Result r = run(QStringLiteral("update-mime-database"), {mime}, env);
    QVERIFY2(r.status == 0 && r.err.isEmpty(), qPrintable(describe(QStringLiteral("update-mime-database"), r)));
    // A globs2 line is weight, type and pattern, such as "50:text/x-varnok-program:*.vnk". The
    // search starts at the first colon and so leaves the weight open.
    QVERIFY2(readAll(mime + QStringLiteral("/globs2")).contains(":text/x-varnok-program:*.vnk"),
             readAll(mime + QStringLiteral("/globs2")).constData());
    // Being a subclass of text/plain lets ordinary text editors offer to open these files as well.
    QVERIFY(readAll(mime + QStringLiteral("/subclasses")).contains("text/x-varnok-program text/plain"));
    // This maps the type to the icon name; the last check of this function makes sure that an icon
    // of that name is installed.
    QVERIFY(readAll(mime + QStringLiteral("/icons")).contains("text/x-varnok-program:text-x-varnok-program"));
    const QByteArray type = readAll(mime + QStringLiteral("/text/x-varnok-program.xml"));
    QVERIFY2(type.contains("<comment>Varnok machine program</comment>"), type.constData());
    QVERIFY2(type.contains("<comment xml:lang=\"tr\">Varnok makine programı</comment>"), type.constData());
    QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/scalable/mimetypes/text-x-varnok-program.svg"))));
}

void TestInstall::checkManualPage(const QString &file)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const Result r = run(QStringLiteral("man"), {QStringLiteral("--warnings=w"), QStringLiteral("-l"), file}, env);
    QVERIFY2(r.status == 0 && r.err.isEmpty(), qPrintable(describe(file, r)));
    const bool turkish = file.contains(QStringLiteral("/man/tr/"));
    const QString name = turkish ? QStringLiteral("\nAD\n") : QStringLiteral("\nNAME\n");
    const QString synopsis = turkish ? QStringLiteral("\nKULLANIM\n") : QStringLiteral("\nSYNOPSIS\n");
    const QString seeAlso = turkish ? QStringLiteral("\nAYRICA BAKINIZ\n") : QStringLiteral("\nSEE ALSO\n");
    QVERIFY2(r.out.contains(name) && r.out.contains(synopsis) && r.out.contains(seeAlso), qPrintable(r.out));
    // Every placeholder was filled in (the runner's page shows ^@ as text).
    QVERIFY2(!r.out.contains(QRegularExpression(QStringLiteral("@[A-Za-z_]+@"))), qPrintable(r.out));
    // The footer has the version and a date.
    const QString footer = r.out.trimmed().section(u'\n', -1);
    QVERIFY2(footer.contains(QStringLiteral("Varnok " VARNOK_VERSION)), qPrintable(footer));
    QVERIFY2(footer.contains(QRegularExpression(QStringLiteral(" 20\\d\\d-\\d\\d-\\d\\d "))), qPrintable(footer));
    // The whatis line that apropos and lintian read.
    const Result whatis = run(QStringLiteral("lexgrog"), {file}, env);
    QVERIFY2(whatis.status == 0, qPrintable(describe(QStringLiteral("lexgrog"), whatis)));
    // SEE ALSO names every other program of the family.
    const QString pageName = QFileInfo(file).completeBaseName().section(u'.', 0, 0);
    const QString references = r.out.section(seeAlso, 1);
    for (const char *program : {"Varnok", "VarnokLite", "varnok-run", "varnok-grade", "varnok-graph"}) {
        if (pageName != QLatin1String(program))
            QVERIFY2(references.contains(QLatin1String(program) + QStringLiteral("(1)")),
                     qPrintable(pageName + QStringLiteral(" does not refer to ") + QLatin1String(program)));
    }
    if (turkish)
        return;

    const bool runner = file.endsWith(QStringLiteral("varnok-run.1.gz"));
    if (!runner && !file.endsWith(QStringLiteral("varnok-grade.1.gz")))
        return;
    // A command-line program's page lists every option its --help names, and
    // every exit status.
    const Result usage = run(installed(runner ? QStringLiteral("bin/varnok-run") : QStringLiteral("bin/varnok-grade")),
                             {QStringLiteral("--help")});
    const QString usageText = usage.out + usage.err;
    const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    const QString page = r.out.section(QStringLiteral("OPTIONS"), 1);
    int options = 0;
    for (auto it = option.globalMatch(usageText); it.hasNext(); ++options) {
        const QString name = it.next().captured();
        QVERIFY2(QRegularExpression(QStringLiteral("\\n {7}(-., )?%1\\b").arg(QRegularExpression::escape(name)))
                     .match(page)
                     .hasMatch(),
                 qPrintable(name + QStringLiteral(" is not described under OPTIONS")));
    }
    QVERIFY2(options >= 4, qPrintable(usageText));
    const QString statuses = r.out.section(QStringLiteral("EXIT STATUS"), 1).section(QStringLiteral("EXAMPLES"), 0, 0);
    for (const char *status : runner ? QList<const char *>{"0", "1", "2", "3"} : QList<const char *>{"0", "1", "2"})
        QVERIFY2(statuses.contains(QStringLiteral("\n       %1 ").arg(QLatin1String(status))), status);
}

// Checks an icon as XML and then loads it with Qt's SVG renderer, since well-formed XML alone need
// not be a drawing.
void TestInstall::checkIcon(const QString &file)
{
    const Result lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    QVERIFY2(lint.status == 0 && lint.err.isEmpty(), qPrintable(describe(file, lint)));
    QSvgRenderer svg(file);
    QVERIFY(svg.isValid());
    // A scalable theme icon is square.
    QCOMPARE(svg.viewBoxF().width(), svg.viewBoxF().height());
}

// A program file opens in Varnok, in its editor: from a double-click in a
// file manager, as xdg-open does it on a desktop that has only the installed
// file type and menu entries (the install updated their databases), and
// from a terminal, a name that starts with "-" after "--". The editor's text
// is seen through Save: a letter typed at the end of the name field (where
// the focus is at start) and Save write the editor's text to that name in the
// file's folder.
void TestInstall::openProgramFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fileManager");
    QTest::newRow("a double-click in a file manager") << "örnek program.vnk" << true;
    QTest::newRow("Varnok -- -örnek.vnk in a terminal") << "-örnek.vnk" << false;
}

void TestInstall::openProgramFile()
{
    QFETCH(QString, name);
    QFETCH(bool, fileManager);
    const QString usr = m_prefix;
    const QString share = usr + QStringLiteral("/share");

    const QString why = xvfb::start();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    struct StopServer {
        ~StopServer() { xvfb::stop(); }
    } stopServer;

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "XDG_DATA_DIRS", "BROWSER"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), share + QStringLiteral(":/usr/share"));
    env.insert(QStringLiteral("PATH"), usr + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(qgetenv("DISPLAY")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A desktop session has a UTF-8 locale; a chroot or a container often has
    // none, and under the POSIX locale xdg-mime's helper (mimetype, in Perl)
    // cannot read a file name outside ASCII. The file manager's locale is
    // set here, not taken from whoever runs the test.
    for (const QString &name : env.keys()) {
        if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_")))
            env.remove(name);
    }
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

    const QString file = home.filePath(name);
    const QByteArray program("001,0,1,>,002\r\n002,0,\xfd,<,DUR\r\n");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(program) == program.size());
    }

    QProcess open;
    open.setProcessEnvironment(env);
    if (fileManager) {
        const Result handler = run(QStringLiteral("xdg-mime"),
                                   {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/x-varnok-program")}, env);
        QCOMPARE(handler.out.trimmed(), QStringLiteral("io.github.varnok.Varnok.desktop"));
        const Result type = run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file}, env);
        QVERIFY2(type.status == 0 && type.out.trimmed() == QLatin1String("text/x-varnok-program"),
                 qPrintable(describe(QStringLiteral("xdg-mime query filetype (LC_ALL=C.UTF-8) of ") + file, type)));
        open.start(QStringLiteral("xdg-open"), {file});
    } else {
        open.setWorkingDirectory(home.path());
        open.start(usr + QStringLiteral("/bin/Varnok"), {QStringLiteral("--"), name});
    }
    QVERIFY2(open.waitForStarted(10000), "xdg-open or Varnok did not start (scripts/setup installs xdg-utils)");
    struct StopOpen {
        QProcess &p;
        ~StopOpen()
        {
            p.kill();
            p.waitForFinished();
        }
    } stopOpen{open};

    // The window, by the class its menu entry names.
    QString window;
    for (int i = 0; i < 200 && window.isEmpty(); ++i) {
        const Result search = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                                   QStringLiteral("^Varnok$")}, env);
        window = search.out.section(u'\n', 0, 0).trimmed();
        if (window.isEmpty())
            QTest::qWait(100);
    }
    QVERIFY2(!window.isEmpty(), qPrintable(QString::fromUtf8(open.readAllStandardError())));
    const Result pid = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window}, env);
    struct StopVarnok {
        pid_t pid;
        ~StopVarnok()
        {
            if (pid > 0)
                ::kill(pid, SIGTERM);
        }
    } stopVarnok{pid_t(pid.out.trimmed().toInt())};
    QVERIFY(stopVarnok.pid > 0);
    const Result wmClass = run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")}, env);
    QVERIFY2(wmClass.out.contains(QStringLiteral("\"Varnok\"")), qPrintable(wmClass.out));

    // The file's folder is the current one and its name is in the field.
    QTest::qWait(300);
    const Result keys = run(QStringLiteral("xdotool"),
                            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("type"),
                             QStringLiteral("X")}, env);
    QVERIFY2(keys.status == 0, qPrintable(describe(QStringLiteral("xdotool"), keys)));
    QTest::qWait(200);
    QCOMPARE(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+F3")}, env).status, 0);
    const QString copy = file + QStringLiteral("X");
    for (int i = 0; i < 100 && readAll(copy) != program; ++i)
        QTest::qWait(100);
    QCOMPARE(readAll(copy), program);
}

// Without a display the windows cannot open: a line in Turkish and exit
// status 1, not Qt's abort with its hint about reinstalling.
void TestInstall::noDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("reason");
    // Two rows for each program: no DISPLAY at all, shown by an empty string, and a display number
    // at which no server is expected to listen. The reason column is the part of the message that
    // differs between them.
    for (const char *program : {"Varnok", "VarnokLite"}) {
        QTest::addRow("%s, no DISPLAY", program) << program << QString() << "DISPLAY tanımlı değil";
        QTest::addRow("%s, no X server there", program) << program << ":4711" << ":4711 ekranına bağlanılamıyor";
    }
}

void TestInstall::noDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, display);
    QFETCH(QString, reason);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // WAYLAND_DISPLAY or a preset Qt platform could give the program another way to open its
    // window, and then the message under test would not appear.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // An empty value in the row leaves DISPLAY unset, which is a different case from setting it to
    // an empty string.
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    const Result r = run(installed(QStringLiteral("bin/") + program), {}, env);
    // An abort would arrive here as -1 from run(), so 1 stands for an orderly exit.
    QCOMPARE(r.status, 1);
    // The whole error output is compared, so an extra line printed by Qt fails as well. Both
    // places of %1 get the program's name, and %2 the reason from the row.
    QCOMPARE(r.err, QStringLiteral("%1: pencereler için bir ekran gerekiyor, ama %2. %1 bir masaüstü oturumunda "
                                   "başlatılmalı; pencere olmadan bir program çalıştırmak için varnok-run "
                                   "kullanılabilir.\n")
                        .arg(program, reason));
}

// A packager's smoke test and a typing slip in a terminal: --help and
// --version print and end without a display; another option is a usage
// error, never a file name for the window. After "--" every argument is a
// file, so those rows reach the window and so the missing display.
void TestInstall::commandLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // the start of standard output
    QTest::addColumn<QString>("err"); // the start of standard error

    const QString noDisplay = QStringLiteral("Varnok: pencereler için bir ekran gerekiyor");
    QTest::newRow("Varnok --version") << "Varnok" << QStringList{"--version"} << "C.UTF-8" << 0
                                      << "Varnok " VARNOK_VERSION "\n" << "";
    QTest::newRow("VarnokLite --version") << "VarnokLite" << QStringList{"--version"} << "C.UTF-8" << 0
                                          << "VarnokLite " VARNOK_VERSION "\n" << "";
    QTest::newRow("Varnok --help") << "Varnok" << QStringList{"--help"} << "C.UTF-8" << 0
                                   << "Usage: Varnok [options] [FILE]\n" << "";
    QTest::newRow("VarnokLite -h") << "VarnokLite" << QStringList{"-h"} << "C.UTF-8" << 0
                                   << "Usage: VarnokLite [options]\n" << "";
    QTest::newRow("Varnok --help in Turkish") << "Varnok" << QStringList{"--help"} << "tr_TR.UTF-8" << 0
                                              << "Kullanım: Varnok [seçenekler] [DOSYA]\n" << "";
    QTest::newRow("unknown option") << "Varnok" << QStringList{"-x"} << "C.UTF-8" << 2 << ""
                                    << "Varnok: unexpected argument '-x'\nusage: Varnok [options] [FILE]\n";
    QTest::newRow("Qt's own option") << "Varnok" << QStringList{"-platform", "offscreen"} << "C.UTF-8" << 2 << ""
                                     << "Varnok: unexpected argument '-platform'\n";
    QTest::newRow("unknown option in Turkish") << "VarnokLite" << QStringList{"--bogus"} << "tr_TR.UTF-8" << 2 << ""
                                               << "VarnokLite: beklenmeyen argüman '--bogus'\n";
    QTest::newRow("a second file") << "Varnok" << QStringList{"a.vnk", "b.vnk"} << "C.UTF-8" << 2 << ""
                                   << "Varnok: unexpected argument 'b.vnk'\n";
    QTest::newRow("a file for VarnokLite")
        << "VarnokLite" << QStringList{"a.vnk"} << "C.UTF-8" << 2 << ""
        << "VarnokLite: unexpected argument 'a.vnk': VarnokLite opens no files, Varnok does\n";
    QTest::newRow("a file named -file.vnk") << "Varnok" << QStringList{"--", "-file.vnk"} << "C.UTF-8" << 1 << ""
                                            << noDisplay;
    QTest::newRow("a file named --version") << "Varnok" << QStringList{"--", "--version"} << "C.UTF-8" << 1 << ""
                                            << noDisplay;
}

void TestInstall::commandLine()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LC_ALL"), locale);
    const Result r = run(installed(QStringLiteral("bin/") + program), arguments, env);
    const QString what = program + u' ' + arguments.join(u' ');
    QVERIFY2(r.status == status, qPrintable(describe(what, r)));
    QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.startsWith(out), qPrintable(describe(what, r)));
    QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.startsWith(err), qPrintable(describe(what, r)));
}

// The documents that list what is installed say what the install holds:
// each names every program (and no other), counts the samples and case
// tables as they are, and the README's sample table lists every sample.
void TestInstall::documents_data()
{
    QTest::addColumn<QString>("document"); // in the source tree, or "installed:" and a path
    QTest::addColumn<QString>("from");     // the heading of the section read; empty: all
    QTest::addColumn<Claim>("claim");

    QTest::newRow("README, installing") << "README.md" << "## Installing and removing" << Claim::Programs;
    QTest::newRow("README, installing: counts") << "README.md" << "## Installing and removing" << Claim::Counts;
    QTest::newRow("README, sample programs") << "README.md" << "## Sample programs" << Claim::SampleFiles;
    QTest::newRow("README, sample programs: counts") << "README.md" << "## Sample programs" << Claim::Counts;
    QTest::newRow("change log") << "dist/changelog" << "" << Claim::Programs;
    QTest::newRow("change log: counts") << "dist/changelog" << "" << Claim::Counts;
    QTest::newRow("Debian package description") << "debian/control" << "" << Claim::Programs;
    QTest::newRow("Debian package description: counts") << "debian/control" << "" << Claim::Counts;
    QTest::newRow("Debian change log") << "debian/changelog" << "" << Claim::Programs;
    QTest::newRow("metainfo <provides>") << "installed:share/metainfo" << "" << Claim::Provides;
}

void TestInstall::documents()
{
    QFETCH(QString, document);
    QFETCH(QString, from);
    QFETCH(Claim, claim);

    QSet<QString> programs;
    for (const QString &f : QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files))
        programs.insert(f);
    const QStringList samples =
        QDir(installed(QStringLiteral("share/varnok/examples"))).entryList({QStringLiteral("*.vnk")}, QDir::Files);
    const QStringList caseTables =
        QDir(installed(QStringLiteral("share/varnok/examples"))).entryList({QStringLiteral("*.tsv")}, QDir::Files);
    QCOMPARE(programs.size(), 5);
    QVERIFY(!samples.isEmpty() && !caseTables.isEmpty());

    if (claim == Claim::Provides) {
        // Across the components, each program is provided once.
        const QString folder = installed(document.section(u':', 1));
        QStringList provided;
        for (const QString &f : QDir(folder).entryList({QStringLiteral("*.metainfo.xml")}, QDir::Files)) {
            static const QRegularExpression binary(QStringLiteral("<binary>([^<]+)</binary>"));
            for (auto it = binary.globalMatch(QString::fromUtf8(readAll(folder + u'/' + f))); it.hasNext();)
                provided << it.next().captured(1);
        }
        const QSet<QString> got(provided.begin(), provided.end());
        QVERIFY2(got == programs && provided.size() == programs.size(),
                 qPrintable(provided.join(u' ') + u'\n' + listDifference(got, programs)));
        return;
    }

    const QString text = section(QString::fromUtf8(readAll(QStringLiteral(VARNOK_SOURCE_DIR "/") + document)), from);
    QVERIFY2(!text.isEmpty(), qPrintable(document + QStringLiteral(" has no section ") + from));
    switch (claim) {
    case Claim::Programs: {
        const QSet<QString> named = programsNamed(text);
        QVERIFY2(named == programs, qPrintable(document + u'\n' + listDifference(named, programs)));
        break;
    }
    case Claim::Counts: {
        // Every "N sample programs", "N programs" of the samples and
        // "N case tables" gives the installed count.
        // A count may be written out ("two case tables").
        static const QStringList words = {"zero",   "one",     "two",      "three",    "four",     "five",    "six",
                                          "seven",  "eight",   "nine",     "ten",      "eleven",   "twelve",  "thirteen",
                                          "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
        static const QRegularExpression count(
            QStringLiteral("\\b(\\d+|%1)\\s+(sample\\s+programs|programs\\s+for\\s+a\\s+first\\s+course|case\\s+tables)\\b")
                .arg(words.join(u'|')),
            QRegularExpression::CaseInsensitiveOption);
        int counts = 0;
        for (auto it = count.globalMatch(text); it.hasNext(); ++counts) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype want = m.captured(2).startsWith(QLatin1String("case")) ? caseTables.size() : samples.size();
            const qsizetype word = words.indexOf(m.captured(1).toLower());
            QVERIFY2((word >= 0 ? word : m.captured(1).toLongLong()) == want,
                     qPrintable(QStringLiteral("%1 says \"%2\"; the install holds %3").arg(document, m.captured(), QString::number(want))));
        }
        QVERIFY2(counts > 0, qPrintable(document + QStringLiteral(" gives no count of the samples")));
        break;
    }
    case Claim::SampleFiles: {
        static const QRegularExpression file(QStringLiteral("^\\| `([^`]+\\.vnk)` \\|"), QRegularExpression::MultilineOption);
        QSet<QString> listed;
        for (auto it = file.globalMatch(text); it.hasNext();)
            listed.insert(it.next().captured(1));
        const QSet<QString> want(samples.begin(), samples.end());
        QVERIFY2(listed == want, qPrintable(listDifference(listed, want)));
        break;
    }
    case Claim::Provides:
        break;
    }
}

// `package_source` packs the tracked files of the last commit, every one and
// nothing else: no build folder, no file left uncommitted.
void TestInstall::sourceTarball()
{
    const Result tracked = run(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(VARNOK_SOURCE_DIR),
                                                        QStringLiteral("ls-files"), QStringLiteral("-z")});
    if (tracked.status != 0)
        QSKIP(qPrintable(QStringLiteral("the source tree is not a git checkout here: ") + tracked.err));
    const Result build = run(QStringLiteral(CMAKE_COMMAND_PATH), {QStringLiteral("--build"), QStringLiteral(VARNOK_BUILD_DIR),
                                                                  QStringLiteral("--target"), QStringLiteral("package_source")});
    QVERIFY2(build.status == 0, qPrintable(describe(QStringLiteral("package_source"), build)));
    const QString tarball = QStringLiteral(VARNOK_BUILD_DIR "/varnok-" VARNOK_VERSION ".tar.gz");
    const Result list = run(QStringLiteral("tar"), {QStringLiteral("-tzf"), tarball});
    QVERIFY2(list.status == 0, qPrintable(describe(QStringLiteral("tar -t"), list)));
    QSet<QString> packed;
    for (const QString &path : list.out.split(u'\n', Qt::SkipEmptyParts)) {
        QVERIFY2(path.startsWith(QStringLiteral("varnok-" VARNOK_VERSION "/")), qPrintable(path));
        if (!path.endsWith(u'/'))
            packed.insert(path.mid(QStringLiteral("varnok-" VARNOK_VERSION "/").size()));
    }
    QSet<QString> want;
    for (const QString &path : tracked.out.split(QChar(0), Qt::SkipEmptyParts))
        want.insert(path);
    // A file deleted but not yet committed is still in the last commit.
    const Result deleted = run(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(VARNOK_SOURCE_DIR),
                                                        QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--deleted")});
    for (const QString &path : deleted.out.split(QChar(0), Qt::SkipEmptyParts))
        want.insert(path);
    const Result added = run(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(VARNOK_SOURCE_DIR),
                                                      QStringLiteral("diff"), QStringLiteral("--cached"), QStringLiteral("--name-only"),
                                                      QStringLiteral("--diff-filter=A"), QStringLiteral("-z")});
    for (const QString &path : added.out.split(QChar(0), Qt::SkipEmptyParts))
        want.remove(path);
    QVERIFY2(packed == want, qPrintable(listDifference(packed, want)));
}

// The removal the README gives: every file the manifest lists goes, and
// the databases, updated again, no longer know the file type.
void TestInstall::uninstall()
{
    const Result rm = run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xargs -d '\\n' rm -f < \"$1\""),
                                                 QStringLiteral("sh"), m_manifest});
    QVERIFY2(rm.status == 0, qPrintable(describe(QStringLiteral("xargs rm"), rm)));
    const QString share = m_prefix + QStringLiteral("/share");
    const Result mime = run(QStringLiteral("update-mime-database"), {share + QStringLiteral("/mime")});
    QVERIFY2(mime.status == 0, qPrintable(describe(QStringLiteral("update-mime-database"), mime)));
    const Result apps = run(QStringLiteral("update-desktop-database"), {share + QStringLiteral("/applications")});
    QVERIFY2(apps.status == 0, qPrintable(describe(QStringLiteral("update-desktop-database"), apps)));
    for (const QString &f : filesUnder(m_prefix)) {
        QVERIFY2(f.startsWith(QLatin1String("share/mime/")) || f == QLatin1String("share/applications/mimeinfo.cache"),
                 qPrintable(f + QStringLiteral(" is left")));
        QVERIFY2(!readAll(m_prefix + u'/' + f).contains("varnok"), qPrintable(f + QStringLiteral(" still names varnok")));
    }
}

QTEST_MAIN(TestInstall)
#include "test_install.moc"
