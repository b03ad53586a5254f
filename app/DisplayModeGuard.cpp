#include "app/DisplayModeGuard.h"

#include <strings.h>

#include <cstring>

#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "platform/db/TADOQuery.h"

HWND DesktopListView = nullptr;

namespace {

constexpr DWORD kTargetWidth = 1024;
constexpr DWORD kTargetHeight = 768;
constexpr DWORD kRateThreshold = 75;
constexpr DWORD kLowRate = 60;
constexpr DWORD kHighRate = 75;
constexpr WPARAM kArrangeCode = 7;

DEVMODEA ClearedMode() {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof(DEVMODEA);
    return mode;
}

void RequestMode(DWORD width, DWORD height, DWORD rate) {
    DEVMODEA mode = ClearedMode();
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmDisplayFrequency = rate;
    ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY);
}

void RecordMode(int width, int height, DWORD rate) {
    TADOQuery& row = *DataModule6->ADOQuery2;
    row.First();
    row.Edit();
    row.FieldByName(QStringLiteral("水平分辨率"))->SetAsInteger(width);
    row.FieldByName(QStringLiteral("垂直分辨率"))->SetAsInteger(height);
    row.FieldByName(QStringLiteral("刷新频率"))->SetAsInteger(static_cast<int32_t>(rate));
    row.Post();
}

void ArrangeDesktopIcons() {
    HWND desktop = FindWindowA("Progman", "Program Manager");
    EnumChildWindows(desktop, FindDesktopListView, 0);
    if (DesktopListView) SendMessageA(DesktopListView, LVM_ARRANGE, kArrangeCode, 0);
}

}  // namespace

void SwitchDisplayMode() {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    DEVMODEA current = ClearedMode();
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current);
    const DWORD rate = current.dmDisplayFrequency;
    RecordMode(width, height, rate);
    if (static_cast<DWORD>(width) == kTargetWidth || static_cast<DWORD>(height) == kTargetHeight)
        return;
    RequestMode(kTargetWidth, kTargetHeight, rate < kRateThreshold ? kLowRate : kHighRate);
}

void RestoreDisplayMode() {
    TADOQuery& row = *DataModule6->ADOQuery2;
    ApplyConnectionString(row);
    Requery(row, query::kSettingsRow);
    row.First();
    ShowWindow(FindWindowA("Shell_TrayWnd", nullptr), SW_SHOW);
    const DWORD width = row.FieldByName(QStringLiteral("水平分辨率"))->AsUnsigned();
    const DWORD height = row.FieldByName(QStringLiteral("垂直分辨率"))->AsUnsigned();
    const DWORD rate = row.FieldByName(QStringLiteral("刷新频率"))->AsUnsigned();
    RequestMode(width, height, rate);
    ArrangeDesktopIcons();
}

BOOL FindDesktopListView(HWND window, LPARAM) {
    char className[256] = {};
    GetClassNameA(window, className, 255);
    if (strcasecmp(className, "SysListView32") != 0) return 1;
    DesktopListView = window;
    return 0;
}
