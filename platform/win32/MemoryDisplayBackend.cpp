/*
 * Answers display queries from the shared in-memory mode and holds no state of its own, so a mode
 * set through one instance is seen through the next.
 */
#include "platform/win32/MemoryDisplayBackend.h"

#include "platform/win32/MemoryDisplay.h"

DisplaySize MemoryDisplayBackend::ScreenSize() {
    const MemoryDisplay::Mode current = MemoryDisplay::Current();
    return {current.width, current.height};
}

std::optional<DisplayMode> MemoryDisplayBackend::CurrentMode() {
    const MemoryDisplay::Mode current = MemoryDisplay::Current();
    return DisplayMode{current.width, current.height, current.frequency};
}

uint32_t MemoryDisplayBackend::BitsPerPixel() {
    return 32;
}

std::string MemoryDisplayBackend::DisplayName() {
    return {};
}

LONG MemoryDisplayBackend::ChangeMode(const DisplayMode& mode, DWORD fields, DWORD flags) {
    const MemoryDisplay::Mode wanted{mode.width, mode.height, mode.frequency};
    // Apply gives no result, so the same test runs again below: 800x0 is recorded, leaves the mode
    // alone and yields DISP_CHANGE_BADMODE.
    MemoryDisplay::Apply({wanted, fields, flags});
    return MemoryDisplay::Accepts(wanted) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_BADMODE;
}
