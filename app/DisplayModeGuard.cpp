/*
 * Takes the screen's size and rate at the start, writes the user's mode to the settings row and
 * moves the display to 1024 × 768; at the exit button it reads the row back and requests what it
 * holds. The mode passes between these two halves through that row, so it has to be posted before
 * the switch is made. ADOQuery2 must already be open on the settings row when SwitchDisplayMode
 * runs, because RecordMode edits the row without opening it.
 */
#include "app/DisplayModeGuard.h"

#include <strings.h>

#include "app/DisplayModeRequest.h"
#include "app/PendingRestore.h"
#include "app/ScreenChangeWait.h"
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

void RecordMode(const DisplayMode& mode) {
    TADOQuery& row = *DataModule6->ADOQuery2;
    row.First();
    row.Edit();
    row.FieldByName(QStringLiteral("水平分辨率"))->SetAsInteger(static_cast<int32_t>(mode.width));
    row.FieldByName(QStringLiteral("垂直分辨率"))->SetAsInteger(static_cast<int32_t>(mode.height));
    row.FieldByName(QStringLiteral("刷新频率"))->SetAsInteger(static_cast<int32_t>(mode.frequency));
    row.Post();
}

// The switch is owed before it is asked for, so that no way out between the
// two leaves it unrecorded; the start screen is placed only once the toolkit
// knows the new screen size.
void SwitchTo1024x768(const DisplayMode& users, DWORD rate) {
    PendingRestore::Begin({users, {kTargetWidth, kTargetHeight, rate}});
    DisplayModeRequest::Make(kTargetWidth, kTargetHeight, rate);
    // The result is dropped: if the deadline passes first, the start carries on with the size the
    // toolkit knows by then.
    ScreenChangeWait::ForSize(QSize(kTargetWidth, kTargetHeight));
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
    DEVMODEA current = DisplayModeRequest::Cleared();
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current);
    const DWORD rate = current.dmDisplayFrequency;
    // A mode an earlier run of ours set and left behind is not the user's.
    const DisplayMode users = PendingRestore::UsersMode(
        {static_cast<uint32_t>(width), static_cast<uint32_t>(height), rate});
    RecordMode(users);
    // One matching side is enough to stay put, so 1366 × 768 is left alone. A screen still at 1024
    // × 768 from an earlier run returns here too, its debt already taken over in UsersMode.
    if (static_cast<DWORD>(width) == kTargetWidth || static_cast<DWORD>(height) == kTargetHeight)
        return;
    // A rate of 59 or 74 asks for 60; 75 or 144 asks for 75.
    SwitchTo1024x768(users, rate < kRateThreshold ? kLowRate : kHighRate);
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
    // PendingRestore's debt stays open here. Once the display is back at, say, 1920 × 1080, the
    // later Settle no longer sees 1024 × 768 and requests nothing more.
    DisplayModeRequest::Make(width, height, rate);
    ArrangeDesktopIcons();
}

BOOL FindDesktopListView(HWND window, LPARAM) {
    char className[256] = {};
    GetClassNameA(window, className, 255);
    // Returning 1 moves the enumeration on to the next window; the 0 below ends it at the first
    // match.
    if (strcasecmp(className, "SysListView32") != 0) return 1;
    DesktopListView = window;
    return 0;
}
