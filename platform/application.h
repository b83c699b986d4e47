#pragma once
// The application's set-up before the first window: the title, the classic
// grey look the layouts are drawn for, the fonts they name, and the Turkish
// translation of Qt's standard dialogs, and the rules for keys and typed
// text (inputrules.h).

class QApplication;
class QString;

namespace platform {

void initApplication(QApplication &app, const QString &title);

// Whether the windows have a display to open on, checked before the
// QApplication is made (without one Qt aborts with a hint about
// reinstalling). False only when the platform Qt would take is X11
// (QT_QPA_PLATFORM or -platform unset or xcb) and no X server answers at
// DISPLAY (or -display); other platforms (offscreen, wayland) speak for
// themselves.
bool displayAvailable(int argc, char **argv);

// The line a program prints on standard error when displayAvailable() is
// false, and its exit status.
QString noDisplayMessage(const QString &program);
constexpr int NoDisplayStatus = 1;

// 0 when there is a display; otherwise prints noDisplayMessage() on
// standard error and returns NoDisplayStatus, for main() to return.
int checkDisplay(int argc, char **argv, const char *program);

} // namespace platform
