#include "platform/win32/Win32.h"

#include "platform/win32/DisplayBackend.h"

namespace {

// A request names only the fields whose bits it sets; the others keep their
// current values, as the Windows call does.
DisplayMode RequestedMode(const DEVMODEA& request, const DisplayMode& current) {
    DisplayMode mode = current;
    if (request.dmFields & DM_PELSWIDTH) mode.width = request.dmPelsWidth;
    if (request.dmFields & DM_PELSHEIGHT) mode.height = request.dmPelsHeight;
    if (request.dmFields & DM_DISPLAYFREQUENCY) mode.frequency = request.dmDisplayFrequency;
    return mode;
}

DisplayMode CurrentOrScreen(DisplayBackend& backend) {
    if (const auto mode = backend.CurrentMode()) return *mode;
    const DisplaySize screen = backend.ScreenSize();
    return {screen.width, screen.height, 0};
}

}  // namespace

int GetSystemMetrics(int index) {
    if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
    const DisplaySize size = DisplayBackend::Open()->ScreenSize();
    return static_cast<int>(index == SM_CXSCREEN ? size.width : size.height);
}

// Only the primary display's current mode is known; other devices and the
// numbered mode list are not.
BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeNumber, DEVMODEA* mode) {
    if (!mode || (deviceName && *deviceName) || modeNumber != ENUM_CURRENT_SETTINGS) return 0;
    const auto backend = DisplayBackend::Open();
    const auto current = backend->CurrentMode();
    if (!current) return 0;
    mode->dmBitsPerPel = backend->BitsPerPixel();
    mode->dmPelsWidth = current->width;
    mode->dmPelsHeight = current->height;
    mode->dmDisplayFrequency = current->frequency;
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    return 1;
}

// Without a record the call goes back to the stored mode, which every change
// here also makes the current one: nothing to do.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    if (!mode) return DISP_CHANGE_SUCCESSFUL;
    const auto backend = DisplayBackend::Open();
    const DisplayMode requested = RequestedMode(*mode, CurrentOrScreen(*backend));
    return backend->ChangeMode(requested, mode->dmFields, flags);
}

// X11 has no taskbar window and no desktop icon view to find.
HWND FindWindowA(const char*, const char*) {
    return nullptr;
}

// No window handle is ever handed out, so every handle is unknown.
BOOL ShowWindow(HWND, int) {
    return 0;
}

BOOL EnumChildWindows(HWND, WNDENUMPROC, LPARAM) {
    return 0;
}

int GetClassNameA(HWND, char* buffer, int bufferSize) {
    if (buffer && bufferSize > 0) buffer[0] = '\0';
    return 0;
}

LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
