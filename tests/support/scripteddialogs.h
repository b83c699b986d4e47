#pragma once
// Answers every box and dialog of the windows from a script and records
// what they asked, in the order they came: message boxes, input boxes, open
// and save dialogs, the font dialog. The windows can then be tested without
// modal dialogs, and the log tells the question flows apart.

#include "platform/dialogs.h"
#include "platform/filedialogs.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ScriptedDialogs : public platform::DialogHandler, public platform::FileDialogHandler {
public:
    ScriptedDialogs()
    {
        m_previousBoxes = platform::setDialogHandler(this);
        m_previousFiles = platform::setFileDialogHandler(this);
    }
    ~ScriptedDialogs() override
    {
        platform::setDialogHandler(m_previousBoxes);
        platform::setFileDialogHandler(m_previousFiles);
    }

    // Answers for the coming message boxes, in order; Ok when none is left.
    QList<platform::MsgResult> answers;
    // Answers for the coming input boxes; nullopt, or no answer left,
    // cancels.
    QList<std::optional<QString>> inputs;
    // Paths for the coming open and save dialogs; nullopt, or no answer
    // left, cancels.
    QList<std::optional<QString>> files;
    // Fonts for the coming font dialogs; nullopt, or no answer left,
    // cancels.
    QList<std::optional<QFont>> fonts;

    // "ask" for a confirmation, "error: text" for an error report, "info:
    // text", "warn: text", "input", "open", "save", "font".
    QStringList log;
    QList<platform::MessageRequest> messages;
    QList<platform::InputRequest> inputRequests;
    QList<platform::FileDialogRequest> fileRequests;
    QList<platform::FontDialogRequest> fontRequests;

    platform::MsgResult message(const platform::MessageRequest &request) override
    {
        messages.append(request);
        switch (request.type) {
        case platform::MsgType::Confirmation: log << QStringLiteral("ask"); break;
        case platform::MsgType::Error: log << QStringLiteral("error: ") + request.text; break;
        case platform::MsgType::Information: log << QStringLiteral("info: ") + request.text; break;
        case platform::MsgType::Warning: log << QStringLiteral("warn: ") + request.text; break;
        }
        return answers.isEmpty() ? platform::MsgResult::Ok : answers.takeFirst();
    }

    std::optional<QString> input(const platform::InputRequest &request) override
    {
        inputRequests.append(request);
        log << QStringLiteral("input");
        return inputs.isEmpty() ? std::nullopt : inputs.takeFirst();
    }

    std::optional<QString> file(const platform::FileDialogRequest &request) override
    {
        fileRequests.append(request);
        log << (request.kind == platform::FileDialogKind::Open ? QStringLiteral("open") : QStringLiteral("save"));
        return files.isEmpty() ? std::nullopt : files.takeFirst();
    }

    std::optional<platform::FontChoice> font(const platform::FontDialogRequest &request) override
    {
        fontRequests.append(request);
        log << QStringLiteral("font");
        return fonts.isEmpty() ? std::nullopt : fonts.takeFirst();
    }

    // The texts of the message boxes, in order.
    QStringList texts() const
    {
        QStringList all;
        for (const auto &m : messages)
            all << m.text;
        return all;
    }

private:
    platform::DialogHandler *m_previousBoxes = nullptr;
    platform::FileDialogHandler *m_previousFiles = nullptr;
};
