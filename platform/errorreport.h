#pragma once
// The standard report for an error that ends an event handler or a timer
// tick: the handler is abandoned, the user sees the error in a box, and the
// program goes on.
//
// Every signal that starts a command is connected through reported(), so
// that the handlers themselves never catch their errors.

#include <exception>
#include <functional>
#include <utility>

class QObject;

namespace platform {

// Shows the report for `error`: a platform::Error as a box titled with the
// application title, with a stop icon, OK and the message followed by a full
// stop (unless it ends with one); an EWarning as a warning box with its message as is.
void showException(const std::exception &error);

// Runs `handler` and reports the error that ends it, if any.
void runReported(const std::function<void()> &handler);

// Wraps a handler for connect(): the returned callable runs it reported.
template <typename F>
auto reported(F handler)
{
    return [handler = std::move(handler)]() { runReported(handler); };
}

// Runs `handler` and reports the error that ends it, if any, once the
// handler has returned: the report comes from the event loop, as soon as
// it runs again. For a timer's tick: a timer does not tick while its own
// tick is still running, so a report shown inside the tick would hold the
// timer for as long as the box is open, whereas shown afterwards the timer
// goes on ticking behind it. No report comes once `context` is gone.
void runReportedAfterwards(QObject *context, const std::function<void()> &handler);

template <typename F>
auto reportedAfterwards(QObject *context, F handler)
{
    return [context, handler = std::move(handler)]() { runReportedAfterwards(context, handler); };
}

} // namespace platform
