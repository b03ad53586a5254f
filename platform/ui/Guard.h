#pragma once

#include <functional>

// The one guard around every event entry point (slot, timer tick, event
// override): whatever the handler throws is shown by the standard exception
// display and goes no further, so no exception ever crosses Qt's dispatch.
class Guard {
  public:
    // Runs the handler; returns false when it threw (already shown).
    static bool Run(const std::function<void()>& handler);
};

// Wraps a handler for a Qt connection, so the slot runs it in the guard.
template <class Handler>
auto Guarded(Handler handler) {
    return [handler]() { Guard::Run(handler); };
}
