#pragma once
// The application's set-up before the first window: the title, the classic
// grey look the layouts are drawn for, the fonts they name, and the Turkish
// translation of Qt's standard dialogs, and the rules for keys and typed
// text (inputrules.h).

class QApplication;
class QString;

namespace platform {

void initApplication(QApplication &app, const QString &title);

} // namespace platform
