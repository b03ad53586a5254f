#pragma once

#include <string>

// Whether the program has a display to show its windows on, asked before
// the toolkit starts, which would otherwise abort without one.
class DisplayPresence {
  public:
    // One line saying why there is no display, or an empty string when there
    // is one: a Wayland display, an X display that answers, or a platform
    // named in $QT_QPA_PLATFORM, which is left to the toolkit.
    static std::string Missing();
};
