#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/win32/Win32.h"

// Width and height of a screen in pixels.
struct DisplaySize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// A display mode as the display-mode record carries it; a frequency of 0
// means the hardware's default rate.
struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frequency = 0;
};

// Where the display services read and change the primary display's mode: an
// X server through RandR, or the in-memory display when there is none.
class DisplayBackend {
  public:
    virtual ~DisplayBackend() = default;

    // The RandR backend when $DISPLAY names a reachable X server, otherwise
    // the in-memory display. Chosen afresh at each call, so a server that
    // comes or goes between calls is noticed.
    static std::unique_ptr<DisplayBackend> Open();

    // Size of the primary screen in pixels.
    virtual DisplaySize ScreenSize() = 0;
    // The primary display's current mode, or nothing when it cannot be read.
    virtual std::optional<DisplayMode> CurrentMode() = 0;
    // Bits per pixel of the screen's pixel format.
    virtual uint32_t BitsPerPixel() = 0;
    // The name of the X display whose mode this is, as other programs see it;
    // empty for the in-memory display, which no other process shares.
    virtual std::string DisplayName() = 0;
    // Switches the primary display to the mode; returns a DISP_CHANGE_ code.
    // `fields` and `flags` are the request's, for backends that keep them.
    virtual LONG ChangeMode(const DisplayMode& mode, DWORD fields, DWORD flags) = 0;
};
