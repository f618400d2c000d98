/*
 * Brings a window to the front by its native id, along one of two routes. The program's own
 * top-level widgets are tried first and raised through Qt; any other id needs an X11 connection,
 * over which the window manager is sent a message. True from the second route means the message
 * was sent, not that the window came forward: the window manager decides that.
 */
#include "platform/shell/window_front.h"

#include "platform/platform_log.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

bool RaiseOwnWindow(uint64_t WindowId)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Only windows that already have a native window: asking for the id would make one.
        if (!widget->testAttribute(Qt::WA_WState_Created) || static_cast<uint64_t>(widget->winId()) != WindowId)
            continue;
        // showNormal() clears the minimized state, which show() would keep.
        if (widget->isMinimized())
            widget->showNormal();
        else
            widget->show();
        widget->raise();
        widget->activateWindow();
        return true;
    }
    return false;
}

xcb_atom_t InternAtom(xcb_connection_t *Connection, const char *Name)
{
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE here means that
    // the request failed. The reply is allocated with malloc, hence std::free.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(Name)), Name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(Connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The EWMH request: a client message _NET_ACTIVE_WINDOW to the root, source "application".
bool AskWindowManager(xcb_connection_t *Connection, uint64_t WindowId)
{
    // X11 ids have 32 bits. Without this test the cast below would cut a larger number down to
    // some other window's id: 0x100000005 would become 5.
    if (WindowId > UINT32_MAX) {
        qCInfo(lcPlatform) << "No window has the id" << WindowId << "; nothing brought to the front";
        return false;
    }
    const auto window = static_cast<xcb_window_t>(WindowId);
    // The error of an unknown id is taken here, not left to the toolkit's event reader.
    xcb_generic_error_t *error = nullptr;
    // Asked only to learn whether the window exists; the attributes themselves are not used.
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(Connection, xcb_get_window_attributes(Connection, window), &error), &std::free);
    std::free(error);
    if (!attributes) {
        qCInfo(lcPlatform) << "No window has the id" << WindowId << "; nothing brought to the front";
        return false;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    const xcb_atom_t activeWindow = InternAtom(Connection, "_NET_ACTIVE_WINDOW");
    if (!screen || activeWindow == static_cast<xcb_atom_t>(XCB_ATOM_NONE))
        return false;
    xcb_client_message_event_t event;
    // The event is sent whole, so no field may stay unset. data32[2], the requester's own active
    // window in EWMH, stays 0 for none.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = activeWindow;
    event.data.data32[0] = 1; // a request of an application
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the root with these masks, the event reaches the window manager, which listens
    // there, and not the window named in it.
    xcb_send_event(Connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    // xcb buffers requests; without the flush the message could wait until something else is sent.
    xcb_flush(Connection);
    return true;
}

} // namespace

bool BringWindowToFront(uint64_t WindowId)
{
    if (WindowId == 0) {
        qCInfo(lcPlatform) << "No window named; nothing brought to the front";
        return false;
    }
    if (RaiseOwnWindow(WindowId))
        return true;
    // Both tests are needed: qGuiApp is null while there is no application object, and the
    // interface is null when Qt runs on a platform other than X11.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        qCInfo(lcPlatform) << "Another program's window can only be brought to the front on X11; id" << WindowId
                           << "ignored";
        return false;
    }
    return AskWindowManager(x11->connection(), WindowId);
}
