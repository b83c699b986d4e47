#include "errorreport.h"

#include "dialogs.h"
#include "errors.h"

namespace platform {

void showException(const std::exception &error)
{
    if (auto *warning = dynamic_cast<const EWarning *>(&error)) {
        messageDlg(warning->message(), MsgType::Warning, MsgButtons::Ok);
        return;
    }
    QString text;
    if (auto *known = dynamic_cast<const Error *>(&error))
        text = known->message();
    else
        text = QString::fromUtf8(error.what());
    messageDlg(withFullStop(text), MsgType::Error, MsgButtons::Ok);
}

void runReported(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        showException(error);
    }
}

} // namespace platform
