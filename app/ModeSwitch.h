#pragma once

#include "platform/win32/DisplayBackend.h"

// A display-mode switch this program made: the user's mode it switched
// from, and the mode it switched to.
struct ModeSwitch {
    DisplayMode from;
    DisplayMode to;
};
