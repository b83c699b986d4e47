// Files no one should load, through the real Load command: each gives the
// message the program has for it, or loads as the text it is, and a failed
// load leaves the editor, the name and the flags as they were. None of them
// may block or read without end.

#include <QtTest>

#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "scriptedboxes.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

class TestHostileLoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    void load_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error"); // empty: the load succeeds
        QTest::addColumn<QString>("text");  // the editor's text after a load
        QTest::newRow("empty file") << "empty" << "" << "";
        QTest::newRow("zero bytes only") << "zeros" << "" << "";
        QTest::newRow("text then zero bytes") << "textzeros" << "" << "001,0,1,>,DUR";
        QTest::newRow("random binary") << "random" << "" << "*";
        QTest::newRow("1 GB sparse file") << "sparse" << "" << "";
        QTest::newRow("/dev/zero") << "devzero" << "/dev/zero dosyası açılamıyor." << "";
        QTest::newRow("FIFO without a writer") << "fifo" << "%1 dosyası açılamıyor." << "";
        QTest::newRow("directory") << "dir" << "%1 dosyası açılamıyor." << "";
        QTest::newRow("no read permission") << "noperm" << "%1 dosyası açılamıyor." << "";
        QTest::newRow("spaces and Turkish letters") << "turkish" << "" << "001,ş,ğ,>,DUR\n";
    }
    void load()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QFETCH(QString, text);

        QTemporaryDir dir;
        ScriptedBoxes boxes;
        TMainForm form;
        form.show();
        Ui::TMainForm &ui = form.ui();
        ui.CodeMemo->setPlainText(QStringLiteral("001,0,1,>,001"));
        form.document().Modified = false;

        QString path = dir.filePath(QStringLiteral("program.vnk"));
        auto write = [&](const QByteArray &bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        bool dropRoot = false;
        if (kind == "empty") {
            write(QByteArray());
        } else if (kind == "zeros") {
            write(QByteArray(100000, '\0'));
        } else if (kind == "textzeros") {
            write(QByteArray("001,0,1,>,DUR\0\0garbage", 23));
        } else if (kind == "random") {
            QByteArray b(200000, '\0');
            QRandomGenerator rng(11);
            for (char &c : b)
                c = char(1 + rng.bounded(255));
            write(b);
        } else if (kind == "sparse") {
            write(QByteArray());
            QVERIFY(::truncate(QFile::encodeName(path).constData(), off_t(1) << 30) == 0);
        } else if (kind == "devzero") {
            path = QStringLiteral("/dev/zero");
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "dir") {
            path = dir.path();
        } else if (kind == "noperm") {
            write("001,0,1,>,DUR");
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner | QFileDevice::ExeOther));
            // Root reads any file whatever its permissions.
            dropRoot = ::geteuid() == 0;
        } else if (kind == "turkish") {
            path = dir.filePath(QStringLiteral("şık program ğüİ.vnk"));
            write("001,\xfe,\xf0,>,DUR\r\n");
        }

        boxes.files.append(path);
        if (dropRoot)
            QVERIFY(::seteuid(65534) == 0);
        ui.LoadItem->trigger();
        if (dropRoot)
            QVERIFY(::seteuid(0) == 0);

        if (error.isEmpty()) {
            QCOMPARE(boxes.log, QStringList{"open"});
            if (text != "*")
                QCOMPARE(ui.CodeMemo->toPlainText(), text);
            QCOMPARE(ui.ProgNameEdit->text(), QFileInfo(path).fileName());
            QVERIFY(form.document().HasFileName);
            QVERIFY(!form.document().Modified);
        } else {
            const QString message = error.contains("%1") ? error.arg(path) : error;
            QCOMPARE(boxes.log, (QStringList{"open", "error: " + message}));
            QCOMPARE(ui.CodeMemo->toPlainText(), QStringLiteral("001,0,1,>,001"));
            QCOMPARE(ui.ProgNameEdit->text(), QStringLiteral("isimsiz.vnk"));
            QVERIFY(!form.document().HasFileName);
            QVERIFY(!form.document().Modified);
        }
    }
};

QTEST_MAIN(TestHostileLoad)
#include "test_hostile_load.moc"
