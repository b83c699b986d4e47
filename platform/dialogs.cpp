#include "dialogs.h"

#include "windowborder.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

namespace {

// The spoken name of the icon, which can differ from the caption: a Confirmation is "Soru" here
// but "Onay" in messageCaption, and an Error is "Hata" here but has the application name as its
// caption.
QString iconName(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return QStringLiteral("Uyarı");
    case MsgType::Confirmation: return QStringLiteral("Soru");
    case MsgType::Error: return QStringLiteral("Hata");
    case MsgType::Information: return QStringLiteral("Bilgi");
    }
    return {};
}

// The longest run of characters without a space that a box shows unbroken,
// and the most characters a box shows of one text.
constexpr qsizetype UnbrokenRun = 40;
constexpr qsizetype ShownText = 1200;

// A text as a box shows it: a run of characters without a space (a long
// number, a path) gets places where the line may break, so that it wraps
// instead of widening the box past the screen, and a text too long for the
// screen loses its middle, so that its beginning and its end (the closing
// quote, the full stop) are both seen.
QString fittingText(const QString &text)
{
    QString shown = text;
    if (shown.size() > ShownText) {
        const qsizetype half = ShownText / 2;
        shown = shown.left(half) + QStringLiteral(" … ") + shown.right(half);
    }
    QString broken;
    broken.reserve(shown.size() + shown.size() / UnbrokenRun);
    qsizetype run = 0;
    for (const QChar c : shown) {
        if (c.isSpace()) {
            run = 0;
        } else if (run == UnbrokenRun) {
            // A zero-width space: a break opportunity that shows nothing.
            broken += QChar(0x200B);
            run = 0;
        }
        if (!c.isSpace())
            ++run;
        broken += c;
    }
    return broken;
}

class RealDialogs : public DialogHandler {
public:
    MsgResult message(const MessageRequest &request) override
    {
        QMessageBox box(QApplication::activeWindow());
        setDialogBorder(&box);
        box.setWindowTitle(request.caption);
        // The text is shown as written: it may quote a field or a file name,
        // and read as markup it would name pictures for the box to load.
        box.setTextFormat(Qt::PlainText);
        box.setText(fittingText(request.text));
        switch (request.type) {
        case MsgType::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
        case MsgType::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgType::Information: box.setIcon(QMessageBox::Information); break;
        }
        // The icon, read by a screen reader, says what kind of box it is.
        if (auto *icon = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")))
            icon->setAccessibleName(iconName(request.type));
        QPushButton *ok = nullptr, *yes = nullptr, *no = nullptr, *cancel = nullptr;
        switch (request.buttons) {
        case MsgButtons::Ok:
            ok = box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
            box.setEscapeButton(ok);
            break;
        case MsgButtons::YesNoCancel:
            yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
            cancel = box.addButton(QStringLiteral("İptal"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            break;
        case MsgButtons::YesNo:
            yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
            box.setEscapeButton(no);
            break;
        }
        box.setDefaultButton(ok ? ok : yes);
        box.exec();
        QAbstractButton *chosen = box.clickedButton();
        if (chosen == ok)
            return MsgResult::Ok;
        if (chosen == yes)
            return MsgResult::Yes;
        if (chosen == cancel || (!chosen && cancel))
            return MsgResult::Cancel;
        if (request.buttons == MsgButtons::Ok)
            return MsgResult::Ok;
        return MsgResult::No;
    }

    std::optional<QString> input(const InputRequest &request) override
    {
        QDialog dialog(QApplication::activeWindow());
        setDialogBorder(&dialog);
        dialog.setWindowTitle(request.caption);
        auto *layout = new QVBoxLayout(&dialog);
        auto *prompt = new QLabel(&dialog);
        prompt->setTextFormat(Qt::PlainText);
        prompt->setText(fittingText(request.prompt));
        prompt->setWordWrap(true);
        auto *edit = new QLineEdit(request.defaultAnswer, &dialog);
        edit->setMaxLength(request.maxLength);
        edit->selectAll();
        prompt->setBuddy(edit);
        // A screen reader names the field by the question.
        edit->setAccessibleName(request.prompt);
        auto *buttons = new QDialogButtonBox(&dialog);
        buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(prompt);
        layout->addWidget(edit);
        layout->addWidget(buttons);
        dialog.setMinimumWidth(300);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return edit->text();
    }
};

RealDialogs realDialogs;
DialogHandler *current = &realDialogs;

} // namespace

DialogHandler *setDialogHandler(DialogHandler *handler)
{
    // The built-in handler is reported as nullptr, so a caller can pass the returned value
    // straight back to restore what was there. The handler is not owned here and must stay alive
    // while it is installed.
    DialogHandler *previous = current == &realDialogs ? nullptr : current;
    current = handler ? handler : &realDialogs;
    return previous;
}

QString messageCaption(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return QStringLiteral("Uyarı");
    case MsgType::Confirmation: return QStringLiteral("Onay");
    case MsgType::Information: return QStringLiteral("Bilgi");
    case MsgType::Error: break;
    }
    return QApplication::applicationName();
}

MsgResult messageDlg(const QString &text, MsgType type, MsgButtons buttons)
{
    return current->message({messageCaption(type), text, type, buttons});
}

QString inputBox(const QString &caption, const QString &prompt, const QString &defaultAnswer)
{
    InputRequest request{caption, prompt, defaultAnswer, 255};
    std::optional<QString> answer = current->input(request);
    // Cancelling gives the default back uncut: with a default of 300 characters, Cancel returns
    // all 300, while accepting it returns 255.
    if (!answer)
        return defaultAnswer;
    // Cut here as well as in the edit field, so the limit also holds for an installed handler that
    // ignores maxLength.
    return answer->left(request.maxLength);
}

} // namespace platform
