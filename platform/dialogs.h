#pragma once
// Message boxes and the input box with the platform's Turkish captions and
// button labels. The program supplies only the text, the type and the buttons.
//
// Every box goes through one DialogHandler. The default one shows real modal
// dialogs; tests install their own to answer the boxes without any window.

#include <QString>
#include <optional>

namespace platform {

enum class MsgType { Warning, Confirmation, Error, Information };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
// What the user chose. Escape and the close button answer No in a Yes/No box
// and Cancel in a Yes/No/Cancel box.
enum class MsgResult { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString caption;
    QString text;
    MsgType type = MsgType::Warning;
    MsgButtons buttons = MsgButtons::Ok;
};

struct InputRequest {
    QString caption;
    QString prompt;
    QString defaultAnswer;
    int maxLength = 255;
};

class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    virtual MsgResult message(const MessageRequest &request) = 0;
    // The answer, or nothing when the box was cancelled.
    virtual std::optional<QString> input(const InputRequest &request) = 0;
};

// Installs `handler` for all later boxes and returns the previous one;
// nullptr restores the real dialogs.
DialogHandler *setDialogHandler(DialogHandler *handler);

// The caption of the box for a type: "Uyarı", "Onay", "Bilgi", or the
// application title for an error.
QString messageCaption(MsgType type);

MsgResult messageDlg(const QString &text, MsgType type, MsgButtons buttons);

// Cancelling returns the default answer. The answer is at most 255 characters.
QString inputBox(const QString &caption, const QString &prompt, const QString &defaultAnswer);

} // namespace platform
