#include <QtTest>

#include "platform/dialogs.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

using namespace platform;

namespace {

// Runs `inspect` on the modal box as soon as it is open.
void whenModal(std::function<void(QWidget *)> inspect)
{
    QTimer::singleShot(0, [inspect] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        inspect(QApplication::activeModalWidget());
    });
}

QStringList buttonTexts(QWidget *box)
{
    QStringList texts;
    for (auto *button : box->findChildren<QPushButton *>())
        texts << button->text();
    texts.sort();
    return texts;
}

} // namespace

class TestPlatformUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Varnok")); }

    // The report of a failed handler: the handler is abandoned and the box
    // tells why; warnings are warnings.
    void errorReport_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("conversion") << 0 << "Varnok" << int(MsgType::Error) << "'x' is not a valid integer value.";
        QTest::newRow("file") << 1 << "Varnok" << int(MsgType::Error) << "a.vnk dosyası açılamıyor.";
        QTest::newRow("warning") << 2 << "Uyarı" << int(MsgType::Warning) << "Konum 0'dan 4095'e kadar bir tamsayı olmalı!";
        QTest::newRow("other") << 3 << "Varnok" << int(MsgType::Error) << "boom.";
        QTest::newRow("own punctuation") << 4 << "Varnok" << int(MsgType::Error) << "bant aşımı!";
    }
    void errorReport()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, type);
        QFETCH(QString, text);
        ScriptedDialogs dialogs;
        bool finished = false;
        auto handler = reported([&] {
            switch (kind) {
            case 0: throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
            case 1: throw EInOutError(QStringLiteral("a.vnk dosyası açılamıyor."));
            case 2: throw EWarning(QStringLiteral("Konum 0'dan 4095'e kadar bir tamsayı olmalı!"));
            case 4: throw EInOutError(QStringLiteral("bant aşımı!"));
            default: throw std::runtime_error("boom");
            }
            finished = true;
        });
        handler();
        QVERIFY(!finished);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].caption, caption);
        QCOMPARE(int(dialogs.messages[0].type), type);
        QCOMPARE(dialogs.messages[0].buttons, MsgButtons::Ok);
        QCOMPARE(dialogs.messages[0].text, text);
    }

    void inputBoxAnswers_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result");
        QTest::newRow("answered") << false << "12" << "12";
        QTest::newRow("cancelled") << true << "" << "5";
        QTest::newRow("too long") << false << QString(300, QLatin1Char('9')) << QString(255, QLatin1Char('9'));
    }
    void inputBoxAnswers()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(QString, result);
        ScriptedDialogs dialogs;
        dialogs.inputs.append(cancel ? std::nullopt : std::optional<QString>(answer));
        QCOMPARE(inputBox(QStringLiteral("Git"), QStringLiteral("?"), QStringLiteral("5")), result);
    }

    // The real boxes speak Turkish; Escape answers No in a Yes/No box.
    void realMessageBox_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("escape");
        QTest::newRow("confirmation") << int(MsgType::Confirmation) << int(MsgButtons::YesNo) << "Onay"
                                      << QStringList{"&Evet", "&Hayır"} << int(MsgResult::No);
        QTest::newRow("three") << int(MsgType::Confirmation) << int(MsgButtons::YesNoCancel) << "Onay"
                               << QStringList{"&Evet", "&Hayır", "İptal"} << int(MsgResult::Cancel);
        QTest::newRow("warning") << int(MsgType::Warning) << int(MsgButtons::Ok) << "Uyarı"
                                 << QStringList{"Tamam"} << int(MsgResult::Ok);
        QTest::newRow("error") << int(MsgType::Error) << int(MsgButtons::Ok) << "Varnok"
                               << QStringList{"Tamam"} << int(MsgResult::Ok);
    }
    void realMessageBox()
    {
        QFETCH(int, type);
        QFETCH(int, buttons);
        QFETCH(QString, caption);
        QFETCH(QStringList, labels);
        QFETCH(int, escape);
        QString seenCaption;
        QStringList seenLabels;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenModal([&](QWidget *box) {
            seenCaption = box->windowTitle();
            seenLabels = buttonTexts(box);
            icon = static_cast<QMessageBox *>(box)->icon();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        const MsgResult result = messageDlg(QStringLiteral("metin"), MsgType(type), MsgButtons(buttons));
        QCOMPARE(seenCaption, caption);
        QCOMPARE(seenLabels, labels);
        QCOMPARE(int(result), escape);
        if (MsgType(type) == MsgType::Error)
            QCOMPARE(icon, QMessageBox::Critical);
    }

    void realInputBox()
    {
        QString seenCaption;
        QStringList seenLabels;
        int maxLength = 0;
        whenModal([&](QWidget *box) {
            seenCaption = box->windowTitle();
            seenLabels = buttonTexts(box);
            auto *edit = box->findChild<QLineEdit *>();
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
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(inputBox(QStringLiteral("Git"), QStringLiteral("Soru:"), QStringLiteral("42")), QStringLiteral("7"));
    }
};

QTEST_MAIN(TestPlatformUi)
#include "test_platform_ui.moc"
