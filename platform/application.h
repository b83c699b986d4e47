#pragma once
// The application's set-up before the first window: the title, the classic
// grey look the layouts are drawn for, the fonts they name, and the Turkish
// translation of Qt's standard dialogs, and the rules for keys and typed
// text (inputrules.h).

class QApplication;
class QString;

namespace platform {

void initApplication(QApplication &app, const QString &title);

// The line a program prints on standard error when it finds no display to
// open its windows on, and its exit status.
QString noDisplayMessage(const QString &program);
constexpr int NoDisplayStatus = 1;

// Made just before the QApplication and passed() once it stands: if Qt
// finds no display while the application object is made (its platform
// cannot start, and Qt would abort with a hint about reinstalling), the
// program prints noDisplayMessage() instead and ends with NoDisplayStatus.
// What Qt's platform says meanwhile is held back and, on a good start,
// passed on as it would have been.
class DisplayGuard {
public:
    explicit DisplayGuard(const char *program);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;

    void passed();
};

} // namespace platform
