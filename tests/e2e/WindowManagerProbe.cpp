/*
 * Talks to the X server through Xlib to read the hints that windows and the window manager leave
 * as properties, and to play the part of another program or of a close box. Window ids pass in and
 * out as decimal text and become X ids only inside. Root window queries share WindowList(), which
 * turns a missing property into an empty list. Apart from the destructor, the methods use the
 * connection untested, so Connected() has to be true before they are called.
 */
#include "tests/e2e/WindowManagerProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Text that is not a decimal number, an id written with 0x included, gives 0, which is no window.
Window Id(const QString& window) {
    return static_cast<Window>(window.toULong());
}

QString Name(Window window) {
    return QString::number(window);
}

}  // namespace

WindowManagerProbe::WindowManagerProbe(const QString& display)
    : display_(XOpenDisplay(display.toLocal8Bit().constData())) {}

WindowManagerProbe::~WindowManagerProbe() {
    if (display_) XCloseDisplay(display_);
}

bool WindowManagerProbe::ManagerRunning() {
    return !WindowList(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK").isEmpty();
}

QString WindowManagerProbe::TransientFor(const QString& window) {
    Window owner = 0;
    // The call returns zero when the window has no such hint; an owner of 0 is treated the same
    // way.
    if (!XGetTransientForHint(display_, Id(window), &owner) || owner == 0) return {};
    return Name(owner);
}

QStringList WindowManagerProbe::States(const QString& window) {
    QStringList names;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
    // The length counts 32-bit units, so up to 64 atoms are read. A missing property is still
    // Success, with a format and count of 0, and the loop then adds nothing.
    if (XGetWindowProperty(display_, Id(window), state, 0, 64, False, XA_ATOM, &type, &format,
                           &count, &after, &data) != Success)
        return names;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && format == 32; ++i) {
        // Xlib allocates the name for the caller, so each one is copied into a QString and then
        // freed.
        char* name = XGetAtomName(display_, atoms[i]);
        names << QString::fromLatin1(name);
        XFree(name);
    }
    if (data) XFree(data);
    return names;
}

QStringList WindowManagerProbe::Stacking() {
    return WindowList(DefaultRootWindow(display_), "_NET_CLIENT_LIST_STACKING");
}

QString WindowManagerProbe::ActiveWindow() {
    // A root property of 0 stands for no active window; WindowList() drops zeros, so that case
    // also ends as an empty string.
    const QStringList active = WindowList(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? QString() : active.first();
}

QString WindowManagerProbe::MapOtherWindow() {
    // The window belongs to this connection and disappears when the probe is destroyed, so the
    // probe has to outlive its use.
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 600, 400, 200,
                                              150, 0, 0, 0xFFFFFF);
    XStoreName(display_, window, "another program");
    XMapWindow(display_, window);
    // Waits until the server has handled the requests, so the returned id is known there when
    // another client uses it.
    XSync(display_, False);
    return Name(window);
}

void WindowManagerProbe::RequestClose(const QString& window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Id(window);
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is the program under test and not the window manager.
    XSendEvent(display_, Id(window), False, NoEventMask, &event);
    XSync(display_, False);
}

QStringList WindowManagerProbe::WindowList(unsigned long window, const char* property) {
    QStringList windows;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display_, property, False);
    if (XGetWindowProperty(display_, window, name, 0, 1024, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) != Success)
        return windows;
    // Format-32 data comes as longs, whatever the width of a window id.
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    // Only format 32 may be read as longs; any other width would be misread.
    for (unsigned long i = 0; i < count && format == 32; ++i)
        if (ids[i] != 0) windows << Name(ids[i]);
    if (data) XFree(data);
    return windows;
}
