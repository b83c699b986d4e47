#include "inputrules.h"

#include "codepage.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace platform {

namespace {

const char *const kGuarded = "varnokCodePageField";

// Whether a key's text would be typed: what Qt's fields and editors insert.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c.isPrint() || c.category() == QChar::Other_Format;
}

bool isTextInput(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const QPlainTextEdit *>(object)
        || qobject_cast<const QTextEdit *>(object);
}

// A field of the program's own windows; the dialogs' fields hold file names,
// font names and the like, which are the system's.
QLineEdit *programField(QObject *object)
{
    auto *edit = qobject_cast<QLineEdit *>(object);
    if (!edit || qobject_cast<QDialog *>(edit->window()))
        return nullptr;
    return edit;
}

// Whatever reaches the field by any way (typing, pasting, a middle click, a
// drop, the context menu) comes out as the code page holds it. The keys, the
// input method and the paste keys are turned before they reach the field,
// so that what they insert stays one step to undo; the rest is turned here,
// where the field reports the user's change (the field then forgets what
// there was to undo).
void guard(QLineEdit *edit)
{
    if (edit->property(kGuarded).toBool())
        return;
    edit->setProperty(kGuarded, true);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        if (fitsCodePage(text))
            return;
        const int cursor = int(codePageText(text.left(edit->cursorPosition())).size());
        edit->setText(codePageText(text));
        edit->setCursorPosition(cursor);
    });
}

class InputRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(watched, static_cast<QKeyEvent *>(event));
        case QEvent::InputMethod:
            if (programField(watched)) {
                auto *input = static_cast<QInputMethodEvent *>(event);
                if (!fitsCodePage(input->commitString()))
                    input->setCommitString(codePageText(input->commitString()), input->replacementStart(),
                                           input->replacementLength());
            }
            return false;
        case QEvent::Polish:
            if (QLineEdit *edit = programField(watched))
                guard(edit);
            return false;
        default:
            return false;
        }
    }

private:
    static bool keyPress(QObject *watched, QKeyEvent *event)
    {
        // Alt: an accelerator has already had its chance before the key
        // reaches the field.
        if ((event->modifiers() & Qt::AltModifier) && typesText(event) && isTextInput(watched))
            return true;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            auto *button = qobject_cast<QPushButton *>(watched);
            const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
            if (button && held == Qt::NoModifier && button->isEnabled() && !button->autoDefault()
                && !button->isDefault()) {
                button->click();
                return true;
            }
            return false;
        }
        QLineEdit *edit = programField(watched);
        if (!edit || edit->isReadOnly())
            return false;
        if (event->matches(QKeySequence::Paste)) {
            const QString pasted = QGuiApplication::clipboard()->text();
            if (fitsCodePage(pasted))
                return false;
            edit->insert(codePageText(pasted));
            return true;
        }
        if (typesText(event) && !fitsCodePage(event->text())) {
            QKeyEvent turned(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                             event->nativeVirtualKey(), event->nativeModifiers(), codePageText(event->text()),
                             event->isAutoRepeat(), event->count());
            QCoreApplication::sendEvent(edit, &turned);
            event->setAccepted(turned.isAccepted());
            return true;
        }
        return false;
    }
};

} // namespace

void installInputRules(QApplication &app)
{
    const QString name = QStringLiteral("varnokInputRules");
    if (app.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *rules = new InputRules(&app);
    rules->setObjectName(name);
    app.installEventFilter(rules);
}

} // namespace platform
