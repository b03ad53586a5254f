#include "platform/win32/XConnection.h"

namespace {

// Xlib's error handlers are process-wide; they are ours only while a
// connection is open, and errors on any other connection go to the handlers
// we replaced.
XConnection* activeConnection = nullptr;
XErrorHandler replacedHandler = nullptr;
XIOErrorHandler replacedIoHandler = nullptr;

bool IsActive(Display* display) {
    return activeConnection && activeConnection->display() == display;
}

}  // namespace

XConnection::XConnection() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    // Without these, Xlib calls exit() when the server disappears mid-call:
    // the default lost-connection handler exits, and so does the default
    // step after it.
    XSetIOErrorExitHandler(display_, &XConnection::KeepRunning, this);
    previousHandler_ = XSetErrorHandler(&XConnection::CollectError);
    previousIoHandler_ = XSetIOErrorHandler(&XConnection::NoteLostServer);
    replacedHandler = previousHandler_;
    replacedIoHandler = previousIoHandler_;
    activeConnection = this;
}

XConnection::~XConnection() {
    if (!display_) return;
    XCloseDisplay(display_);
    XSetErrorHandler(previousHandler_);
    XSetIOErrorHandler(previousIoHandler_);
    activeConnection = nullptr;
    replacedHandler = nullptr;
    replacedIoHandler = nullptr;
}

bool XConnection::Sync() {
    if (!failed_) XSync(display_, False);
    return !failed_;
}

int XConnection::CollectError(Display* display, XErrorEvent* error) {
    if (IsActive(display)) {
        activeConnection->failed_ = true;
        return 0;
    }
    return replacedHandler ? replacedHandler(display, error) : 0;
}

int XConnection::NoteLostServer(Display* display) {
    if (IsActive(display)) {
        activeConnection->failed_ = true;
        return 0;
    }
    return replacedIoHandler ? replacedIoHandler(display) : 0;
}

void XConnection::KeepRunning(Display*, void* data) {
    static_cast<XConnection*>(data)->failed_ = true;
}
