#pragma once

#include <memory>

// The one way a secondary window is opened: a fresh instance owned by the
// opener, named by its global reference while it runs, shown modally, then
// freed, after which the reference names no window. The window is freed and
// the reference cleared on every way out, an exception from the modal run
// included, so the reference never names a freed window.
template <class Window, class Owner>
void OpenModalWindow(Window*& reference, Owner* owner) {
    struct ClearOnExit {
        Window*& reference;
        ~ClearOnExit() { reference = nullptr; }
    };
    std::unique_ptr<Window> window(new Window(owner));
    const ClearOnExit clear{reference};
    reference = window.get();
    window->ShowModal();
}
