#pragma once

#include <QString>
#include <QStringList>

typedef struct _XDisplay Display;

// Reads and makes what a window manager sees on an X display, over a
// connection of its own: transient-for and state hints, the stacking order,
// the active window, and the close request a title bar's close box sends.
// Window ids are decimal, as xdotool gives them.
class WindowManagerProbe {
  public:
    explicit WindowManagerProbe(const QString& display);
    ~WindowManagerProbe();
    WindowManagerProbe(const WindowManagerProbe&) = delete;
    WindowManagerProbe& operator=(const WindowManagerProbe&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // True once an EWMH window manager has announced itself on the root.
    bool ManagerRunning();
    // The window the given one is transient for, empty for none.
    QString TransientFor(const QString& window);
    // The atom names in the window's _NET_WM_STATE.
    QStringList States(const QString& window);
    // The managed windows, bottom to top.
    QStringList Stacking();
    QString ActiveWindow();
    // A plain window of another program, mapped; its id.
    QString MapOtherWindow();
    // WM_DELETE_WINDOW, as a window manager sends for the close box.
    void RequestClose(const QString& window);

  private:
    QStringList WindowList(unsigned long window, const char* property);
    Display* display_ = nullptr;
};
