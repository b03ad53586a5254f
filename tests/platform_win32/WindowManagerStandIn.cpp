/*
 * Asks a window to close by sending it a client message, over a connection of its own that lasts
 * for the one call.
 */
#include "WindowManagerStandIn.h"

#include <X11/Xlib.h>

bool WindowManagerStandIn::RequestClose(const QString& display, unsigned long window) {
    Display* x = XOpenDisplay(display.toLatin1().constData());
    if (!x) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(x, window, False, NoEventMask, &event);
    // Closing also flushes the queued event to the server, so no separate flush is needed.
    XCloseDisplay(x);
    return sent != 0;
}
