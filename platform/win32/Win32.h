/*
 * Declares the Windows types, constants and functions that callers use to read and change the
 * display mode. A caller can fill a DEVMODEA with EnumDisplaySettingsA, edit it and pass it to
 * ChangeDisplaySettingsA; dmFields tells which members count. The display calls open their own
 * backend, so callers have nothing to close. The window calls find no window and return null or 0.
 */
#pragma once

#include <cstdint>

// Win32-shaped display and window services, written over X11 RandR; with no
// X display they keep one display mode in memory. Only the calls, constants
// and record fields the program uses exist here.

using BOOL = int;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = unsigned;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HWND = struct HWND__*;
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;
// Bits for dmFields, combined with |. A change takes width, height and frequency only where their
// bits are set.
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
constexpr DWORD CDS_UPDATEREGISTRY = 1;
// Success is zero and failures are negative, so compare with this constant instead of testing for
// truth.
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;
constexpr int SW_SHOW = 5;
constexpr UINT LVM_ARRANGE = 0x1016;

// The display-mode record in its full ANSI layout: 156 bytes.
struct DEVMODEA {
    char dmDeviceName[32];
    uint16_t dmSpecVersion;
    uint16_t dmDriverVersion;
    uint16_t dmSize;
    uint16_t dmDriverExtra;
    DWORD dmFields;
    int32_t dmPositionX;
    int32_t dmPositionY;
    DWORD dmDisplayOrientation;
    DWORD dmDisplayFixedOutput;
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
    int16_t dmCollate;
    char dmFormName[32];
    // Starts at offset 102, after the 32-byte name, and so brings dmBitsPerPel to 104 without
    // padding.
    uint16_t dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA must keep its ANSI size");

int GetSystemMetrics(int index);
BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeNumber, DEVMODEA* mode);
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
HWND FindWindowA(const char* className, const char* windowName);
BOOL ShowWindow(HWND window, int command);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM extra);
int GetClassNameA(HWND window, char* buffer, int bufferSize);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
