// Files no one should load, through the real Load command: each gives the
// message the program has for it, or loads as the text it is, and a failed
// load leaves the editor, the name and the flags as they were. None of them
// may block or read without end.

#include <QtTest>

#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "support/hostilefiles.h"
#include "support/scripteddialogs.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace mainwindow;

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
        QTest::addColumn<hostile::Kind>("kind");
        QTest::addColumn<QString>("error"); // empty: the load succeeds
        QTest::addColumn<QString>("text");  // the editor's text after a load
        using hostile::Kind;
        QTest::newRow("empty file") << Kind::Empty << "" << "";
        QTest::newRow("zero bytes only") << Kind::Zeros << "" << "";
        QTest::newRow("text then zero bytes") << Kind::TextThenZeros << "" << "001,0,1,>,DUR";
        QTest::newRow("random binary") << Kind::Random << "" << "*";
        QTest::newRow("1 GB sparse file") << Kind::Sparse << "" << "";
        QTest::newRow("/dev/zero") << Kind::DevZero << "/dev/zero dosyası açılamıyor." << "";
        QTest::newRow("FIFO without a writer") << Kind::Fifo << "%1 dosyası açılamıyor." << "";
        QTest::newRow("directory") << Kind::Directory << "%1 dosyası açılamıyor." << "";
        QTest::newRow("no read permission") << Kind::NoReadPermission << "%1 dosyası açılamıyor." << "";
        QTest::newRow("spaces and Turkish letters") << Kind::TurkishName << "" << "001,0,ş,>,002\n002,0,ğ,>,DUR\n";
    }
    void load()
    {
        QFETCH(hostile::Kind, kind);
        QFETCH(QString, error);
        QFETCH(QString, text);

        QTemporaryDir dir;
        ScriptedDialogs boxes;
        TMainForm form;
        form.show();
        Ui::TMainForm &ui = form.ui();
        ui.CodeMemo->setPlainText(QStringLiteral("001,0,1,>,001"));
        form.document().markUnchanged();

        QString path;
        QVERIFY(hostile::make(kind, dir, &path));
        // Root reads any file whatever its permissions.
        const bool dropRoot = kind == hostile::Kind::NoReadPermission && ::geteuid() == 0;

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
            QVERIFY(form.document().HasFileName());
            QVERIFY(!form.document().Modified());
        } else {
            const QString message = error.contains("%1") ? error.arg(path) : error;
            QCOMPARE(boxes.log, (QStringList{"open", "error: " + message}));
            QCOMPARE(ui.CodeMemo->toPlainText(), QStringLiteral("001,0,1,>,001"));
            QCOMPARE(ui.ProgNameEdit->text(), QStringLiteral("isimsiz.vnk"));
            QVERIFY(!form.document().HasFileName());
            QVERIFY(!form.document().Modified());
        }
    }
};

QTEST_MAIN(TestHostileLoad)
#include "test_hostile_load.moc"
