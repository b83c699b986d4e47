#pragma once
// A CUPS server of the caller's own: its configuration, spool, logs and
// socket in a temporary folder, with queues added and removed by lpadmin.
// Every CUPS client pointed at socket() (CUPS_SERVER) talks to it only.
// Used by the print tests and by the start-up benchmark.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include <unistd.h>

class PrivateCups {
public:
    static inline const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
    static inline const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

    PrivateCups() = default;
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;
    ~PrivateCups() { stop(); }

    static QString findTool(const QString &name)
    {
        return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                     QStringLiteral("/sbin"), QStringLiteral("/bin")});
    }

    // Waits, at most `ms`, for `done`, handling events meanwhile.
    static bool waitFor(const std::function<bool()> &done, int ms)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            if (done())
                return true;
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
    }

    // Starts the server; false, with the reason in *why, where CUPS cannot
    // run here.
    bool start(QString *why)
    {
        auto fail = [&](const QString &reason) {
            *why = QStringLiteral("CUPS not available: ") + reason;
            return false;
        };
        if (geteuid() != 0)
            return fail(QStringLiteral("the server runs as its own cupsd, and the cups-pdf backend runs only for root"));
        for (const char *tool : {"cupsd", "lpadmin", "lpstat"})
            if (findTool(QString::fromLatin1(tool)).isEmpty())
                return fail(QStringLiteral("%1 is not installed (scripts/setup)").arg(QString::fromLatin1(tool)));
        if (!QFile::exists(kBackend) || !QFile::exists(kPpd))
            return fail(QStringLiteral("printer-driver-cups-pdf is not installed (scripts/setup)"));
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder"));

        // The filters run as an unprivileged user and must reach the spool.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char *sub : {"root/ppd", "spool/tmp", "cache", "state", "log"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        m_socket = m_dir.filePath(QStringLiteral("cups.sock"));
        QFile files(m_dir.filePath(QStringLiteral("cups-files.conf")));
        QFile conf(m_dir.filePath(QStringLiteral("cupsd.conf")));
        if (!files.open(QIODevice::WriteOnly) || !conf.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the configuration"));
        files.write(QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                   "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/log/error_log\n"
                                   "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nSystemGroup root\n")
                        .arg(m_dir.path())
                        .toLocal8Bit());
        files.close();
        conf.write(QStringLiteral("Listen %1\nLogLevel info\nDirtyCleanInterval 0\nBrowsing No\nWebInterface No\n"
                                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                  "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                       .arg(m_socket)
                       .toLocal8Bit());
        conf.close();

        // The queues' PDF files go to a folder of this server's own, apart
        // from every other server's and user's: cups-pdf reads the
        // configuration named by its device URI, cups-pdf:/NAME.
        QDir(m_dir.path()).mkpath(QStringLiteral("out"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("out")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_pdfConf.setFileName(QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(instanceName()));
        if (!m_pdfConf.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write %1").arg(m_pdfConf.fileName()));
        m_pdfConf.write(QStringLiteral("Out %1\nAnonDirName %1\n").arg(outputFolder()).toLocal8Bit());
        m_pdfConf.close();

        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(findTool(QStringLiteral("cupsd")),
                      {QStringLiteral("-f"), QStringLiteral("-c"), conf.fileName(), QStringLiteral("-s"), files.fileName()});
        if (!m_cupsd.waitForStarted(10000))
            return fail(QStringLiteral("cupsd does not start: %1").arg(m_cupsd.errorString()));
        const bool up = waitFor(
            [&] {
                return m_cupsd.state() == QProcess::Running && QFile::exists(m_socket)
                    && client(QStringLiteral("lpstat"), {QStringLiteral("-r")});
            },
            20000);
        if (!up)
            return fail(QStringLiteral("cupsd did not come up: %1 %2").arg(QString::fromLocal8Bit(m_cupsd.readAll()), errorLog()));
        return true;
    }

    void stop()
    {
        if (!m_pdfConf.fileName().isEmpty())
            m_pdfConf.remove();
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    QString socket() const { return m_socket; }
    // Where the cups-pdf queues of this server put their PDF files.
    QString outputFolder() const { return m_dir.filePath(QStringLiteral("out")); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // A CUPS client tool against this server; false when it failed or took
    // more than half a minute.
    bool client(const QString &tool, const QStringList &args, QString *output = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), m_socket);
        p.setProcessEnvironment(env);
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

    // A cups-pdf queue with the given PPD, enabled and accepting jobs.
    bool addQueue(const QString &name, const QString &ppd = kPpd, QString *output = nullptr)
    {
        return client(QStringLiteral("lpadmin"),
                      {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + instanceName(),
                       QStringLiteral("-P"), ppd},
                      output);
    }

    bool removeQueue(const QString &name, QString *output = nullptr)
    {
        return client(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}, output);
    }

    bool setDefault(const QString &name, QString *output = nullptr)
    {
        return client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}, output);
    }

    QString errorLog() const
    {
        QFile log(m_dir.filePath(QStringLiteral("log/error_log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(2000)) : QString();
    }

private:
    static QString instanceName() { return QStringLiteral("varnok%1").arg(QCoreApplication::applicationPid()); }

    QTemporaryDir m_dir;
    QFile m_pdfConf;
    QProcess m_cupsd;
    QString m_socket;
};
