/*
 * Checks the environment, and for X tries a connection as well, before giving a reason or an empty
 * string.
 */
#include "app/DisplayPresence.h"

#include <cstdlib>

#include "platform/win32/XConnection.h"

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as not set.
    return value && *value;
}

}  // namespace

std::string DisplayPresence::Missing() {
    if (IsSet("QT_QPA_PLATFORM") || IsSet("WAYLAND_DISPLAY")) return {};
    if (!IsSet("DISPLAY"))
        return "shizi: no display to show the windows on: neither DISPLAY nor WAYLAND_DISPLAY is "
               "set";
    if (XConnection()) return {};
    return std::string("shizi: cannot open the display ") + std::getenv("DISPLAY");
}
