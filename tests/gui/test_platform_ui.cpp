#include <QtTest>

#include "platform/dialogs.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "support/scripteddialogs.h"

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

// What a handler throws in the error report's table.
enum class Thrown { Conversion, File, Warning, Other, OwnPunctuation };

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
        QTest::addColumn<Thrown>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<MsgType>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("conversion") << Thrown::Conversion << "Varnok" << MsgType::Error << "'x' is not a valid integer value.";
        QTest::newRow("file") << Thrown::File << "Varnok" << MsgType::Error << "a.vnk dosyası açılamıyor.";
        QTest::newRow("warning") << Thrown::Warning << "Uyarı" << MsgType::Warning << "Konum 0'dan 4095'e kadar bir tamsayı olmalı!";
        QTest::newRow("other") << Thrown::Other << "Varnok" << MsgType::Error << "boom.";
        QTest::newRow("own punctuation") << Thrown::OwnPunctuation << "Varnok" << MsgType::Error << "bant aşımı!";
    }
    void errorReport()
    {
        QFETCH(Thrown, kind);
        QFETCH(QString, caption);
        QFETCH(MsgType, type);
        QFETCH(QString, text);
        ScriptedDialogs dialogs;
        bool finished = false;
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
        handler();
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
        QTest::addColumn<MsgType>("type");
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<MsgResult>("escape");
        QTest::newRow("confirmation") << MsgType::Confirmation << MsgButtons::YesNo << "Onay"
                                      << QStringList{"&Evet", "&Hayır"} << MsgResult::No;
        QTest::newRow("three") << MsgType::Confirmation << MsgButtons::YesNoCancel << "Onay"
                               << QStringList{"&Evet", "&Hayır", "İptal"} << MsgResult::Cancel;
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
        if (type == MsgType::Error)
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
