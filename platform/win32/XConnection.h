#pragma once

#include <X11/Xlib.h>

// One short-lived Xlib connection to the server $DISPLAY names. While it is
// open, protocol errors on it are collected instead of ending the process,
// and a server that goes away leaves a dead connection instead of exiting.
class XConnection {
  public:
    // Connects to $DISPLAY; the connection is empty when no server answers.
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    explicit operator bool() const { return display_ != nullptr; }
    Display* display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }

    // Waits until the server has handled every request sent so far and tells
    // whether all of them succeeded (no protocol error, connection alive).
    bool Sync();

  private:
    static int CollectError(Display* display, XErrorEvent* error);
    static int NoteLostServer(Display* display);
    static void KeepRunning(Display* display, void* data);

    Display* display_ = nullptr;
    XErrorHandler previousHandler_ = nullptr;
    XIOErrorHandler previousIoHandler_ = nullptr;
    bool failed_ = false;
};
