#include "windowborder.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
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

// The X connection of the xcb platform, or none. Only the xcb platform:
// others (offscreen) may answer for X too, without a connection of their own.
xcb_connection_t *xcbConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// What a window lets the window manager do with it, and what it draws.
struct MotifHints {
    uint32_t functions;
    uint32_t decorations;
};

// A main window of fixed size: moved, minimised, closed.
constexpr MotifHints FixedWindow{MwmFuncMove | MwmFuncMinimize | MwmFuncClose,
                                 MwmDecorBorder | MwmDecorTitle | MwmDecorMenu | MwmDecorMinimize};
// A dialog box: moved and closed.
constexpr MotifHints DialogBox{MwmFuncMove | MwmFuncClose, MwmDecorBorder | MwmDecorTitle | MwmDecorMenu};

void writeMotifHints(QWidget *window, const MotifHints &wanted)
{
    if (!window->testAttribute(Qt::WA_WState_Created))
        return;
    xcb_connection_t *connection = xcbConnection();
    if (!connection)
        return;
    const xcb_atom_t atom = internAtom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    // flags, functions, decorations, input mode, status
    const uint32_t hints[5] = {MwmHintsFunctions | MwmHintsDecorations, wanted.functions, wanted.decorations, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 5, hints);
    xcb_flush(connection);
}

// Qt writes its own hints whenever it makes the native window or changes
// its flags; a window is shown after either, and its hints are written over
// then, before the window manager sees the window.
class KeptMotifHints : public QObject {
public:
    KeptMotifHints(QWidget *window, const MotifHints &hints) : QObject(window), m_hints(hints)
    {
        window->installEventFilter(this);
        writeMotifHints(window, m_hints);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            writeMotifHints(static_cast<QWidget *>(watched), m_hints);
        return false;
    }

private:
    MotifHints m_hints;
};

// Watches the X events for a change of one window's frame extents. The
// filter sees the event before Qt does; the call waits for the event loop,
// by when Qt has marked its idea of the frame as out of date.
class FrameExtentsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameExtentsWatch(QWidget *window, xcb_atom_t atom, std::function<void()> changed)
        : QObject(window), m_window(window), m_atom(atom), m_changed(std::move(changed))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FrameExtentsWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t" || !m_window || !m_window->testAttribute(Qt::WA_WState_Created))
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (notify->atom != m_atom || notify->window != xcb_window_t(m_window->winId()))
            return false;
        QTimer::singleShot(0, this, [this] {
            if (m_window)
                m_changed();
        });
        return false;
    }

private:
    QPointer<QWidget> m_window;
    xcb_atom_t m_atom;
    std::function<void()> m_changed;
};

#endif

} // namespace

void onFrameKnown(QWidget *window, std::function<void()> changed)
{
#ifdef VARNOK_HAVE_XCB
    xcb_connection_t *connection = xcbConnection();
    if (!connection)
        return;
    const xcb_atom_t atom = internAtom(connection, "_NET_FRAME_EXTENTS");
    if (atom != XCB_ATOM_NONE)
        new FrameExtentsWatch(window, atom, std::move(changed));
#else
    Q_UNUSED(window);
    Q_UNUSED(changed);
#endif
}

void setFixedBorder(QWidget *window)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);
#ifdef VARNOK_HAVE_XCB
    new KeptMotifHints(window, FixedWindow);
#endif
}

void setDialogBorder(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
#ifdef VARNOK_HAVE_XCB
    new KeptMotifHints(dialog, DialogBox);
#endif
}

} // namespace platform
