#pragma once
// The rules for keys and typed text that every window of the program
// follows, kept in one place, on the application, rather than in each field:
// - Alt held with a key never types into a field or an editor. Alt with a
//   letter is a menu's accelerator or nothing; Qt would type the letter
//   wherever it is no accelerator (in the reduced edition, which has no
//   menu, every one). AltGr is no Alt: what it types is typed.
// - Enter (Return, or Enter on the keypad) presses the focused push button,
//   as Space does. Qt leaves it to the buttons of dialogs.
// - A single-line field of the program's own windows (not a dialog's) holds
//   only what the Turkish code page holds: a character outside it, typed,
//   pasted or dropped, becomes "?" at once, so that the field shows what the
//   machine and the file get. The program editor keeps the same rule itself.

class QApplication;

namespace platform {

// Installs the rules on `app`; later calls do nothing.
void installInputRules(QApplication &app);

} // namespace platform
