#pragma once

#include <memory>

// The one way a secondary window is opened: a fresh instance owned by the
// opener, named by its global reference while it runs, shown modally, then
// freed, after which the reference names no window.
template <class Window, class Owner>
void OpenModalWindow(Window*& reference, Owner* owner) {
    reference = new Window(owner);
    reference->ShowModal();
    std::unique_ptr<Window> finished(reference);
    reference = nullptr;
}
