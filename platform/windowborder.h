#pragma once
// A main window's border: a single fixed border with the system menu and the
// minimise box only, no maximise box and no resizing.

class QWidget;

namespace platform {

// Sets `window`'s flags for a fixed border. The caller fixes its size. On X
// the window also tells the window manager, through its Motif hints, that it
// can be moved, minimised and closed but neither resized nor maximised, and
// that it wants no resize handles: Qt offers both whatever the flags say.
void setFixedBorder(QWidget *window);

} // namespace platform
