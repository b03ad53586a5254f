#pragma once

#include <QString>

// What a window manager would send to a client's window, for X servers the
// tests run without one.
class WindowManagerStandIn {
  public:
    // The close request a window manager sends when the user closes the
    // window (Alt+F4, the title bar's close box): WM_DELETE_WINDOW.
    static bool RequestClose(const QString& display, unsigned long window);
};
