#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
#include <vector>

#include "platform/win32/DisplayBackend.h"
#include "platform/win32/XConnection.h"

// The display services over an X server's RandR extension (1.3 or later):
// the primary output's mode is the display mode, and changing it sets a new
// mode on that output's CRTC, resizing the screen around it as xrandr does.
class RandrDisplay : public DisplayBackend {
  public:
    explicit RandrDisplay(std::unique_ptr<XConnection> connection);
    ~RandrDisplay() override;

    DisplaySize ScreenSize() override;
    std::optional<DisplayMode> CurrentMode() override;
    uint32_t BitsPerPixel() override;
    std::string DisplayName() override;
    LONG ChangeMode(const DisplayMode& mode, DWORD fields, DWORD flags) override;

  private:
    struct Primary;

    std::optional<Primary> FindPrimary() const;
    std::vector<XRRModeInfo> OutputModes(const Primary& primary) const;
    DisplaySize CurrentScreen() const;
    DisplaySize ScreenNeeded(const Primary& primary, DisplaySize crtcSize) const;
    void SetScreenSize(DisplaySize size) const;
    bool SetCrtcMode(const Primary& primary, const XRRModeInfo& mode) const;

    std::unique_ptr<XConnection> x_;
    bool hasRandr_ = false;
};
