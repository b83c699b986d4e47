// Nothing is remembered between two starts: a save and a load through Qt's
// own file dialogs neither read nor change the user's configuration folder
// (Qt's QtProject.conf, where the file dialog keeps its history and last
// folder).

#include <QtTest>

#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace mainwindow;

namespace {

// Every file under `folder` with its bytes and its time of change.
QMap<QString, QPair<QByteArray, QDateTime>> contents(const QString &folder)
{
    QMap<QString, QPair<QByteArray, QDateTime>> all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        all.insert(path, {bytes, it.fileInfo().lastModified()});
    }
    return all;
}

QTemporaryDir *g_home = nullptr;

} // namespace

class TestNoSettings : public QObject {
    Q_OBJECT

    QString config() const { return g_home->filePath(QStringLiteral("config")); }

    // Runs `command`, which opens one file dialog, and chooses `path` in it.
    QStringList choose(const std::function<void()> &command, const QString &path)
    {
        QStringList history;
        bool chosen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || chosen)
                return;
            chosen = true;
            history = dialog->history();
            // Typed into the name field, as a user would: the dialog does
            // not take a selection into a field that has the focus.
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll.start();
        command();
        [&] { QVERIFY(chosen); }();
        return history;
    }

private slots:
    void initTestCase()
    {
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    void saveAndLoadLeaveTheConfigurationAlone()
    {
        // What an earlier program left: a history and a last folder.
        const QString elsewhere = g_home->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir().mkpath(config()));
        QFile conf(config() + QStringLiteral("/QtProject.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[FileDialog]\nhistory=" + QUrl::fromLocalFile(elsewhere).toString().toUtf8()
                   + "\nlastVisited=" + QUrl::fromLocalFile(elsewhere).toString().toUtf8() + "\n");
        conf.close();
        const auto before = contents(config());

        QTemporaryDir work;
        QVERIFY(QDir::setCurrent(work.path()));
        const QString loaded = work.filePath(QStringLiteral("a.vnk"));
        const QString saved = work.filePath(QStringLiteral("b.vnk"));
        QFile program(loaded);
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("001,0,1,>,DUR\r\n");
        program.close();
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList loadHistory = choose([&] { form.ui().LoadItem->trigger(); }, loaded);
        QCOMPARE(form.ui().CodeMemo->toPlainText(), QStringLiteral("001,0,1,>,DUR\n"));
        const QStringList saveHistory = choose([&] { form.ui().SaveAsItem->trigger(); }, saved);
        QVERIFY(QFile::exists(saved));

        QVERIFY2(!saveHistory.contains(elsewhere), qPrintable(saveHistory.join(u' ')));
        QVERIFY2(!loadHistory.contains(elsewhere), qPrintable(loadHistory.join(u' ')));
        QCOMPARE(contents(config()), before);
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }
};

int main(int argc, char **argv)
{
    // The user's folders, before Qt looks them up.
    QTemporaryDir home;
    g_home = &home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", home.filePath(QStringLiteral("config-dirs")).toUtf8());
    QApplication app(argc, argv);
    TestNoSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_nosettings.moc"
