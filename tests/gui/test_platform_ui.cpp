/*
 * Checks the platform layer's dialogs and error reporting as a user of the Turkish interface meets
 * them. Error reports and one input box test run against ScriptedDialogs, which supplies answers
 * and records messages, while the other dialog tests open real boxes. Those tests first queue a
 * callback with whenModal and then make the blocking dialog call; the callback reads the widgets
 * into locals of the test, closes the box, and the assertions follow once the call has returned.
 * The file dialog tests also move the process's current folder to a temporary one and put it back
 * before asserting.
 */
#include <QtTest>

#include <QAccessible>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QFontInfo>
#include <QGroupBox>
#include <QListView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QScreen>
#include <stdexcept>

using namespace platform;

namespace {

// Runs `inspect` on the modal box as soon as it is open.
void whenModal(std::function<void(QWidget *)> inspect)
{
    // The zero timer cannot fire until an event loop runs, and the next one is the dialog's own,
    // so whenModal has to be called before the blocking call and not after it. The callback is
    // copied into the timer's lambda, but what it captures by reference must outlive the dialog;
    // the tests manage this by opening the dialog in the same function that owns the locals.
    QTimer::singleShot(0, [inspect] {
        // Polls while events keep running, because the timer may fire before the box has become
        // the active modal widget. On a timeout the macro returns from this lambda, so `inspect`
        // never receives a null pointer.
        QTRY_VERIFY(QApplication::activeModalWidget());
        // `inspect` has to close the box by a key, accept or reject; until it does, the dialog
        // call in the test does not return.
        inspect(QApplication::activeModalWidget());
    });
}

// What a handler throws in the error report's table.
enum class Thrown { Conversion, File, Warning, Other, OwnPunctuation };

// Collects the labels with their & mnemonics. Sorting makes the result independent of the order in
// which the buttons were created or laid out, so expected lists must be written in sorted order
// too.
QStringList buttonTexts(QWidget *box)
{
    QStringList texts;
    for (auto *button : box->findChildren<QPushButton *>())
        texts << button->text();
    // The sort goes by character code, not by the Turkish alphabet: & comes before the letters and
    // İ after all ASCII ones. Hence "&Evet", "&Hayır", "İptal", and "Tamam" before "İptal".
    texts.sort();
    return texts;
}

// The texts of `dialog`'s check boxes, sorted.
QStringList checkBoxTexts(QWidget *dialog)
{
    QStringList texts;
    for (auto *box : dialog->findChildren<QCheckBox *>())
        texts << box->text();
    // Same ordering rule as in buttonTexts: "&Alt çizgi" comes before "Üstü &çizili", because &
    // has a lower code than Ü.
    texts.sort();
    return texts;
}

} // namespace

// A test table column needs a type known to Qt's metatype system. The macro specialises a Qt
// template, so it has to stand at global scope, outside the anonymous namespace above.
Q_DECLARE_METATYPE(platform::FileDialogKind)

enum class FontAction { Untouched, Changed };
Q_DECLARE_METATYPE(FontAction)

class TestPlatformUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the first test, so that every box below is opened with the
        // application's setup in place. The name passed here is also the caption that the error
        // rows expect. The cast holds because the application object made by QTEST_MAIN in a
        // widgets program is a QApplication.
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    // The report of a failed handler: the handler is abandoned and the box
    // tells why; warnings are warnings.
    void errorReport_data()
    {
        QTest::addColumn<Thrown>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<MsgType>("type");
        QTest::addColumn<QString>("text");
        // The exception text below has no full stop and the report adds one: "...integer value"
        // becomes "...integer value.". The "other" row shows the same for a plain std::exception,
        // "boom" becoming "boom.".
        QTest::newRow("conversion") << Thrown::Conversion << "Varnok" << MsgType::Error << "'x' is not a valid integer value.";
        // This text already ends in a full stop, so it must come back unchanged, without a second
        // one.
        QTest::newRow("file") << Thrown::File << "Varnok" << MsgType::Error << "a.vnk dosyası açılamıyor.";
        // EWarning alone changes both the caption and the message type. The closing exclamation
        // mark counts as an ending, so no full stop follows it.
        QTest::newRow("warning") << Thrown::Warning << "Uyarı" << MsgType::Warning << "Konum 0'dan 4095'e kadar bir tamsayı olmalı!";
        QTest::newRow("other") << Thrown::Other << "Varnok" << MsgType::Error << "boom.";
        // An error, unlike the row above, that also ends in an exclamation mark: the punctuation
        // rule depends on the text and not on the kind of exception.
        QTest::newRow("own punctuation") << Thrown::OwnPunctuation << "Varnok" << MsgType::Error << "bant aşımı!";
    }
    void errorReport()
    {
        QFETCH(Thrown, kind);
        QFETCH(QString, caption);
        QFETCH(MsgType, type);
        QFETCH(QString, text);
        // Has to exist before the handler runs, so that the report lands in `messages` instead of
        // opening a real box that would wait for a user.
        ScriptedDialogs dialogs;
        bool finished = false;
        // reported() wraps the lambda in a callable that catches what it throws. Each case throws,
        // so the assignment after the switch is reached only if a kind has no case.
        auto handler = reported([&] {
            switch (kind) {
            case Thrown::Conversion: throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
            case Thrown::File: throw EInOutError(QStringLiteral("a.vnk dosyası açılamıyor."));
            case Thrown::Warning: throw EWarning(QStringLiteral("Konum 0'dan 4095'e kadar bir tamsayı olmalı!"));
            case Thrown::OwnPunctuation: throw EInOutError(QStringLiteral("bant aşımı!"));
            case Thrown::Other: throw std::runtime_error("boom");
            }
            finished = true;
        });
        // Must return normally: an exception that got past the wrapper would end the test here,
        // before the message is examined.
        handler();
        // Shows that the handler was abandoned at the throw and not resumed after the report.
        QVERIFY(!finished);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].caption, caption);
        QCOMPARE(dialogs.messages[0].type, type);
        QCOMPARE(dialogs.messages[0].buttons, MsgButtons::Ok);
        QCOMPARE(dialogs.messages[0].text, text);
    }

    void inputBoxAnswers_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result");
        QTest::newRow("answered") << false << "12" << "12";
        // Cancelling gives back the default "5" that the test passes to inputBox. The empty answer
        // in this row is unused, since a cancelled input is scripted as nullopt.
        QTest::newRow("cancelled") << true << "" << "5";
        // An answer of 300 nines comes back as its first 255, the same limit that realInputBox
        // reads from the real edit field.
        QTest::newRow("too long") << false << QString(300, QLatin1Char('9')) << QString(255, QLatin1Char('9'));
    }
    void inputBoxAnswers()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(QString, result);
        ScriptedDialogs dialogs;
        // nullopt stands for a cancelled box, which differs from an empty string that the user
        // confirmed.
        dialogs.inputs.append(cancel ? std::nullopt : std::optional<QString>(answer));
        QCOMPARE(inputBox(QStringLiteral("Git"), QStringLiteral("?"), QStringLiteral("5")), result);
    }

    // The real boxes speak Turkish; Escape answers No in a Yes/No box.
    void realMessageBox_data()
    {
        QTest::addColumn<MsgType>("type");
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<MsgResult>("escape");
        // Labels are listed as buttonTexts sorts them. The last column is the answer that Escape
        // must give: No here, as there is no Cancel button, but Cancel in the row with three
        // buttons.
        QTest::newRow("confirmation") << MsgType::Confirmation << MsgButtons::YesNo << "Onay"
                                      << QStringList{"&Evet", "&Hayır"} << MsgResult::No;
        QTest::newRow("three") << MsgType::Confirmation << MsgButtons::YesNoCancel << "Onay"
                               << QStringList{"&Evet", "&Hayır", "İptal"} << MsgResult::Cancel;
        // With a single button Escape has nothing to refuse, so the answer is Ok.
        QTest::newRow("warning") << MsgType::Warning << MsgButtons::Ok << "Uyarı"
                                 << QStringList{"Tamam"} << MsgResult::Ok;
        QTest::newRow("error") << MsgType::Error << MsgButtons::Ok << "Varnok"
                               << QStringList{"Tamam"} << MsgResult::Ok;
    }
    void realMessageBox()
    {
        QFETCH(MsgType, type);
        QFETCH(MsgButtons, buttons);
        QFETCH(QString, caption);
        QFETCH(QStringList, labels);
        QFETCH(MsgResult, escape);
        QString seenCaption;
        QStringList seenLabels;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Everything is read before the key press, because Escape ends the box and messageDlg may
        // then destroy it. The assertions wait until the call has returned.
        whenModal([&](QWidget *box) {
            seenCaption = box->windowTitle();
            seenLabels = buttonTexts(box);
            icon = static_cast<QMessageBox *>(box)->icon();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        const MsgResult result = messageDlg(QStringLiteral("metin"), type, buttons);
        QCOMPARE(seenCaption, caption);
        QCOMPARE(seenLabels, labels);
        QCOMPARE(result, escape);
        // Only the error icon is checked; for the other types the caption and the labels have to
        // tell them apart.
        if (type == MsgType::Error)
            QCOMPARE(icon, QMessageBox::Critical);
    }

    // A box fits the screen whatever its text: a long number or path with
    // no space wraps, and a text too long for the screen loses its middle,
    // never its end.
    void boxFitsScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::newRow("everyday") << QStringLiteral("'12a' is not a valid integer value.") << true;
        // 300 letters without a space would make one very wide line, yet the text is short enough
        // to fit once wrapped, so nothing may be dropped.
        QTest::newRow("a long path") << QStringLiteral("/home/ogrenci/") + QString(300, u'k') + QStringLiteral(".vnk dosyası açılamıyor.") << true;
        // 3032 characters in all. The shortened text must keep the opening quote with 19 digits,
        // which are the first 20 characters, and " is not a valid integer value.", which is
        // exactly the last 30.
        QTest::newRow("3000 digits") << QStringLiteral("'") + QString(3000, u'7') + QStringLiteral("' is not a valid integer value.") << false;
        // Here the last 30 characters are 25 times x and " son.", so the check also proves that
        // the end of the message survives a very large cut.
        QTest::newRow("100000 characters") << QString(100000, u'x') + QStringLiteral(" son.") << false;
    }
    void boxFitsScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QRect frame;
        QString shown;
        QRect screen;
        whenModal([&](QWidget *box) {
            // The frame has its final size only once the box is shown; being the active modal
            // widget is not enough for that.
            QTRY_VERIFY(box->isVisible());
            frame = box->frameGeometry();
            // The available area leaves out panels and docks, and it is taken from the screen the
            // box is actually on, which matters when there are several.
            screen = box->screen()->availableGeometry();
            shown = static_cast<QMessageBox *>(box)->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        messageDlg(text, MsgType::Warning, MsgButtons::Ok);
        QVERIFY2(frame.width() <= screen.width() && frame.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(frame.width()).arg(frame.height()).arg(screen.width()).arg(screen.height())));
        // Zero-width spaces are invisible places where a line may break. They are taken out so
        // that the comparison sees only the characters a reader sees, whether or not the box added
        // any for wrapping.
        shown.remove(QChar(0x200B));
        if (whole) {
            QCOMPARE(shown, text);
        } else {
            // Compared after the zero-width spaces are gone, so they cannot hide that characters
            // were lost. The ellipsis must mark the gap, and both ends must match the original.
            QVERIFY(shown.size() < text.size());
            QVERIFY(shown.contains(QStringLiteral("…")));
            QCOMPARE(shown.left(20), text.left(20));
            QCOMPARE(shown.right(30), text.right(30));
        }
    }

    // The font dialog's style names: Turkish for the usual words, the
    // font's own name where there is none, or where two faces would read
    // the same.
    void fontStyleNames_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QStringList>("familyStyles");
        QTest::addColumn<QString>("shown");
        // The sibling styles matter because a translation is used only if it stays unique within
        // the family. With this list each name has its own Turkish form.
        const QStringList usual{"Regular", "Bold", "Italic", "Bold Italic"};
        QTest::newRow("Regular") << "Regular" << usual << "Normal";
        QTest::newRow("Bold") << "Bold" << usual << "Kalın";
        QTest::newRow("Italic") << "Italic" << usual << "İtalik";
        QTest::newRow("Bold Italic") << "Bold Italic" << usual << "Kalın İtalik";
        const QStringList dejaVu{"Book", "Bold", "Oblique", "Bold Oblique"};
        // Book and Regular both translate to Normal. In this family only Book is present, so there
        // is no clash.
        QTest::newRow("Book") << "Book" << dejaVu << "Normal";
        QTest::newRow("Oblique") << "Oblique" << dejaVu << "Eğik";
        QTest::newRow("Bold Oblique") << "Bold Oblique" << dejaVu << "Kalın Eğik";
        // Words are translated one by one and joined again: SemiBold gives "Yarı Kalın" and Italic
        // gives "İtalik". An empty list means there are no siblings to clash with.
        QTest::newRow("SemiBold Italic") << "SemiBold Italic" << QStringList() << "Yarı Kalın İtalik";
        QTest::newRow("Condensed Light") << "Condensed Light" << QStringList() << "Dar İnce";
        QTest::newRow("no translation") << "Retina" << QStringList() << "Retina";
        // One unknown word keeps the whole name as it is; the result is never a mix such as "Kalın
        // Retina".
        QTest::newRow("a word without one") << "Bold Retina" << QStringList() << "Bold Retina";
        // Regular and Book would both read Normal here, so Regular keeps its own name. The next
        // row shows that the clash does not spread: Bold is still translated in the same family.
        QTest::newRow("Regular beside Book") << "Regular" << QStringList{"Regular", "Book", "Bold"} << "Regular";
        QTest::newRow("Bold beside Regular and Book") << "Bold" << QStringList{"Regular", "Book", "Bold"} << "Kalın";
    }
    void fontStyleNames()
    {
        QFETCH(QString, style);
        QFETCH(QStringList, familyStyles);
        QFETCH(QString, shown);
        QCOMPARE(platform::fontStyleName(style, familyStyles), shown);
    }

    // Every face of every installed fixed-pitch family, upright and
    // slanted: chosen in the font dialog, it is what the dialog reopens on
    // (in the list and, in Turkish, in the style field), and Tamam without
    // a change keeps it.
    void fontDialogReopens_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("style");
        QProcess fcList;
        fcList.start(QStringLiteral("fc-list"), {QStringLiteral(":spacing=mono"), QStringLiteral("family"),
                                                 QStringLiteral("style")});
        // Covers both a missing program and one that fails or hangs for ten seconds. Without the
        // list there are no faces to build rows from, so the test is skipped and not failed.
        if (!fcList.waitForFinished(10000) || fcList.exitCode() != 0)
            QSKIP("fc-list does not run");
        QStringList faces = QString::fromUtf8(fcList.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // fc-list promises no order; sorting keeps the rows in the same sequence from run to run.
        faces.sort();
        QSet<QByteArray> seenFaces;
        for (const QString &face : std::as_const(faces)) {
            // "Family[,other names]:style=Style[,other names]"
            const QString family = face.section(u':', 0, 0).section(u',', 0, 0);
            // Only the first family name is kept, but all style names are. For example
            // "A,B:style=Bold,Kalın" gives family A and the candidates Bold and Kalın.
            const QStringList styleNames = face.section(QStringLiteral(":style="), 1).split(u',');
            // A family installed by two foundries is listed once, by its
            // name alone; fc-list names each face once per file.
            const QStringList known = QFontDatabase::styles(family);
            // A face can carry its style name in several languages, while the font dialog works
            // with the one Qt knows. The first candidate found in Qt's database is used; a face
            // with none gets no row.
            for (const QString &style : styleNames)
                if (known.contains(style)) {
                    const QByteArray tag = (family + u' ' + style).toUtf8();
                    if (!seenFaces.contains(tag)) {
                        seenFaces.insert(tag);
                        // The name is passed as an argument to "%s" because addRow takes a printf
                        // format, and a percent sign in a font name would otherwise be read as a
                        // directive.
                        QTest::addRow("%s", tag.constData()) << family << style;
                    }
                    // Leaves the style loop even if the face was seen before, so that one face
                    // cannot produce a second row under another of its names.
                    break;
                }
        }
    }
    void fontDialogReopens()
    {
        QFETCH(QString, family);
        QFETCH(QString, style);
        platform::FontDialog dialog;
        // A start font with a set size and weight, so that the dialog opens with a selection of
        // its own which the callback then has to replace.
        dialog.Font = QFont(QStringLiteral("Courier New"));
        dialog.Font.setPixelSize(19);
        dialog.Font.setBold(true);
        dialog.FixedPitchOnly = true;
        // A family's entry, as the list shows it.
        auto rowOf = [](QListView *list, const QString &text) {
            // Hidden rows are skipped since a user could not pick them. The model's text goes
            // through fontFamilyName because the list may show an entry under a different name
            // from the one it stores.
            for (int r = 0; r < list->model()->rowCount(); ++r)
                if (!list->isRowHidden(r) && platform::fontFamilyName(list->model()->index(r, 0).data().toString()) == text)
                    return list->model()->index(r, 0);
            return QModelIndex();
        };
        whenModal([&](QWidget *box) {
            // QVERIFY returns from the callback when it fails. The guard accepts the box on that
            // path too; otherwise Execute would wait for ever and the run would hang instead of
            // failing.
            const auto done = qScopeGuard([box] { static_cast<QDialog *>(box)->accept(); });
            // The lists are told apart by position: family first, then style, then size, as
            // realFontDialog reads them as well.
            const auto lists = box->findChildren<QListView *>();
            QVERIFY(lists.size() >= 3);
            const QModelIndex familyRow = rowOf(lists[0], family);
            QVERIFY(familyRow.isValid());
            // The family has to be set before the style is looked up, because the dialog refills
            // the style list for the newly chosen family.
            lists[0]->setCurrentIndex(familyRow);
            const QModelIndex styleRow = rowOf(lists[1], style);
            QVERIFY(styleRow.isValid());
            lists[1]->setCurrentIndex(styleRow);
        });
        QVERIFY(dialog.Execute());
        const QFont chosen = dialog.Font;
        // QFontInfo describes the face that is really used, so this proves that the choice led to
        // the wanted face and not merely to a font carrying its name.
        QCOMPARE(QFontInfo(chosen).styleName(), style);

        QString reopenedFamily, reopenedStyle, field;
        // The second opening changes nothing. It starts from the Font that the first one left in
        // `dialog`, and what it selects is the answer under test.
        whenModal([&](QWidget *box) {
            const auto done = qScopeGuard([box] { static_cast<QDialog *>(box)->accept(); });
            const auto lists = box->findChildren<QListView *>();
            QVERIFY(lists.size() >= 3);
            reopenedFamily = lists[0]->currentIndex().data().toString();
            reopenedStyle = lists[1]->currentIndex().data().toString();
            for (auto *edit : box->findChildren<QLineEdit *>())
                if (edit->focusProxy() == lists[1])
                    field = edit->text();
        });
        QVERIFY(dialog.Execute());
        QCOMPARE(platform::fontFamilyName(reopenedFamily), family);
        // The model keeps the font's own style name and only the display is translated. The list
        // is therefore compared with the raw name and the field, one line below, with the Turkish
        // one.
        QCOMPARE(reopenedStyle, style);
        QCOMPARE(field, platform::fontStyleName(style, QFontDatabase::styles(family)));
        QCOMPARE(dialog.Font.family(), chosen.family());
        QCOMPARE(dialog.Font.weight(), chosen.weight());
        QCOMPARE(dialog.Font.style(), chosen.style());
        QCOMPARE(QFontInfo(dialog.Font).styleName(), style);
    }

    // The real font dialog lists each family once, by a name a user can
    // tell from the others (no foundry in brackets for copies of one family),
    // and a family's styles in the usual order: by weight, upright before
    // slanted (Normal, İtalik, Kalın, Kalın İtalik).
    void fontDialogLists_data()
    {
        QTest::addColumn<bool>("fixedPitchOnly");
        QTest::newRow("fixed pitch") << true;
        QTest::newRow("every font") << false;
    }
    void fontDialogLists()
    {
        QFETCH(bool, fixedPitchOnly);
        platform::FontDialog dialog;
        dialog.Font = QFont(QStringLiteral("Courier New"));
        dialog.FixedPitchOnly = fixedPitchOnly;
        QStringList shown, repeated, bracketed;
        QHash<QString, QStringList> stylesOf;
        whenModal([&](QWidget *box) {
            // Rejecting is enough, as this test only looks. The guard also closes the box if the
            // check on the lists fails.
            const auto done = qScopeGuard([box] { static_cast<QDialog *>(box)->reject(); });
            const auto lists = box->findChildren<QListView *>();
            QVERIFY(lists.size() >= 3);
            QListView *families = lists[0];
            for (int row = 0; row < families->model()->rowCount(); ++row) {
                if (families->isRowHidden(row))
                    continue;
                // What the list shows of the entry.
                const QString family = platform::fontFamilyName(families->model()->index(row, 0).data().toString());
                if (shown.contains(family))
                    repeated << family;
                if (family.contains(QStringLiteral(" [")))
                    bracketed << family;
                shown << family;
            }
            // Every family with several styles, as the style list shows them.
            for (int row = 0; row < families->model()->rowCount(); ++row) {
                if (families->isRowHidden(row))
                    continue;
                // Selecting a family makes the dialog fill the style list, which is why the styles
                // can only be read family by family, after this call.
                families->setCurrentIndex(families->model()->index(row, 0));
                QStringList styles;
                for (int s = 0; s < lists[1]->model()->rowCount(); ++s)
                    styles << lists[1]->model()->index(s, 0).data().toString();
                // Keyed by the name stored in the model and not by the shown one, because the font
                // database is asked with this key further down.
                stylesOf.insert(families->currentIndex().data().toString(), styles);
            }
        });
        dialog.Execute();
        QVERIFY(!shown.isEmpty());
        QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(u',')));
        QVERIFY2(bracketed.isEmpty(), qPrintable(bracketed.join(u',')));
        for (auto it = stylesOf.cbegin(); it != stylesOf.cend(); ++it) {
            const QStringList &styles = it.value();
            for (qsizetype i = 1; i < styles.size(); ++i) {
                // Pairs compare by weight first and by slant second, with false before true.
                // Normal, Italic, Bold, Bold Italic therefore ascends, while Normal, Bold, Italic
                // would fail at Italic. Equal neighbours are allowed, and a family with one style
                // has no pair to check.
                const auto before = std::make_pair(QFontDatabase::weight(it.key(), styles[i - 1]),
                                                   QFontDatabase::italic(it.key(), styles[i - 1]));
                const auto after = std::make_pair(QFontDatabase::weight(it.key(), styles[i]),
                                                  QFontDatabase::italic(it.key(), styles[i]));
                QVERIFY2(!(after < before), qPrintable(it.key() + QStringLiteral(": ") + styles.join(u',')));
            }
        }
    }

    // The real font dialog, as the main window sets it up: it opens on the
    // font asked for (Courier New stands in as the font installed for it),
    // lists fixed-pitch fonts only, has colour, underline and strike-out in
    // its effects group, speaks Turkish, and Tamam without touching anything
    // gives back the font asked for.
    void realFontDialog_data()
    {
        QTest::addColumn<FontAction>("action");
        QTest::newRow("untouched") << FontAction::Untouched;
        QTest::newRow("changed") << FontAction::Changed;
    }
    void realFontDialog()
    {
        QFETCH(FontAction, action);
        platform::FontDialog dialog;
        dialog.Font = QFont(QStringLiteral("Courier New"));
        dialog.Font.setPixelSize(19);
        dialog.Font.setBold(true);
        dialog.FixedPitchOnly = true;
        // The family of the installed font that replaces Courier New. The list can only select an
        // installed family, so its selection is compared with this and not with the requested
        // name.
        const QString standIn = QFontInfo(dialog.Font).family();
        // The font is requested in pixels but the dialog lists points, so the expected size is the
        // resolved one.
        const QString openedSize = QString::number(QFontInfo(dialog.Font).pointSize());
        QStringList families, checkBoxes;
        QString family, style, size, colour, otherFamily;
        whenModal([&](QWidget *box) {
            const auto lists = box->findChildren<QListView *>();
            if (lists.size() < 3)
                return;
            for (int i = 0; i < lists[0]->model()->rowCount(); ++i)
                families << lists[0]->model()->index(i, 0).data().toString();
            family = lists[0]->currentIndex().data().toString();
            style = lists[1]->currentIndex().data().toString();
            size = lists[2]->currentIndex().data().toString();
            checkBoxes = checkBoxTexts(box);
            auto *colours = box->findChild<QComboBox *>(QStringLiteral("ColorBox"));
            if (colours) {
                colour = colours->currentText();
                QCOMPARE(qobject_cast<QGroupBox *>(colours->parentWidget())->title(), QStringLiteral("Efektler"));
            }
            if (action == FontAction::Changed) {
                // There is no break, so the last suitable family wins. Names with a bracket are
                // passed over because the result is later compared with the plain family name.
                for (const QString &f : std::as_const(families))
                    if (f != family && !f.contains(u'['))
                        otherFamily = f;
                QFont other(otherFamily);
                other.setPointSize(12);
                other.setItalic(true);
                // Comes before the click on the underline box: setting a font loads its effects
                // into the check boxes, and `other` has no underline, so the reverse order would
                // undo the tick.
                static_cast<QFontDialog *>(box)->setCurrentFont(other);
                for (auto *check : box->findChildren<QCheckBox *>())
                    if (check->text() == QStringLiteral("&Alt çizgi"))
                        check->click();
                if (colours)
                    colours->setCurrentIndex(colours->findText(QStringLiteral("Kırmızı")));
            }
            static_cast<QDialog *>(box)->accept();
        });
        QVERIFY(dialog.Execute());
        QVERIFY(!families.isEmpty());
        for (const QString &f : std::as_const(families))
            QVERIFY2(QFontDatabase::isFixedPitch(f), qPrintable(f));
        QCOMPARE(family, standIn);
        QCOMPARE(style, QStringLiteral("Bold"));
        QCOMPARE(size, openedSize);
        QCOMPARE(checkBoxes, (QStringList{"&Alt çizgi", "Üstü &çizili"}));
        QCOMPARE(colour, QStringLiteral("Siyah"));
        if (action == FontAction::Untouched) {
            // The requested name and the 19 pixels must come back, not the replacement family or a
            // size in points that the dialog displayed. Merely confirming the dialog must not turn
            // a request into its local substitute.
            QCOMPARE(dialog.Font.family(), QStringLiteral("Courier New"));
            QCOMPARE(dialog.Font.pixelSize(), 19);
            QVERIFY(dialog.Font.bold());
            QVERIFY(!dialog.Font.italic());
            QVERIFY(!dialog.Font.underline());
            QCOMPARE(dialog.Color, QColor(Qt::black));
        } else {
            QCOMPARE(dialog.Font.family(), otherFamily);
            QCOMPARE(dialog.Font.pointSize(), 12);
            QVERIFY2(dialog.Font.italic(), qPrintable(dialog.Font.toString()));
            QVERIFY(dialog.Font.underline());
            QCOMPARE(dialog.Color, QColor(Qt::red));
        }
    }

    // The real file dialog in Turkish: a folder is a "Klasör", and sizes
    // and dates are written in the dialog's locale, not in English.
    void realFileDialog()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("alt")));
        QFile file(dir.filePath(QStringLiteral("a.vnk")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("001,0,1,>,DUR\r\n");
        file.close();
        // The dialog is given no folder of its own, so the current one decides what it lists. It
        // is remembered here to be restored after the dialog closes.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QString folderType, folderDate, fileSize;
        QStringList spokenNames;
        whenModal([&](QWidget *box) {
            auto *view = box->findChild<QTreeView *>();
            QVERIFY(view);
            QAbstractItemModel *model = view->model();
            auto row = [&](const QString &name) {
                for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
                    if (model->index(r, 0, view->rootIndex()).data().toString() == name)
                        return r;
                // Gives an invalid index when used, whose text is empty; the polling below relies
                // on -1 to mean that the row is not there yet.
                return -1;
            };
            // The file model reads the folder in the background, so entries and their details
            // arrive after the dialog is visible. The row numbers are looked up only once both
            // names are present.
            QTRY_VERIFY(row(QStringLiteral("alt")) >= 0 && row(QStringLiteral("a.vnk")) >= 0);
            const int folder = row(QStringLiteral("alt"));
            QTRY_VERIFY(!model->index(folder, 3, view->rootIndex()).data().toString().isEmpty());
            // The columns after the name are size in 1, type in 2 and date in 3.
            folderType = model->index(folder, 2, view->rootIndex()).data().toString();
            folderDate = model->index(folder, 3, view->rootIndex()).data().toString();
            fileSize = model->index(row(QStringLiteral("a.vnk")), 1, view->rootIndex()).data().toString();
            // A screen reader names the folder and type boxes and the name
            // field by their captions.
            for (const char *name : {"lookInCombo", "fileTypeCombo", "fileNameEdit"}) {
                auto *widget = box->findChild<QWidget *>(QLatin1String(name));
                QVERIFY2(widget, name);
                QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(widget);
                QVERIFY(reader);
                // On X a combo box's name is its value; its caption reaches
                // the reader as the label it is "labelled by".
                QString caption;
                for (const auto &[other, relation] : reader->relations(QAccessible::Label))
                    caption = other->text(QAccessible::Name);
                // Appended even when empty, so that the later count of three shows that all
                // widgets were reached, and the check on empty names then finds a missing caption.
                spokenNames << caption;
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        platform::FileDialog dialog(platform::FileDialogKind::Open);
        dialog.Filter = QStringLiteral("Varnok kodu (*.vnk)|*.vnk");
        QVERIFY(!dialog.Execute());
        // Restored before the first comparison, since a failing QCOMPARE leaves the function at
        // once and would otherwise leave later tests in a folder that is about to be deleted.
        QDir::setCurrent(cwd);
        QCOMPARE(folderType, QStringLiteral("Klasör"));
        QCOMPARE(spokenNames.size(), 3);
        for (const QString &name : std::as_const(spokenNames))
            QVERIFY2(!name.isEmpty(), qPrintable(spokenNames.join(u'|')));
        const QLocale locale = platform::dialogLocale();
        QCOMPARE(folderDate,
                 locale.toString(QFileInfo(dir.filePath(QStringLiteral("alt"))).lastModified(), QLocale::ShortFormat));
        // The line written above is 15 bytes: 13 visible characters plus the carriage return and
        // the line feed.
        QCOMPARE(fileSize, locale.formattedDataSize(15));
        // With a C system locale the texts must still be Turkish, so fixed forms can be tested.
        // With another system language only agreement with dialogLocale is checked.
        if (QLocale::system().language() == QLocale::C) {
            QVERIFY2(folderDate.contains(u'.'), qPrintable(folderDate)); // 22.12.2026 08:30
            QCOMPARE(fileSize, QStringLiteral("15 bayt"));
        }
    }

    // The open dialog has a read-only check box that changes nothing: the
    // chosen file comes back, ticked or not; the save dialog has none.
    void readOnlyBox_data()
    {
        QTest::addColumn<platform::FileDialogKind>("kind");
        QTest::addColumn<bool>("tick");
        QTest::newRow("open, not ticked") << platform::FileDialogKind::Open << false;
        QTest::newRow("open, ticked") << platform::FileDialogKind::Open << true;
        QTest::newRow("save") << platform::FileDialogKind::Save << false;
    }
    void readOnlyBox()
    {
        QFETCH(platform::FileDialogKind, kind);
        QFETCH(bool, tick);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.vnk"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QString boxText;
        bool boxVisible = false;
        whenModal([&](QWidget *box) {
            // Runs when the callback ends, thus after selectFile below: the order is tick, select,
            // accept.
            const auto done = qScopeGuard([box] { static_cast<QDialog *>(box)->accept(); });
            auto *readOnly = box->findChild<QCheckBox *>(QStringLiteral("ReadOnlyBox"));
            if (readOnly) {
                boxText = readOnly->text();
                // Read separately from the text, because a box that exists but is hidden would
                // still report its label.
                boxVisible = readOnly->isVisible();
                if (tick)
                    readOnly->click();
            }
            static_cast<QFileDialog *>(box)->selectFile(QStringLiteral("a.vnk"));
        });
        platform::FileDialog dialog(kind);
        dialog.Filter = QStringLiteral("Varnok kodu (*.vnk)|*.vnk");
        const bool chosen = dialog.Execute();
        QDir::setCurrent(cwd);
        QVERIFY(chosen);
        // The ticked and the unticked row expect the same path, which is how the test shows that
        // the box has no effect on the result.
        QCOMPARE(dialog.FileName, QFileInfo(path).absoluteFilePath());
        if (kind == platform::FileDialogKind::Open) {
            QCOMPARE(boxText, QStringLiteral("Salt &okunur aç"));
            QVERIFY(boxVisible);
        } else {
            // The text is filled in only when the box is found, so an empty one means that the
            // save dialog has none.
            QCOMPARE(boxText, QString());
        }
    }

    // The type column is as wide as its text, which it shows whole.
    void typeColumnFits()
    {
        QTemporaryDir dir;
        // Types short and long: "düz metin belgesi", "Tar arşivi (gzip ile
        // sıkıştırılmış)".
        const QStringList names{"a.vnk", "b.txt", "arsiv.tar.gz", "ayar.desktop"};
        for (const QString &name : names) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("001,0,1,>,DUR\r\n");
        }
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QStringList cut;
        // Counts the cells measured. If the callback leaves early, `cut` stays empty and would
        // look like success; the comparison with the number of files catches that.
        int types = 0;
        whenModal([&](QWidget *box) {
            const auto done = qScopeGuard([box] { QTest::keyClick(box, Qt::Key_Escape); });
            auto *view = box->findChild<QTreeView *>();
            QVERIFY(view);
            QAbstractItemModel *model = view->model();
            const QModelIndex root = view->rootIndex();
            // Rows come first and type texts later, so both are awaited before anything is
            // measured.
            QTRY_COMPARE(model->rowCount(root), names.size());
            for (int r = 0; r < names.size(); ++r)
                QTRY_VERIFY(!model->index(r, 2, root).data().toString().isEmpty());
            // Lets the dialog handle the events that follow the last type text, so that the column
            // width read next is the settled one.
            QTest::qWait(50);
            const int width = view->header()->sectionSize(2);
            for (int r = 0; r < names.size(); ++r) {
                const QModelIndex cell = model->index(r, 2, root);
                ++types;
                // What the cell needs: its text and the margins around it.
                const int needed = view->sizeHintForIndex(cell).width();
                if (needed > width)
                    cut << QStringLiteral("%1 (%2 of %3 pixels)").arg(cell.data().toString()).arg(width).arg(needed);
            }
        });
        platform::FileDialog dialog(platform::FileDialogKind::Open);
        dialog.Filter = QStringLiteral("Bütün dosyalar (*.*)|*.*");
        dialog.Execute();
        QDir::setCurrent(cwd);
        QCOMPARE(types, names.size());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // Covers both ways out of the real box: Escape must return the default "42", and Return must
    // return the typed "7".
    void realInputBox()
    {
        QString seenCaption;
        QStringList seenLabels;
        int maxLength = 0;
        whenModal([&](QWidget *box) {
            seenCaption = box->windowTitle();
            seenLabels = buttonTexts(box);
            auto *edit = box->findChild<QLineEdit *>();
            // The limit sits in the field itself, so a user cannot type more than 255 characters.
            maxLength = edit->maxLength();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(inputBox(QStringLiteral("Git"), QStringLiteral("Soru:"), QStringLiteral("42")), QStringLiteral("42"));
        QCOMPARE(seenCaption, QStringLiteral("Git"));
        QCOMPARE(seenLabels, (QStringList{"Tamam", "İptal"}));
        QCOMPARE(maxLength, 255);

        whenModal([](QWidget *box) {
            auto *edit = box->findChild<QLineEdit *>();
            edit->setText(QStringLiteral("7"));
            // Sent to the edit and not to the box, as a user would press it with the cursor in the
            // field; it has to act as Tamam.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(inputBox(QStringLiteral("Git"), QStringLiteral("Soru:"), QStringLiteral("42")), QStringLiteral("7"));
    }
};

// Creates the QApplication that initTestCase casts to, and runs the tests. The generated include
// that follows is needed because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestPlatformUi)
#include "test_platform_ui.moc"
