/*
 * Turns exceptions that end a handler into message boxes, at once or later from the event loop.
 * runReported and runReportedAfterwards catch only std::exception, so anything else passes on to
 * their caller; both leave the choice of box to showException.
 */
#include "errorreport.h"

#include "dialogs.h"
#include "errors.h"

#include <QMetaObject>
#include <QObject>

namespace platform {

void showException(const std::exception &error)
{
    // Tested before Error, its base class, which would also match a warning and show it as an
    // error.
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

void runReportedAfterwards(QObject *context, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &) {
        // The captured exception_ptr keeps the error alive past this catch block, with its own
        // type for showException's casts.
        QMetaObject::invokeMethod(
            context,
            [error = std::current_exception()] {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception &e) {
                    showException(e);
                }
            },
            Qt::QueuedConnection);
    }
}

} // namespace platform
