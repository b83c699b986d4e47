#include "windowborder.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#ifdef VARNOK_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace platform {

namespace {

#ifdef VARNOK_HAVE_XCB

// The Motif window manager hints, as the window managers read them.
enum : uint32_t {
    MwmHintsFunctions = 1u << 0,
    MwmHintsDecorations = 1u << 1,
    MwmFuncMove = 1u << 2,
    MwmFuncMinimize = 1u << 3,
    MwmFuncClose = 1u << 5,
    MwmDecorBorder = 1u << 1,
    MwmDecorTitle = 1u << 3,
    MwmDecorMenu = 1u << 4,
    MwmDecorMinimize = 1u << 5,
};

void writeFixedMotifHints(QWidget *window)
{
    // Only the xcb platform: others (offscreen) may answer for X too, without
    // a connection of their own.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->testAttribute(Qt::WA_WState_Created))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    // flags, functions, decorations, input mode, status
    const uint32_t hints[5] = {MwmHintsFunctions | MwmHintsDecorations, MwmFuncMove | MwmFuncMinimize | MwmFuncClose,
                               MwmDecorBorder | MwmDecorTitle | MwmDecorMenu | MwmDecorMinimize, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 5, hints);
    xcb_flush(connection);
}

// Qt writes its own hints whenever it makes the native window or changes
// its flags; a window is shown after either, and its hints are written over
// then, before the window manager sees the window.
class FixedMotifHints : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            writeFixedMotifHints(static_cast<QWidget *>(watched));
        return false;
    }
};

#endif

} // namespace

void setFixedBorder(QWidget *window)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);
#ifdef VARNOK_HAVE_XCB
    window->installEventFilter(new FixedMotifHints(window));
    writeFixedMotifHints(window);
#endif
}

} // namespace platform
