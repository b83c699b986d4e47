#pragma once
// A main window's border: a single fixed border with the system menu and the
// minimise box only, no maximise box and no resizing; a dialog box's border
// with the close box only; and when the window manager's frame is known.

#include <functional>

class QWidget;

namespace platform {

// Sets `window`'s flags for a fixed border. The caller fixes its size. On X
// the window also tells the window manager, through its Motif hints, that it
// can be moved, minimised and closed but neither resized nor maximised, and
// that it wants no resize handles: Qt offers both whatever the flags say.
void setFixedBorder(QWidget *window);

// Sets `dialog`'s flags for a dialog box's border: a title and a close box,
// no minimise and no maximise box. On X the window manager is told so
// through the Motif hints as above.
void setDialogBorder(QWidget *dialog);

// Calls `changed` each time the window manager announces the frame it puts
// round `window` (on X, the window's _NET_FRAME_EXTENTS), after Qt has taken
// note of it, so that window->windowHandle()->frameMargins() gives the new
// frame. A window manager frames a window only after it is shown, so a
// window placed by its frame before that must be placed again then.
// Nothing is called where there is no such window manager.
void onFrameKnown(QWidget *window, std::function<void()> changed);

} // namespace platform
