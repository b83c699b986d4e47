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

namespace {

// Every file installed, relative to the prefix /usr; the package holds the
// same set.
const QStringList kInstalledFiles = {
    QStringLiteral("bin/Varnok"),
    QStringLiteral("bin/VarnokLite"),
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
    QStringLiteral("share/man/man1/varnok-run.1.gz"),
    QStringLiteral("share/man/man1/varnok-graph.1.gz"),
    QStringLiteral("share/metainfo/io.github.varnok.Varnok.metainfo.xml"),
    QStringLiteral("share/metainfo/io.github.varnok.VarnokLite.metainfo.xml"),
    QStringLiteral("share/mime/packages/varnok.xml"),
    QStringLiteral("share/varnok/examples/anbn.vnk"),
    QStringLiteral("share/varnok/examples/azalt.vnk"),
    QStringLiteral("share/varnok/examples/buyuk-harf.vnk"),
    QStringLiteral("share/varnok/examples/carpma.vnk"),
    QStringLiteral("share/varnok/examples/cift-tek.vnk"),
    QStringLiteral("share/varnok/examples/cikarma.vnk"),
    QStringLiteral("share/varnok/examples/ikili-toplama.vnk"),
    QStringLiteral("share/varnok/examples/karsilastir.vnk"),
    QStringLiteral("share/varnok/examples/kopya.vnk"),
    QStringLiteral("share/varnok/examples/kunduz.vnk"),
    QStringLiteral("share/varnok/examples/kunduz3.vnk"),
    QStringLiteral("share/varnok/examples/palindrom.vnk"),
    QStringLiteral("share/varnok/examples/parantez.vnk"),
    QStringLiteral("share/varnok/examples/sayac.vnk"),
    QStringLiteral("share/varnok/examples/sonsuz.vnk"),
    QStringLiteral("share/varnok/examples/ters.vnk"),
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
                                   QStringLiteral("varnok-graph")})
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
    // The entry starts an installed program, with no arguments: the windows
    // take no command line.
    const QString exec = desktopValue(text, QStringLiteral("Exec"));
    QVERIFY2(!exec.contains(u' ') && !exec.contains(u'%'), qPrintable(exec));
    QVERIFY2(QFileInfo(installed(QStringLiteral("bin/") + exec)).isExecutable(), qPrintable(exec));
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
    const Result r = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), file});
    QVERIFY2(r.status == 0, qPrintable(describe(file, r)));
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

    if (!file.endsWith(QStringLiteral("varnok-run.1.gz")))
        return;
    // The runner's page lists every option its usage line names, and every
    // exit status.
    const Result usage = run(installed(QStringLiteral("bin/varnok-run")), {QStringLiteral("--help")});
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
    for (const char *status : {"0", "1", "2", "3"})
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
}

QTEST_MAIN(TestInstall)
#include "test_install.moc"
