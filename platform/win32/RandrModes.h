#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstddef>
#include <optional>
#include <span>

#include "platform/win32/DisplayBackend.h"

// Reading RandR mode lines the way the display-mode record sees them.
class RandrModes {
  public:
    // Vertical refresh of a mode line in hertz (0 when the line has no
    // timings, as on Xvfb).
    static double RefreshRate(const XRRModeInfo& mode);
    // The rate the display-mode record reports: the refresh rounded to hertz.
    static uint32_t ReportedRate(const XRRModeInfo& mode);
    // Size of the mode on the screen when shown with the given rotation.
    static DisplaySize ScreenSpaceSize(const XRRModeInfo& mode, Rotation rotation);
    // Position in `modes` (an output's modes, preferred first) of the mode
    // with exactly the wanted size and the refresh nearest the wanted rate;
    // a rate of 0 or 1, the hardware's default, takes the first of that size.
    static std::optional<size_t> Choose(std::span<const XRRModeInfo> modes,
                                        const DisplayMode& wanted, Rotation rotation);
};
