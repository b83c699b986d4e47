// What a Linux desktop gets from this tree: `cmake --install` into a
// DESTDIR, the freedesktop validators run on what was installed, and the
// Debian package built by cpack, listed, and its runner tried once.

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
    QStringLiteral("share/lintian/overrides/varnok"),
    QStringLiteral("share/man/man1/Varnok.1.gz"),
    QStringLiteral("share/man/man1/VarnokLite.1.gz"),
    QStringLiteral("share/man/man1/varnok-grade.1.gz"),
    QStringLiteral("share/man/man1/varnok-run.1.gz"),
    QStringLiteral("share/man/man1/varnok-graph.1.gz"),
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

// Loaded at run time rather than linked, so dpkg-shlibdeps cannot find them.
const QStringList kRunTimePackages = {
    QStringLiteral("qt6-qpa-plugins"),
    QStringLiteral("qt6-translations-l10n"),
    QStringLiteral("fonts-liberation"),
    QStringLiteral("fonts-dejavu-core"),
};

// Linked by the programs: dpkg-shlibdeps must have found each.
const QStringList kLinkedPackages = {
    QStringLiteral("libc6"),
    QStringLiteral("libstdc++6"),
    QStringLiteral("libqt6core6"),
    QStringLiteral("libqt6gui6"),
    QStringLiteral("libqt6widgets6"),
    QStringLiteral("libqt6printsupport6"),
    QStringLiteral("libqt6svg6"),
    QStringLiteral("libgvc6"),
    QStringLiteral("libcgraph6"),
};

struct Result {
    int status = -1;
    QString out;
    QString err;
};

Result run(const QString &program, const QStringList &args,
           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return {-1, QString(), program + QStringLiteral(" did not start (scripts/setup installs it)")};
    p.closeWriteChannel();
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString(), program + QStringLiteral(" did not finish")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString describe(const QString &what, const Result &r)
{
    return QStringLiteral("%1: status %2\n%3%4").arg(what).arg(r.status).arg(r.out, r.err);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files (not folders) under `root`, as paths relative to it.
QSet<QString> filesUnder(const QString &root)
{
    QSet<QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(root).relativeFilePath(it.next()));
    return files;
}

QString listDifference(const QSet<QString> &got, const QSet<QString> &want)
{
    QStringList extra = QStringList(got.begin(), got.end());
    extra.removeIf([&](const QString &f) { return want.contains(f); });
    QStringList missing = QStringList(want.begin(), want.end());
    missing.removeIf([&](const QString &f) { return got.contains(f); });
    extra.sort();
    missing.sort();
    return QStringLiteral("unexpected: %1\nmissing: %2").arg(extra.join(u' '), missing.join(u' '));
}

// The value of `key` in the [Desktop Entry] group of a desktop file.
QString desktopValue(const QByteArray &text, const QString &key)
{
    const QRegularExpression re(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(text));
    return m.hasMatch() ? m.captured(1) : QString();
}

enum class Check { DesktopEntry, AppStream, MimeType, ManualPage, Icon };

} // namespace

Q_DECLARE_METATYPE(Check)

class TestInstall : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_work;
    QString m_root; // the DESTDIR
    QString m_usr;  // the prefix inside it

    QString installed(const QString &relative) const { return m_usr + u'/' + relative; }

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
    void package();
    void openFromFileManager();
    void noDisplay_data();
    void noDisplay();
    void commandLine_data();
    void commandLine();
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
}

void TestInstall::installedFiles()
{
    const QSet<QString> got = filesUnder(m_usr);
    const QSet<QString> want(kInstalledFiles.begin(), kInstalledFiles.end());
    QVERIFY2(got == want, qPrintable(listDifference(got, want)));
    for (const QString &program : {QStringLiteral("Varnok"), QStringLiteral("VarnokLite"), QStringLiteral("varnok-run"),
                                   QStringLiteral("varnok-grade"), QStringLiteral("varnok-graph")})
        QVERIFY2(QFileInfo(installed(QStringLiteral("bin/") + program)).isExecutable(), qPrintable(program));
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
    QTest::newRow("application icon") << Check::Icon << "share/icons/hicolor/scalable/apps/io.github.varnok.Varnok.svg";
    QTest::newRow("program file icon") << Check::Icon
                                       << "share/icons/hicolor/scalable/mimetypes/text-x-varnok-program.svg";
}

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

void TestInstall::checkDesktopEntry(const QString &file)
{
    const Result r = run(QStringLiteral("desktop-file-validate"), {file});
    QVERIFY2(r.status == 0 && r.out.isEmpty() && r.err.isEmpty(), qPrintable(describe(file, r)));

    const QByteArray text = readAll(file);
    // The entry starts an installed program. Varnok opens the program file
    // it is given (one, %f) and declares the file type; VarnokLite has no
    // files. Each names the window class it shows, so that a dock matches
    // the window to its entry.
    const bool full = file.endsWith(QStringLiteral("/io.github.varnok.Varnok.desktop"));
    const QString program = full ? QStringLiteral("Varnok") : QStringLiteral("VarnokLite");
    QCOMPARE(desktopValue(text, QStringLiteral("Exec")), full ? QStringLiteral("Varnok %f") : program);
    QVERIFY2(QFileInfo(installed(QStringLiteral("bin/") + program)).isExecutable(), qPrintable(program));
    QCOMPARE(desktopValue(text, QStringLiteral("MimeType")), full ? QStringLiteral("text/x-varnok-program;") : QString());
    QCOMPARE(desktopValue(text, QStringLiteral("StartupWMClass")), program);
    const QString icon = desktopValue(text, QStringLiteral("Icon"));
    QVERIFY2(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))),
             qPrintable(icon));
    QVERIFY(!desktopValue(text, QStringLiteral("Name[tr]")).isEmpty());
    QVERIFY(!desktopValue(text, QStringLiteral("Comment[tr]")).isEmpty());
    QVERIFY(!desktopValue(text, QStringLiteral("Comment")).isEmpty());
    QCOMPARE(desktopValue(text, QStringLiteral("Categories")), QStringLiteral("Education;ComputerScience;"));
}

void TestInstall::checkAppStream(const QString &file)
{
    const Result r = run(QStringLiteral("appstreamcli"),
                         {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"), file});
    QVERIFY2(r.status == 0, qPrintable(describe(file, r)));
    // Clean but for one pedantic remark: the component's ID has capitals,
    // as the program's name and its menu entry's file name have.
    for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        if (QRegularExpression(QStringLiteral("^[EWIP]: ")).match(line).hasMatch())
            QVERIFY2(line.contains(QStringLiteral(": cid-contains-uppercase-letter ")), qPrintable(describe(file, r)));
    }
    // The release the package holds is listed.
    QVERIFY2(readAll(file).contains("<release version=\"" VARNOK_VERSION "\""), qPrintable(file));
    // The component names the menu entry it belongs to.
    const QRegularExpression launchable(QStringLiteral("<launchable type=\"desktop-id\">([^<]+)</launchable>"));
    const QRegularExpressionMatch m = launchable.match(QString::fromUtf8(readAll(file)));
    QVERIFY(m.hasMatch());
    QVERIFY2(QFileInfo::exists(installed(QStringLiteral("share/applications/") + m.captured(1))),
             qPrintable(m.captured(1)));
}

void TestInstall::checkMimeType(const QString &file)
{
    const Result lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    QVERIFY2(lint.status == 0 && lint.err.isEmpty(), qPrintable(describe(file, lint)));

    // Build the MIME database from the installed package file alone, as the
    // package's trigger does, and read back what it learned.
    const QString mime = m_work.filePath(QStringLiteral("mime"));
    QVERIFY(QDir().mkpath(mime + QStringLiteral("/packages")));
    QFile::remove(mime + QStringLiteral("/packages/varnok.xml"));
    QVERIFY(QFile::copy(file, mime + QStringLiteral("/packages/varnok.xml")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_work.path());
    const Result r = run(QStringLiteral("update-mime-database"), {mime}, env);
    QVERIFY2(r.status == 0 && r.err.isEmpty(), qPrintable(describe(QStringLiteral("update-mime-database"), r)));
    QVERIFY2(readAll(mime + QStringLiteral("/globs2")).contains(":text/x-varnok-program:*.vnk"),
             readAll(mime + QStringLiteral("/globs2")).constData());
    QVERIFY(readAll(mime + QStringLiteral("/subclasses")).contains("text/x-varnok-program text/plain"));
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
    QVERIFY2(r.out.contains(QStringLiteral("NAME")) && r.out.contains(QStringLiteral("SYNOPSIS")), qPrintable(r.out));
    // Every placeholder was filled in (the runner's page shows ^@ as text).
    QVERIFY2(!r.out.contains(QRegularExpression(QStringLiteral("@[A-Za-z_]+@"))), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral(VARNOK_VERSION)), qPrintable(r.out));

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

void TestInstall::checkIcon(const QString &file)
{
    const Result lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    QVERIFY2(lint.status == 0 && lint.err.isEmpty(), qPrintable(describe(file, lint)));
    QSvgRenderer svg(file);
    QVERIFY(svg.isValid());
    // A scalable theme icon is square.
    QCOMPARE(svg.viewBoxF().width(), svg.viewBoxF().height());
}

void TestInstall::package()
{
    const QString out = m_work.filePath(QStringLiteral("package"));
    const Result r = run(QStringLiteral(CPACK_COMMAND_PATH),
                         {QStringLiteral("--config"), QStringLiteral(VARNOK_BUILD_DIR "/CPackConfig.cmake"),
                          QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out});
    QVERIFY2(r.status == 0, qPrintable(describe(QStringLiteral("cpack"), r)));
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
    QCOMPARE(debs.first(), QStringLiteral("varnok_%1_%2.deb").arg(QStringLiteral(VARNOK_VERSION), arch));
    const QString deb = out + u'/' + debs.first();

    // Its contents: the installed set under /usr, nothing else.
    const Result list = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
    QVERIFY2(list.status == 0, qPrintable(describe(QStringLiteral("dpkg-deb -c"), list)));
    QSet<QString> files;
    for (const QString &line : list.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QString path = line.section(u' ', -1);
        QVERIFY2(path.startsWith(QStringLiteral("./usr/")), qPrintable(line));
        if (line.startsWith(u'-'))
            files.insert(path.mid(6));
        else
            QVERIFY2(line.startsWith(u'd'), qPrintable(line)); // no links, no devices
    }
    const QSet<QString> want(kInstalledFiles.begin(), kInstalledFiles.end());
    QVERIFY2(files == want, qPrintable(listDifference(files, want)));

    // Its control fields: the project's version, and dependencies that
    // cover what the programs link and what they load.
    const Result fields = run(QStringLiteral("dpkg-deb"),
                              {QStringLiteral("-f"), deb, QStringLiteral("Package"), QStringLiteral("Version"),
                               QStringLiteral("Architecture"), QStringLiteral("Section"), QStringLiteral("Depends")});
    QVERIFY2(fields.status == 0, qPrintable(describe(QStringLiteral("dpkg-deb -f"), fields)));
    QVERIFY2(fields.out.contains(QStringLiteral("Package: varnok\n")), qPrintable(fields.out));
    QVERIFY2(fields.out.contains(QStringLiteral("Version: " VARNOK_VERSION "\n")), qPrintable(fields.out));
    QVERIFY2(fields.out.contains(QStringLiteral("Section: education\n")), qPrintable(fields.out));
    const QString depends = fields.out.section(QStringLiteral("Depends: "), 1).section(u'\n', 0, 0);
    QSet<QString> dependsOn;
    for (const QString &d : depends.split(u',', Qt::SkipEmptyParts))
        dependsOn.insert(d.trimmed().section(u' ', 0, 0));
    for (const QString &p : kLinkedPackages + kRunTimePackages)
        QVERIFY2(dependsOn.contains(p), qPrintable(p + QStringLiteral(" missing from: ") + depends));

    // The packaged (stripped) runner still runs a packaged sample.
    const QString unpacked = m_work.filePath(QStringLiteral("unpacked"));
    const Result x = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked});
    QVERIFY2(x.status == 0, qPrintable(describe(QStringLiteral("dpkg-deb -x"), x)));
    const Result sample = run(unpacked + QStringLiteral("/usr/bin/varnok-run"),
                              {QStringLiteral("--tape"), QStringLiteral("L1011R"),
                               unpacked + QStringLiteral("/usr/share/varnok/examples/sayac.vnk")});
    QVERIFY2(sample.status == 0 && sample.out.endsWith(QStringLiteral("Bant (0-5): L1100R\n")),
             qPrintable(describe(QStringLiteral("packaged varnok-run"), sample)));
    // And the packaged varnok-graph draws a sample through the Graphviz
    // library's plugins.
    const QString png = m_work.filePath(QStringLiteral("kunduz.png"));
    const Result graph = run(unpacked + QStringLiteral("/usr/bin/varnok-graph"),
                             {QStringLiteral("-o"), png, unpacked + QStringLiteral("/usr/share/varnok/examples/kunduz.vnk")});
    QVERIFY2(graph.status == 0 && !QImage(png).isNull(), qPrintable(describe(QStringLiteral("packaged varnok-graph"), graph)));

    // Debian's own check: no error and no warning, and the programs hardened
    // (full RELRO, immediate binding) and stripped as Debian strips them,
    // which lintian reports only as information. It may still say
    // hardening-no-fortify-functions of a program whose every call to a
    // function with a checked variant has sizes the compiler cannot see.
    if (!VARNOK_HARDENED)
        QSKIP("lintian judges the package of a build with Debian's flags, and this build has the sanitizers");
    const Result lint = run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                                                       QStringLiteral("--display-info"), QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb});
    QVERIFY2(lint.status == 0, qPrintable(describe(QStringLiteral("lintian"), lint)));
    for (const char *tag : {"hardening-no-relro", "hardening-no-bindnow", "hardening-no-pie", "binary-has-unneeded-section",
                            "unstripped-binary-or-object"})
        QVERIFY2(!lint.out.contains(QLatin1String(tag)), qPrintable(describe(QStringLiteral("lintian"), lint)));
}

// A double-click in a file manager, as xdg-open does it on a desktop that
// has only the unpacked package's file type and menu entries: the program
// file opens in Varnok, in its editor. The editor's text is seen through
// Save: a letter typed at the end of the name field (where the focus is at
// start) and Save write the editor's text to that name in the file's folder.
void TestInstall::openFromFileManager()
{
    const QString usr = m_work.filePath(QStringLiteral("unpacked/usr"));
    if (!QFileInfo::exists(usr + QStringLiteral("/bin/Varnok")))
        QSKIP("the package test did not unpack the package");
    const QString share = usr + QStringLiteral("/share");
    const Result mime = run(QStringLiteral("update-mime-database"), {share + QStringLiteral("/mime")});
    QVERIFY2(mime.status == 0, qPrintable(describe(QStringLiteral("update-mime-database"), mime)));
    const Result apps = run(QStringLiteral("update-desktop-database"), {share + QStringLiteral("/applications")});
    QVERIFY2(apps.status == 0, qPrintable(describe(QStringLiteral("update-desktop-database"), apps)));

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

    const Result handler = run(QStringLiteral("xdg-mime"),
                               {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/x-varnok-program")}, env);
    QCOMPARE(handler.out.trimmed(), QStringLiteral("io.github.varnok.Varnok.desktop"));

    const QString file = home.filePath(QStringLiteral("örnek program.vnk"));
    const QByteArray program("001,0,1,>,002\r\n002,0,\xfd,<,DUR\r\n");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(program) == program.size());
    }
    const Result type = run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file}, env);
    QVERIFY2(type.status == 0 && type.out.trimmed() == QLatin1String("text/x-varnok-program"),
             qPrintable(describe(QStringLiteral("xdg-mime query filetype (LC_ALL=C.UTF-8) of ") + file, type)));

    QProcess open;
    open.setProcessEnvironment(env);
    open.start(QStringLiteral("xdg-open"), {file});
    QVERIFY2(open.waitForStarted(10000), "xdg-open did not start (scripts/setup installs it)");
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
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    const Result r = run(installed(QStringLiteral("bin/") + program), {}, env);
    QCOMPARE(r.status, 1);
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

QTEST_MAIN(TestInstall)
#include "test_install.moc"
