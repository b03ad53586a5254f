#pragma once

#include "platform/win32/DisplayBackend.h"

// The display services' view of the in-memory display.
class MemoryDisplayBackend : public DisplayBackend {
  public:
    DisplaySize ScreenSize() override;
    std::optional<DisplayMode> CurrentMode() override;
    uint32_t BitsPerPixel() override;
    std::string DisplayName() override;
    LONG ChangeMode(const DisplayMode& mode, DWORD fields, DWORD flags) override;
};
