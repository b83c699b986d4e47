#pragma once
// What the old platform's application object did before the first window:
// the title, the classic Windows look the program was drawn for, and Qt's
// own Turkish translation for its standard dialogs.

class QApplication;
class QString;

namespace platform {

void initApplication(QApplication &app, const QString &title);

} // namespace platform
