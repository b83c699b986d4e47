#pragma once
// What a screen reader learns about the controls Qt has no accessible
// interface for: a panel is a label (or the role its owner gives it) whose
// name is its own accessible name or else its caption, and which a press
// clicks where its click is heard; an up-down is a spin button with its
// position as the value and the increase and decrease actions; a speed
// button a push button whose press is one click and whose key is its
// press's key binding; a line edit a text that answers every query; a
// plain text edit a text whose characters are where the editor draws them.

#include <QString>

class QWidget;

namespace controls {

// Installs the interfaces; the controls call it themselves, and more than
// once does no harm. Factories installed later are asked first, so these
// come before the widgets' own; a window calls it before it makes its line
// edits, so that theirs is the interface here and not Qt's faulty one.
void installAccessibleInterfaces();

// Marks `label` as the caption of the picture button beside it ("-- Yürü"
// by Yürü): a screen reader does not read it, since it reads the button's
// name already.
void markButtonCaption(QWidget *label);

// The application's name as a screen reader gives it, where it differs
// from the application name the windows and boxes use.
void setAccessibleApplicationName(const QString &name);

} // namespace controls
