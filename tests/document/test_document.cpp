// The document commands of the main window: New, Load, Save, Save as with
// their questions, the change flags, the file errors as the error report
// shows them, the code window opened and closed from the main window, and
// the two font commands. Boxes and dialogs are answered by a script.

#include <QtTest>

#include "codewindow/codewinunit.h"
#include "machine/programfile.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "platform/codepage.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "support/fullfilesystem.h"
#include "support/scripteddialogs.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace mainwindow;
using namespace codewindow;

using platform::MsgResult;

// How a full-disk test saves.
enum class SaveWay { SaveKey, SaveAs, LoadQuestion };
// QTest keeps the values of a data column in QVariants, so SaveWay must be a known metatype before
// fullDisk_data can use it as a column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(SaveWay)

namespace {

// The Save as and the Load dialog are both compared with this one filter.
const QString kFilter = QStringLiteral("Varnok kodu (*.vnk)|*.vnk|Metin dosyası (*.txt)|*.txt|Bütün dosyalar (*.*)|*.*");
const QString kQuestion = QStringLiteral("Çalışmanızda yaptığınız değişiklikleri kaydetmek ister misiniz?");

// A file that cannot be opened gives "<missing>" and not an empty array, so a comparison can tell
// a file that was never written from one that was written empty.
QByteArray readRaw(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// A failed open is passed over in silence here; it shows later, when the test finds the file
// absent.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The bytes a text gives in a program file.
QByteArray fileBytes(const QString &text)
{
    // Builds the expected bytes without the saving code under test. The text must have bare \n
    // breaks, as toPlainText gives them: "a\nb" becomes the four bytes a, CR, LF, b, whereas a CR
    // LF already there would get a second CR.
    return platform::toCodePage(text).replace("\n", "\r\n");
}

} // namespace

// Runs the real main window and code window against scripted boxes. A test queues its answers and
// file names first, triggers a menu item or button, then compares the log of boxes, the editor,
// the name field, the change flags and the bytes on disk. Every test function, and every data row
// of it, gets new windows, a new script and a new temporary folder from init, so nothing in these
// members carries over.
class TestDocument : public QObject {
    Q_OBJECT

    TMainForm *form = nullptr;
    // Made separately from the form and joined to it by attachCodeWindow; the test owns both and
    // deletes both.
    TCodeWindow *codeWindow = nullptr;
    // Works in two directions: answers, files and fonts are filled before a command, while log,
    // messages, fileRequests and fontRequests are read after it.
    ScriptedDialogs *boxes = nullptr;
    QTemporaryDir *dir = nullptr;
    // The folder the tests were started in. Commands under test move the current folder, so
    // cleanup needs this to go back.
    QString startDir;

    Ui::TMainForm &ui() { return form->ui(); }
    QPlainTextEdit *memo() { return ui().CodeMemo; }
    QString text() { return memo()->toPlainText(); }
    QString name() { return ui().ProgNameEdit->text(); }
    // The mark is a panel of the code window's status bar, but it can be read while that window is
    // closed. It takes three texts in these tests: one at the start, an empty one after a load or
    // save, and another after a change.
    QString changeMark() { return codeWindow->Panels[1]->text(); }
    QString path(const QString &name) { return dir->filePath(name); }
    // Typing at the end of the main editor.
    void type(const QString &typed)
    {
        // insertPlainText writes at the cursor, so the cursor goes to the end first. The text
        // enters the document directly and not as key presses; tests that need the editor's key
        // handling use QTest::keyClick instead.
        memo()->moveCursor(QTextCursor::End);
        memo()->insertPlainText(typed);
    }
    // Replaces whatever answers were queued before, whereas choose adds to the end of its queue.
    void answer(std::initializer_list<MsgResult> results) { boxes->answers = results; }
    // Names are taken relative to the temporary folder and used up in the order given. A null
    // pointer queues a cancelled dialog.
    void choose(std::initializer_list<const char *> names)
    {
        for (const char *n : names)
            boxes->files.append(n ? std::optional<QString>(path(QString::fromUtf8(n))) : std::nullopt);
    }
    // Save as onto `file`, leaving the document named and unchanged.
    void saveAs(const char *file)
    {
        // The log is emptied afterwards, so that a test compares just the boxes of its own
        // command. The recorded fileRequests are left alone and still hold this dialog.
        choose({file});
        ui().SaveAsItem->trigger();
        boxes->log.clear();
    }

private slots:
    // Runs once, before the first window is made. The current folder has to be noted here, because
    // init changes it for every test.
    void initTestCase()
    {
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
        startDir = QDir::currentPath();
    }

    // The temporary folder becomes the current one before the form exists, so a bare file name
    // resolves inside it. The script is ready before the form too, and the code window is attached
    // before the form is shown.
    void init()
    {
        dir = new QTemporaryDir;
        QVERIFY(QDir::setCurrent(dir->path()));
        boxes = new ScriptedDialogs;
        form = new TMainForm;
        codeWindow = new TCodeWindow;
        form->attachCodeWindow(codeWindow);
        form->show();
        // The program that the Load tests open. Its text differs from a new document's "001,", so
        // a load that did happen can be told from one that did not.
        writeRaw(path(QStringLiteral("b.vnk")), "002,1,1,<,DUR\r\n");
    }

    // The windows go before the script that answers their boxes. The current folder is moved back
    // before dir is deleted, because that deletion removes the folder, which some systems refuse
    // while a process stands in it.
    void cleanup()
    {
        delete codeWindow;
        delete form;
        delete boxes;
        QDir::setCurrent(startDir);
        delete dir;
    }

    // At the start the mark has its design text although Modified is false, so the mark alone does
    // not tell the state of the document. The first typed character sets both the flag and the
    // mark.
    void freshDocument()
    {
        QCOMPARE(text(), QStringLiteral("001,"));
        QCOMPARE(name(), QStringLiteral("isimsiz.vnk"));
        QVERIFY(!form->document().Modified());
        QVERIFY(!form->document().HasFileName());
        QCOMPARE(changeMark(), QStringLiteral("Değişiklik yapıldı"));
        type(QStringLiteral("0"));
        QVERIFY(form->document().Modified());
        QCOMPARE(changeMark(), QStringLiteral("Değiştirildi"));
    }

    // Load with the unsaved-changes question: which boxes and dialogs come,
    // in which order, and what the editor holds afterwards.
    void loadQuestion_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("answer"); // Y, N or C; empty for none
        // Results for the file dialogs in the order they open; "-" is a cancelled dialog. When a
        // row has both a save and an open dialog, the first entry is for the save.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("loaded");
        const QString b = QStringLiteral("b.vnk");
        QTest::newRow("unchanged") << "" << "" << QStringList{b} << QStringList{"open"} << true;
        QTest::newRow("modified, Cancel") << "type" << "C" << QStringList{b} << QStringList{"ask"} << false;
        QTest::newRow("modified, No") << "type" << "N" << QStringList{b} << QStringList{"ask", "open"} << true;
        // Cancelling the save dialog does not cancel the load: the open dialog still comes, and
        // the typed text is replaced unsaved.
        QTest::newRow("untitled, Yes, save dialog cancelled")
            << "type" << "Y" << QStringList{"-", b} << QStringList{"ask", "save", "open"} << true;
        QTest::newRow("untitled, Yes, saved") << "type" << "Y" << QStringList{"kayit.vnk", b}
                                              << QStringList{"ask", "save", "open"} << true;
        QTest::newRow("named, Yes, saved without a dialog")
            << "named" << "Y" << QStringList{b} << QStringList{"ask", "open"} << true;
        // New marks its document as modified, so the question comes although nobody has typed
        // anything.
        QTest::newRow("after New") << "new" << "N" << QStringList{b} << QStringList{"ask", "open"} << true;
        // Closing the code window writes its lines back into the main editor. That counts as a
        // change even when nothing was edited, hence the question.
        QTest::newRow("after the code window") << "codewindow" << "N" << QStringList{b} << QStringList{"ask", "open"}
                                               << true;
        QTest::newRow("open dialog cancelled") << "" << "" << QStringList{"-"} << QStringList{"open"} << false;
    }
    // Brings the document into the state named by `before`, queues the answers, triggers Load once
    // and compares the boxes with the row's log. An abandoned load must leave text and name as
    // they were.
    void loadQuestion()
    {
        QFETCH(QString, before);
        QFETCH(QString, answer);
        QFETCH(QStringList, files);
        QFETCH(QStringList, log);
        QFETCH(bool, loaded);
        if (before == QLatin1String("type")) {
            type(QStringLiteral("0,1,>,DUR"));
        } else if (before == QLatin1String("named")) {
            // Gives the document a file name, so that Yes later saves without a dialog. What is
            // typed next makes it modified again.
            saveAs("adli.vnk");
            type(QStringLiteral("0,1,>,DUR"));
        } else if (before == QLatin1String("new")) {
            ui().NewItem->trigger();
        } else if (before == QLatin1String("codewindow")) {
            ui().CodeWindowItem->trigger();
            codeWindow->close();
        }
        // Taken after the preparation, since that may already have changed both the text and the
        // name.
        const QString textBefore = text();
        const QString nameBefore = name();
        if (!answer.isEmpty())
            boxes->answers = {answer == QLatin1String("Y")   ? MsgResult::Yes
                              : answer == QLatin1String("N") ? MsgResult::No
                                                             : MsgResult::Cancel};
        for (const QString &f : files)
            boxes->files.append(f == QLatin1String("-") ? std::nullopt : std::optional<QString>(path(f)));

        ui().LoadItem->trigger();

        QCOMPARE(boxes->log, log);
        if (log.contains(QStringLiteral("ask"))) {
            QCOMPARE(boxes->messages.first().text, kQuestion);
            QCOMPARE(boxes->messages.first().buttons, platform::MsgButtons::YesNoCancel);
        }
        if (loaded) {
            // The CR LF that ends the file appears in the editor as a single \n.
            QCOMPARE(text(), QStringLiteral("002,1,1,<,DUR\n"));
            QCOMPARE(name(), QStringLiteral("b.vnk"));
            QVERIFY(!form->document().Modified());
            QVERIFY(form->document().HasFileName());
            QCOMPARE(changeMark(), QString());
        } else {
            QCOMPARE(text(), textBefore);
            QCOMPARE(name(), nameBefore);
        }
        // A new document holds "001,", and typing added "0,1,>,DUR". The editor has no final line
        // break, so the file must not get one either.
        if (files.first() == QLatin1String("kayit.vnk"))
            QCOMPARE(readRaw(path(QStringLiteral("kayit.vnk"))), QByteArray("001,0,1,>,DUR"));
        if (before == QLatin1String("named"))
            QCOMPARE(readRaw(path(QStringLiteral("adli.vnk"))), QByteArray("001,0,1,>,DUR"));
    }

    // The dialogs' settings, and what Save as and Save write where.
    void saveCommands()
    {
        // The subfolder makes it visible that a save dialog moves the current folder, on which a
        // later Save by bare name depends.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("alt")));
        // Letters outside ASCII show that the file is written in the code page, where each of them
        // takes one byte.
        memo()->setPlainText(QString::fromUtf8("001,0,ş,>,002\n002,İ,ı,<,DUR\n"));
        choose({"alt/p.vnk"});
        ui().SaveItem->trigger(); // untitled: Save runs Save as
        QCOMPARE(boxes->log, QStringList{"save"});
        const platform::FileDialogRequest &request = boxes->fileRequests.first();
        QCOMPARE(request.title, QStringLiteral("Programı kaydet..."));
        QCOMPARE(request.filter, kFilter);
        QCOMPARE(request.defaultExt, QStringLiteral("vnk"));
        QCOMPARE(readRaw(path(QStringLiteral("alt/p.vnk"))), fileBytes(text()));
        QCOMPARE(name(), QStringLiteral("p.vnk"));
        QVERIFY(form->document().HasFileName());
        QVERIFY(!form->document().Modified());
        QCOMPARE(changeMark(), QString());
        // Save as moved the current folder to that of the chosen file. The name field holds just
        // "p.vnk", so without this move the next Save would write into another folder.
        QCOMPARE(QDir::currentPath(), path(QStringLiteral("alt")));

        // Save writes to the name in the field, in the current folder.
        type(QStringLiteral("003"));
        QVERIFY(form->document().Modified());
        ui().SaveProgBtn->click();
        // The log still has its single entry, so the second save opened no dialog.
        QCOMPARE(boxes->log, QStringList{"save"});
        QCOMPARE(readRaw(path(QStringLiteral("alt/p.vnk"))), fileBytes(text()));
        QVERIFY(!form->document().Modified());
        // Save takes its target from the field and not from the last dialog: the text goes to
        // alt/diger.vnk, and alt/p.vnk keeps the bytes of the save before.
        ui().ProgNameEdit->setText(QStringLiteral("diger.vnk"));
        type(QStringLiteral(",x"));
        ui().SaveItem->trigger();
        QCOMPARE(readRaw(path(QStringLiteral("alt/diger.vnk"))), fileBytes(text()));
        QVERIFY(readRaw(path(QStringLiteral("alt/p.vnk"))) != fileBytes(text()));

        // Save as onto an existing file replaces it without a question; the
        // dialog offers the name it chose last.
        choose({"b.vnk"});
        ui().SaveAsItem->trigger();
        QCOMPARE(boxes->log, (QStringList{"save", "save"}));
        // The dialog offers alt/p.vnk, its own last choice, and not diger.vnk, which was typed
        // into the field.
        QCOMPARE(boxes->fileRequests.last().fileName, path(QStringLiteral("alt/p.vnk")));
        QCOMPARE(readRaw(path(QStringLiteral("b.vnk"))), fileBytes(text()));
        QCOMPARE(QDir::currentPath(), dir->path());

        // The document was saved just now, so Load does not ask and no answer has to be queued.
        choose({"b.vnk"});
        ui().LoadProgBtn->click();
        const platform::FileDialogRequest &open = boxes->fileRequests.last();
        QCOMPARE(open.title, QStringLiteral("Program yükle..."));
        QCOMPARE(open.filter, kFilter);
        QCOMPARE(open.defaultExt, QStringLiteral("vnk"));
    }

    void newProgram()
    {
        saveAs("a.vnk");
        memo()->setPlainText(QStringLiteral("001,0,1,>,002\n002,0,1,<,DUR"));
        // Clears the flag that setPlainText set; the Modified seen after New is then the work of
        // New itself.
        form->document().markUnchanged();
        ui().NewProgBtn->click();
        QCOMPARE(text(), QStringLiteral("001,"));
        QCOMPARE(name(), QStringLiteral("isimsiz.vnk"));
        QVERIFY(form->document().Modified());
        QVERIFY(!form->document().HasFileName());
        QVERIFY(boxes->log.isEmpty()); // New does not ask
        // Save of an untitled program asks for a name.
        ui().SaveItem->trigger();
        // New dropped the file name, so Save goes the way of Save as, although a.vnk was saved
        // earlier in this test.
        QCOMPARE(boxes->log, QStringList{"save"});
    }

    // A failed command reports through the error report and changes
    // nothing: after a failed load the editor, the name and both flags are
    // as they were; after a failed save the document stays modified.
    void failures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // %1 is filled with the full path that the dialog returned.
        QTest::newRow("load a missing file") << "load" << "yok.vnk" << "%1 dosyası açılamıyor.";
        QTest::newRow("load a folder") << "load" << "klasor" << "%1 dosyası açılamıyor.";
        QTest::newRow("load over the capacity") << "load" << "buyuk.vnk" << "Metin, memo kapasitesini aşıyor.";
        QTest::newRow("save as into a missing folder") << "saveas" << "yok/p.vnk" << "%1 dosyası yaratılamıyor.";
        QTest::newRow("save as onto a folder") << "saveas" << "klasor" << "%1 dosyası yaratılamıyor.";
        // Save has no dialog, so its message names the target as it stands in the field, without
        // the temporary folder in front.
        QTest::newRow("save to a name in a missing folder") << "save" << "yok/p.vnk" << "yok/p.vnk dosyası yaratılamıyor.";
    }
    // Records text, name, flags and mark just before the command and expects the same values after
    // it. The row decides whether the target reaches the command through a dialog or through the
    // name field.
    void failures()
    {
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(QString, message);
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("klasor")));
        // One byte over the limit is the smallest file that Load must refuse.
        writeRaw(path(QStringLiteral("buyuk.vnk")), QByteArray(machine::ProgramCapacity + 1, '0'));
        // Save opens a dialog for an untitled document, so the document is named first. Then the
        // field is pointed at a folder that does not exist.
        if (command == QLatin1String("save")) {
            saveAs("a.vnk");
            ui().ProgNameEdit->setText(target);
        }
        // The typed text makes the document modified. For a load the flag is cleared again, or the
        // question would come before the open dialog.
        type(QStringLiteral("0,1,>,DUR"));
        if (command == QLatin1String("load"))
            form->document().markUnchanged();
        const QString textBefore = text();
        const QString nameBefore = name();
        const bool modifiedBefore = form->document().Modified();
        const bool namedBefore = form->document().HasFileName();
        const QString markBefore = changeMark();
        boxes->files.append(path(target));
        if (command == QLatin1String("load"))
            ui().LoadItem->trigger();
        else if (command == QLatin1String("saveas"))
            ui().SaveAsItem->trigger();
        else
            ui().SaveItem->trigger();
        // Messages without %1 are compared as they are, because QString::arg has nothing to
        // replace in them.
        const QString expected = message.contains(QLatin1String("%1")) ? message.arg(path(target)) : message;
        // The last entry is compared, since a load or Save as logs its dialog before the error.
        QCOMPARE(boxes->log.last(), QStringLiteral("error: ") + expected);
        QCOMPARE(boxes->messages.last().caption, QStringLiteral("Varnok"));
        QCOMPARE(text(), textBefore);
        QCOMPARE(name(), nameBefore);
        QCOMPARE(form->document().Modified(), modifiedBefore);
        QCOMPARE(form->document().HasFileName(), namedBefore);
        QCOMPARE(changeMark(), markBefore);
        // After a failed save the flag must still be set, or a later Load would drop the unsaved
        // text without asking.
        QVERIFY(form->document().Modified() || command == QLatin1String("load"));
    }

    // The program's file argument: what Load does after its dialog, with
    // Load's report when the file cannot be read.
    void loadFileAtStart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message"); // empty when it loads
        QTest::newRow("a file in another folder") << "alt/ö p.vnk" << "";
        QTest::newRow("a missing file") << "alt/yok.vnk" << "%1 dosyası açılamıyor.";
        QTest::newRow("a folder") << "alt" << "%1 dosyası açılamıyor.";
    }
    void loadFileAtStart()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("alt")));
        // The byte FD is the dotless ı in the code page, so the expected text also proves the
        // conversion on the way in.
        writeRaw(path(QStringLiteral("alt/ö p.vnk")), "001,0,\xfd,>,DUR\r\n");
        const QString before = text();
        // loadFile is called directly and not through a menu command, so runReported stands around
        // it to turn its error into the box that the log records.
        platform::runReported([&] { form->loadFile(path(file)); });
        if (message.isEmpty()) {
            QVERIFY(boxes->log.isEmpty());
            QCOMPARE(text(), QStringLiteral("001,0,ı,>,DUR\n"));
            QCOMPARE(name(), QStringLiteral("ö p.vnk"));
            // The current folder follows the loaded file, so a Save by the bare name in the field
            // writes back beside it.
            QCOMPARE(QDir::currentPath(), path(QStringLiteral("alt")));
            QVERIFY(!form->document().Modified() && form->document().HasFileName());
        } else {
            QCOMPARE(boxes->log.last(), QStringLiteral("error: ") + message.arg(path(file)));
            QCOMPARE(text(), before);
            // A failed load must not move the current folder either, or a later Save by bare name
            // would go to the wrong place.
            QCOMPARE(QDir::currentPath(), dir->path());
        }
    }

    // Yes to the question runs Save; when that fails, the load is abandoned
    // with the save's report and no open dialog.
    void loadAbandonedWhenSaveFails()
    {
        // The document is named first, so Yes saves directly to the name in the field and meets
        // the missing folder.
        saveAs("a.vnk");
        ui().ProgNameEdit->setText(QStringLiteral("yok/a.vnk"));
        type(QStringLiteral("0"));
        answer({MsgResult::Yes});
        // Queued but expected to stay unused: if the load went on after the failed save, the log
        // would show "open" and the text would be that of b.vnk.
        choose({"b.vnk"});
        ui().LoadItem->trigger();
        QCOMPARE(boxes->log, (QStringList{"ask", "error: yok/a.vnk dosyası yaratılamıyor."}));
        QCOMPARE(text(), QStringLiteral("001,0"));
        QVERIFY(form->document().Modified());
    }

    // On a full disk every way of saving keeps the old file byte for byte,
    // leaves no temporary file, reports the write error and leaves the
    // document modified; Load's question does not go on to the open dialog.
    void fullDisk_data()
    {
        QTest::addColumn<SaveWay>("way");
        QTest::addColumn<QStringList>("log");
        const QString error = QStringLiteral("error: ") + machine::writeErrorMessage();
        QTest::newRow("Save (Ctrl+F3)") << SaveWay::SaveKey << QStringList{error};
        QTest::newRow("Save as onto the same file") << SaveWay::SaveAs << QStringList{"save", error};
        QTest::newRow("Yes to Load's question") << SaveWay::LoadQuestion << QStringList{"ask", error};
    }
    void fullDisk()
    {
        QFETCH(SaveWay, way);
        QFETCH(QStringList, log);
        FullFileSystem disk;
        // A mount that cannot be made returns its reason as text. The test is then skipped and not
        // failed, because this depends on the system it runs on.
        const QString why = disk.mount(path(QStringLiteral("disk")), 64);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(QDir().mkpath(path(QStringLiteral("disk/prog"))));
        memo()->setPlainText(QStringLiteral("001,0,1,>,002\n002,0,1,<,DUR\n"));
        // Saved while there is still room. This is the old file that must survive, and the save
        // also gives the document the name that Save uses later.
        saveAs("disk/prog/a.vnk");
        const QByteArray old = readRaw(path(QStringLiteral("disk/prog/a.vnk")));
        QCOMPARE(old, QByteArray("001,0,1,>,002\r\n002,0,1,<,DUR\r\n"));
        type(QStringLiteral("0"));
        const QString typed = text();
        // From here on a save meets a full disk. The typed character before it makes the new text
        // differ from the old file, so an overwritten file would be noticed.
        QVERIFY(disk.fill(0));

        // The key press goes through the real shortcut, which Qt delivers just to an active
        // window, hence the wait.
        if (way == SaveWay::SaveKey) {
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form));
            QTest::keyClick(memo(), Qt::Key_F3, Qt::ControlModifier);
        } else if (way == SaveWay::SaveAs) {
            choose({"disk/prog/a.vnk"});
            ui().SaveAsItem->trigger();
        } else {
            answer({MsgResult::Yes});
            // b.vnk is there in case the open dialog wrongly comes; the expected log has no
            // "open".
            choose({"b.vnk"});
            ui().LoadItem->trigger();
        }

        QCOMPARE(boxes->log, log);
        QCOMPARE(boxes->messages.last().type, platform::MsgType::Error);
        QCOMPARE(boxes->messages.last().caption, QStringLiteral("Varnok"));
        QCOMPARE(readRaw(path(QStringLiteral("disk/prog/a.vnk"))), old);
        // Hidden entries are listed too, so a temporary file whose name starts with a dot would be
        // seen.
        QCOMPARE(QDir(path(QStringLiteral("disk/prog"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList(QStringLiteral("a.vnk")));
        QCOMPARE(text(), typed);
        QCOMPARE(name(), QStringLiteral("a.vnk"));
        QVERIFY(form->document().Modified());
        QCOMPARE(changeMark(), QStringLiteral("Değiştirildi"));

        // With room again the same command saves.
        disk.empty();
        // Without this the error of the failed save would still be in the log and hide whether the
        // second save was silent.
        boxes->log.clear();
        ui().SaveItem->trigger();
        QVERIFY(boxes->log.isEmpty());
        QCOMPARE(readRaw(path(QStringLiteral("disk/prog/a.vnk"))), fileBytes(typed));
        QVERIFY(!form->document().Modified());
    }

    // A paste that would make the program file longer than Load allows is
    // refused with Load's message and changes nothing; one that fits goes
    // in. Measured in the file's bytes: a line break is two, a Turkish
    // letter one.
    void pasteCapacity_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("refused");
        const qsizetype cap = machine::ProgramCapacity;
        const QString start = QStringLiteral("001,");
        // The start text has 4 bytes, so cap - 4 more characters fill the capacity exactly, and
        // the next row's cap - 3 are one too many.
        QTest::newRow("up to the capacity") << start << false << QString(cap - 4, u'0') << false;
        QTest::newRow("one byte over") << start << false << QString(cap - 3, u'0') << true;
        // For an even capacity this is 4 + (cap - 4) + 1, one byte over, although the text has
        // only about half that many characters. A count of characters would let it in.
        QTest::newRow("line breaks are two bytes")
            << start << false << QString((cap - 4) / 2, u'\n') + QStringLiteral("0") << true;
        // The text before the break already fills the capacity. With the break counted it would be
        // two bytes over and refused.
        QTest::newRow("a last line break is not counted")
            << start << false << QString(cap - 4, u'0') + QStringLiteral("\n") << false;
        // U+015F takes two bytes in UTF-8 and one in the code page, so a measure in UTF-8 would
        // refuse this paste.
        QTest::newRow("Turkish letters are one byte") << start << false << QString(cap - 4, QChar(0x015F)) << false;
        // The selected text goes when the paste comes in, so the measure must be the text after
        // the replacement and not the sum of both.
        QTest::newRow("replacing a full text") << QString(cap, u'1') << true << QStringLiteral("001,") << false;
        QTest::newRow("adding to a full text") << QString(cap, u'1') << false << QStringLiteral("0") << true;
    }
    void pasteCapacity()
    {
        QFETCH(QString, before);
        QFETCH(bool, selectAll);
        QFETCH(QString, pasted);
        QFETCH(bool, refused);
        memo()->setPlainText(before);
        // setPlainText has set the flag. Cleared here, it tells afterwards whether the paste
        // changed the document.
        form->document().markUnchanged();
        if (selectAll)
            memo()->selectAll();
        else
            memo()->moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(pasted);
        // Pastes by a key press and not by a call that writes into the document, so the editor's
        // own check of the capacity is reached.
        QTest::keyClick(memo(), Qt::Key_V, Qt::ControlModifier);
        if (refused) {
            QCOMPARE(boxes->log, QStringList(QStringLiteral("error: ") + machine::capacityMessage()));
            QCOMPARE(boxes->messages.last().caption, QStringLiteral("Varnok"));
            QCOMPARE(text(), before);
            QVERIFY(!form->document().Modified());
        } else {
            QVERIFY(boxes->log.isEmpty());
            QCOMPARE(text(), selectAll ? pasted : before + pasted);
            QVERIFY(form->document().Modified());
        }
        // The clipboard outlives the windows that init and cleanup replace, so a text as long as
        // the capacity is not left there for later tests.
        QGuiApplication::clipboard()->clear();
    }

    // Typing is held to the same measure as a paste: what does not fit is
    // not typed, the user is told so in the paste's box once per key press
    // (a held key's repeats only beep), and whatever the editor holds saves
    // as a file that loads again.
    void typingCapacity_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor"); // -1: the end
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("refused");
        const qsizetype cap = machine::ProgramCapacity;
        const QString full(cap, u'1');
        // Tab moves the focus on in the main window's editor: nothing is
        // typed and nothing needs saying.
        QTest::newRow("a character into a full text") << full << -1 << 0 << int(Qt::Key_0) << true;
        QTest::newRow("a character one short of the capacity")
            << QString(cap - 1, u'1') << -1 << 0 << int(Qt::Key_0) << false;
        // The cursor stands before the last character and selects it. One byte goes and one comes,
        // so the full text stays full.
        QTest::newRow("a character in place of one") << full << int(cap - 1) << 1 << int(Qt::Key_0) << false;
        // Inside the text a break counts two bytes: cap + 2 is refused here, while cap - 2 + 2 in
        // the row after next just fits.
        QTest::newRow("a line break inside a full text") << full << 10 << 0 << int(Qt::Key_Return) << true;
        // At the very end a break is not counted, so even a full text takes it.
        QTest::newRow("a last line break after a full text") << full << -1 << 0 << int(Qt::Key_Return) << false;
        QTest::newRow("a line break two short of the capacity")
            << QString(cap - 2, u'1') << 10 << 0 << int(Qt::Key_Return) << false;
        // Refused means here that the text stays as it was; the test expects no box for this key.
        QTest::newRow("a tab into a full text") << full << -1 << 0 << int(Qt::Key_Tab) << true;
        QTest::newRow("deleting from a full text") << full << 0 << 0 << int(Qt::Key_Delete) << false;
    }
    void typingCapacity()
    {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(int, selected);
        QFETCH(int, key);
        QFETCH(bool, refused);
        memo()->setPlainText(before);
        QTextCursor c = memo()->textCursor();
        // The first setPosition drops any selection, and the second keeps the anchor and selects
        // the given number of characters. With 0 there is a plain cursor.
        c.setPosition(cursor < 0 ? int(before.size()) : cursor);
        c.setPosition(c.position() + selected, QTextCursor::KeepAnchor);
        memo()->setTextCursor(c);
        memo()->setFocus();
        QTest::keyClick(memo(), Qt::Key(key));
        if (refused && key == Qt::Key_Tab) {
            QVERIFY(boxes->log.isEmpty());
            QCOMPARE(text(), before);
        } else if (refused) {
            QCOMPARE(boxes->log, QStringList(QStringLiteral("error: ") + machine::capacityMessage()));
            QCOMPARE(text(), before);
            // The repeats of a held key add no box.
            boxes->log.clear();
            const QString typed = key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("0");
            // The last argument marks the event as an auto-repeat, which QTest::keyClick does not
            // do. The event is therefore built by hand and sent straight to the editor.
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, typed, true);
            QApplication::sendEvent(memo(), &repeat);
            QVERIFY(boxes->log.isEmpty());
            QCOMPARE(text(), before);
        } else {
            QVERIFY(boxes->log.isEmpty());
            QVERIFY(text() != before);
        }
        const QString file = path(QStringLiteral("dolu.vnk"));
        // Saves after every row, also the refused ones. Called on the document itself and not
        // through a menu command, so an error does not become a box.
        form->document().Save(file);
        QByteArray loaded;
        // An uncaught exception would end the row without a readable reason; QFAIL reports the
        // message instead.
        try {
            loaded = machine::readProgramFile(file);
        } catch (const platform::EInOutError &e) {
            QFAIL(qPrintable(e.message()));
        }
        // Compared through the raw text, because toPlainText would turn a no-break space into a
        // plain one and hide a difference.
        QCOMPARE(machine::programFileText(loaded), machine::unifyLineBreaks(memo()->document()->toRawText()));
    }

    // A person types a program, saves it, changes it, loads another with
    // the question, and loads the first again: the file holds the text in
    // the code page with CR LF, and loads as the same text.
    void typicalSession()
    {
        // Empties the editor first, as a new document already holds "001,".
        memo()->setPlainText(QString());
        type(QString::fromUtf8("001,0,1,>,002 ilk durum\n002,0,ş,<,DUR çıkış\n"));
        saveAs("ilk.vnk");
        type(QStringLiteral("003,1,1,-,DUR\n"));
        const QString typed = text();
        // The document has a name by now, so Yes saves to ilk.vnk without a dialog; the log shows
        // just the question and the open dialog.
        answer({MsgResult::Yes});
        choose({"b.vnk"});
        ui().LoadItem->trigger();
        QCOMPARE(boxes->log, (QStringList{"ask", "open"}));
        QCOMPARE(text(), QStringLiteral("002,1,1,<,DUR\n"));
        // Nothing was changed since b.vnk was loaded, so this second load needs no answer.
        choose({"ilk.vnk"});
        ui().LoadItem->trigger();
        QCOMPARE(text(), typed);
        QCOMPARE(name(), QStringLiteral("ilk.vnk"));
        QCOMPARE(readRaw(path(QStringLiteral("ilk.vnk"))), fileBytes(typed));
    }

    // Opening and closing the code window from the main window.
    void codeWindowOpenClose()
    {
        memo()->setPlainText(QStringLiteral("001,0,1,>,002\n002,0,1,<,DUR"));
        // Cleared so that the two checks of Modified below show what opening and closing do:
        // opening leaves it false, closing sets it.
        form->document().markUnchanged();
        ui().CodeWindowItem->trigger();
        QVERIFY(codeWindow->isVisible());
        QVERIFY(memo()->isHidden());
        // The copy ends every line with a break, the last one included. Closing brings that extra
        // break back, so the main editor's text grows by one \n without any edit.
        QCOMPARE(codeWindow->CodeMemo->toPlainText(), QStringLiteral("001,0,1,>,002\n002,0,1,<,DUR\n"));
        QCOMPARE(codeWindow->Panels[0]->text(), QStringLiteral("2 satır"));
        QVERIFY(!form->document().Modified());
        codeWindow->close();
        QVERIFY(!memo()->isHidden());
        QCOMPARE(text(), QStringLiteral("001,0,1,>,002\n002,0,1,<,DUR\n"));
        QVERIFY(form->document().Modified());
        QCOMPARE(changeMark(), QStringLiteral("Değiştirildi"));
    }

    // While the code window is open, the commands work on the main editor's
    // text as it was when the window opened; closing replaces it.
    void commandsWhileOpen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Load") << "load";
        QTest::newRow("New") << "new";
        QTest::newRow("Save as") << "saveas";
        QTest::newRow("reopen") << "reopen";
    }
    void commandsWhileOpen()
    {
        QFETCH(QString, command);
        memo()->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        ui().CodeWindowItem->trigger();
        codeWindow->CodeMemo->moveCursor(QTextCursor::End);
        // The copy ends in a line break, so this text becomes a second line. The main editor does
        // not see it until the window closes.
        codeWindow->CodeMemo->insertPlainText(QStringLiteral("001,1,0,<,DUR"));
        const QString edited = codeWindow->CodeMemo->toPlainText();
        if (command == QLatin1String("load")) {
            choose({"b.vnk"});
            // setPlainText left the main document modified, so Load asks first.
            answer({MsgResult::No});
            ui().LoadItem->trigger();
            QCOMPARE(text(), QStringLiteral("002,1,1,<,DUR\n"));
        } else if (command == QLatin1String("new")) {
            ui().NewItem->trigger();
            QCOMPARE(text(), QStringLiteral("001,"));
        } else if (command == QLatin1String("saveas")) {
            choose({"s.vnk"});
            ui().SaveAsItem->trigger();
            // The file has the main editor's single line; the line added in the code window is not
            // saved.
            QCOMPARE(readRaw(path(QStringLiteral("s.vnk"))), QByteArray("001,0,1,>,DUR"));
        } else {
            ui().CodeWindowItem->trigger();
            // Opening again copies the main editor afresh, and the line added in the code window
            // is lost.
            QCOMPARE(codeWindow->CodeMemo->toPlainText(), QStringLiteral("001,0,1,>,DUR\n"));
            QCOMPARE(codeWindow->Panels[0]->text(), QStringLiteral("1 satır"));
            return;
        }
        QVERIFY(memo()->isHidden());
        // The command has changed or saved the main text, but the open code window keeps its
        // edits.
        QCOMPARE(codeWindow->CodeMemo->toPlainText(), edited);
        codeWindow->close();
        // Closing overrides what Load or New put into the main editor. The added \n is the break
        // the copy gives the last line.
        QCOMPARE(text(), edited + u'\n');
    }

    // The code window fills the strip left of the main window.
    void placement()
    {
        ui().CodeWindowItem->trigger();
        // The frame's size and place are known for certain only once the window system has shown
        // the window.
        QVERIFY(QTest::qWaitForWindowExposed(codeWindow));
        QCOMPARE(codeWindow->frameGeometry().topLeft(), QPoint(0, 0));
        // The width ends where the main window begins, so the two stand side by side without
        // overlapping.
        QCOMPARE(codeWindow->frameGeometry().width(), form->frameGeometry().left());
        QCOMPARE(codeWindow->frameGeometry().height(), form->frameGeometry().height());
    }

    // Choose font: the dialog lists fixed-pitch fonts, opens with its own
    // last choice, and gives the chosen font to both editors.
    void fonts()
    {
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPointSize(11);
        // Two results for two dialogs: the first returns a font, the second is cancelled.
        boxes->fonts = {chosen, std::nullopt};
        ui().FontItem->trigger();
        const platform::FontDialogRequest &first = boxes->fontRequests.first();
        QVERIFY(first.fixedPitchOnly);
        QCOMPARE(first.font.family(), QStringLiteral("Courier New"));
        // The dialog's font is given in pixels, the default font below in points. At 96 dots per
        // inch 14 points are 14 * 96 / 72 = 18.67, so about 19 pixels.
        QCOMPARE(first.font.pixelSize(), 19);
        QVERIFY(first.font.bold());
        for (QPlainTextEdit *editor : {memo(), codeWindow->CodeMemo}) {
            QCOMPARE(editor->font().family(), chosen.family());
            QCOMPARE(editor->font().pointSize(), 11);
        }

        // Puts the editors back to the default font, so that from here on their font differs from
        // the dialog's last choice.
        ui().DefaultFontItem->trigger();
        for (QPlainTextEdit *editor : {memo(), codeWindow->CodeMemo}) {
            QCOMPARE(editor->font().family(), QStringLiteral("Courier New"));
            QCOMPARE(editor->font().pointSize(), 14);
            QVERIFY(editor->font().bold());
        }

        // Cancelled: nothing changes; the dialog opened with its last choice.
        const QFont before = memo()->font();
        ui().FontItem->trigger();
        // The dialog opened with the earlier choice, not with the default font the editors have
        // now; it keeps its own memory.
        QCOMPARE(boxes->fontRequests.last().font, chosen);
        QCOMPARE(memo()->font(), before);
        QCOMPARE(codeWindow->CodeMemo->font(), before);
    }
};

// Makes the QApplication that initTestCase casts to, then runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDocument)
#include "test_document.moc"
