// The print command through a real spooler: a CUPS server of the test's own
// (its configuration, spool and socket in a temporary folder) with a cups-pdf
// queue as the default printer. The listing goes the normal way, from the
// menu through the shared QPrinter to the queue, and comes out as a PDF file
// in the cups-pdf output folder. Where CUPS cannot run here the test says
// why and is skipped.

#include <QtTest>

#include "../gui/scripteddialogs.h"
#include "mainwindow/mainunit.h"
#include "pdftools.h"
#include "platform/application.h"
#include "platform/printer.h"
#include "printing/lineprnt.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString kQueue = QStringLiteral("VarnokPDF");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

QString findTool(const QString &name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

// Where cups-pdf puts the files of this user's jobs: its "Out" setting, with
// the anonymous folder as well for a configuration that maps users away.
QStringList outputFolders()
{
    const passwd *user = getpwuid(geteuid());
    const QString home = user ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath();
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString();
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &raw : conf.readAll().split('\n')) {
            const QString line = QString::fromLocal8Bit(raw).trimmed();
            if (line.startsWith(QLatin1String("Out ")))
                out = line.mid(4).trimmed();
        }
    }
    out.replace(QLatin1String("${HOME}"), home).replace(QLatin1String("${USER}"), name);
    return {out, QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
}

QSet<QString> pdfFiles(const QStringList &folders)
{
    QSet<QString> files;
    for (const QString &folder : folders)
        for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            files.insert(info.absoluteFilePath());
    return files;
}

} // namespace

class TestCupsPrint : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QProcess cupsd;
    QString socket;
    QStringList folders;
    QSet<QString> printed; // files this test made, removed at the end

    // A CUPS client tool against the test's server; false when it failed or
    // took more than half a minute.
    bool client(const QString &tool, const QStringList &args, QString *output = nullptr)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(findTool(tool), args);
        const bool finished = p.waitForFinished(30000);
        if (!finished) {
            p.kill();
            p.waitForFinished(5000);
        }
        if (output)
            *output = QString::fromLocal8Bit(p.readAll());
        return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString errorLog()
    {
        QFile log(dir.filePath(QStringLiteral("log/error_log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(2000)) : QString();
    }

    // Waits, at most two minutes, for the queue to have finished every job
    // and a new PDF file to be there; its name, or nothing.
    QString waitForPdf(const QSet<QString> &before)
    {
        QString found;
        const bool done = QTest::qWaitFor(
            [&] {
                QString jobs;
                if (!client(QStringLiteral("lpstat"), {QStringLiteral("-o"), kQueue}, &jobs) || !jobs.trimmed().isEmpty())
                    return false;
                const QSet<QString> now = pdfFiles(folders) - before;
                for (const QString &file : now)
                    if (pdfPages(file) > 0)
                        found = file;
                return !found.isEmpty();
            },
            120000);
        if (done)
            printed.insert(found);
        return found;
    }

private slots:
    void initTestCase()
    {
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
        if (geteuid() != 0)
            QSKIP("CUPS not available: the test runs its own cupsd, and the cups-pdf backend runs only for root");
        for (const char *tool : {"cupsd", "lpadmin", "lpstat"})
            if (findTool(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("CUPS not available: %1 is not installed (scripts/setup)").arg(tool)));
        if (!QFile::exists(kBackend) || !QFile::exists(kPpd))
            QSKIP("CUPS not available: printer-driver-cups-pdf is not installed (scripts/setup)");
        QVERIFY(dir.isValid());

        // The filters run as an unprivileged user and must reach the spool.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char *sub : {"root/ppd", "spool/tmp", "cache", "state", "log"})
            QVERIFY(QDir(dir.path()).mkpath(QString::fromLatin1(sub)));
        socket = dir.filePath(QStringLiteral("cups.sock"));
        const QString d = dir.path();
        QFile files(dir.filePath(QStringLiteral("cups-files.conf")));
        QVERIFY(files.open(QIODevice::WriteOnly));
        files.write(QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                   "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/log/error_log\n"
                                   "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nSystemGroup root\n")
                        .arg(d)
                        .toLocal8Bit());
        files.close();
        QFile conf(dir.filePath(QStringLiteral("cupsd.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\n"
                                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                  "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                       .arg(socket)
                       .toLocal8Bit());
        conf.close();

        cupsd.setProcessChannelMode(QProcess::MergedChannels);
        cupsd.start(findTool(QStringLiteral("cupsd")),
                    {QStringLiteral("-f"), QStringLiteral("-c"), conf.fileName(), QStringLiteral("-s"), files.fileName()});
        if (!cupsd.waitForStarted(10000))
            QSKIP(qPrintable(QStringLiteral("CUPS not available: cupsd does not start: %1").arg(cupsd.errorString())));
        // Every CUPS client in this process, Qt's included, talks to this
        // server only.
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        const bool up = QTest::qWaitFor(
            [&] { return cupsd.state() == QProcess::Running && QFile::exists(socket) && client(QStringLiteral("lpstat"), {QStringLiteral("-r")}); },
            20000);
        if (!up)
            QSKIP(qPrintable(QStringLiteral("CUPS not available: cupsd did not come up: %1 %2")
                                 .arg(QString::fromLocal8Bit(cupsd.readAll()), errorLog())));

        QString output;
        QVERIFY2(client(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                                                    QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), kPpd},
                        &output),
                 qPrintable(output));
        QVERIFY2(client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), kQueue}, &output), qPrintable(output));
        folders = outputFolders();
    }

    void cleanupTestCase()
    {
        for (const QString &file : printed)
            QFile::remove(file);
        platform::Printer::instance().setDevice(nullptr);
        if (cupsd.state() != QProcess::NotRunning) {
            cupsd.terminate();
            if (!cupsd.waitForFinished(10000)) {
                cupsd.kill();
                cupsd.waitForFinished(5000);
            }
        }
    }

    // A short program gives one page, a program of one and a half pages two.
    void listingThroughTheQueue()
    {
        platform::Printer::instance().setDevice(nullptr);
        QCOMPARE(QPrinterInfo::defaultPrinterName(), kQueue);
        ScriptedDialogs dialogs;
        TMainForm form;
        QVERIFY(!platform::Printer::instance().qPrinter()->printerName().isEmpty());

        form.ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,002\n002,1,1,>,DUR"));
        QSet<QString> before = pdfFiles(folders);
        form.ui().PrintItem->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        const QString shortPdf = waitForPdf(before);
        QVERIFY2(!shortPdf.isEmpty(), qPrintable(errorLog()));
        // The file has come through PostScript and lost the text of its
        // glyphs, so only its pages are counted.
        QCOMPARE(pdfPages(shortPdf), 1);

        // Every row now advances by the editor's line height.
        const int height = form.LinePrinter->lineHeight();
        int perPage = 0;
        while ((perPage + 1) * height < form.LinePrinter->bodyHeight())
            ++perPage;
        QStringList program;
        for (int i = 1; i <= perPage + perPage / 2; ++i)
            program << QStringLiteral("%1,0,1,>,DUR").arg(i, 3, 10, QLatin1Char('0'));
        form.ui().CodeMemo->setPlainText(program.join(u'\n'));
        before = pdfFiles(folders);
        form.ui().PrintItem->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        const QString longPdf = waitForPdf(before);
        QVERIFY2(!longPdf.isEmpty(), qPrintable(errorLog()));
        QCOMPARE(pdfPages(longPdf), 2);
    }
};

QTEST_MAIN(TestCupsPrint)
#include "test_cupsprint.moc"
