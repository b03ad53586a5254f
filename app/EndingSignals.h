#pragma once

#include <functional>

// SIGTERM, SIGINT and SIGHUP as ordinary events: the signal handler only
// writes the signal's number into a pipe, and the event loop reads it and
// runs the given step, where anything may be done.
class EndingSignals {
  public:
    // Call once, after the application object exists.
    static void Install(std::function<void(int signal)> onSignal);
};
