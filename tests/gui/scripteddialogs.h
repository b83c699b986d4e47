#pragma once
// Answers the message and input boxes from a script and records what they
// asked, so that the windows can be tested without modal dialogs.

#include "platform/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ScriptedDialogs : public platform::DialogHandler {
public:
    ScriptedDialogs() { m_previous = platform::setDialogHandler(this); }
    ~ScriptedDialogs() override { platform::setDialogHandler(m_previous); }

    // Answers for the coming message boxes, in order; Ok when none is left.
    QList<platform::MsgResult> answers;
    // Answers for the coming input boxes; nullopt cancels. A box with no
    // answer left is cancelled.
    QList<std::optional<QString>> inputs;

    QList<platform::MessageRequest> messages;
    QList<platform::InputRequest> inputRequests;

    platform::MsgResult message(const platform::MessageRequest &request) override
    {
        messages.append(request);
        return answers.isEmpty() ? platform::MsgResult::Ok : answers.takeFirst();
    }

    std::optional<QString> input(const platform::InputRequest &request) override
    {
        inputRequests.append(request);
        return inputs.isEmpty() ? std::nullopt : inputs.takeFirst();
    }

    QStringList texts() const
    {
        QStringList all;
        for (const auto &m : messages)
            all << m.text;
        return all;
    }

private:
    platform::DialogHandler *m_previous = nullptr;
};
