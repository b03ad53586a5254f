#pragma once

#include "platform/win32/Win32.h"

// Puts the screen into 1024 × 768 while the program runs and gives the
// user's mode back at the exit button (the other ways out are
// PendingRestore's and the keeper's).

// Records the user's mode in the settings row (the current one, unless it is
// a switch an earlier run of ours left behind), then switches unless the
// width is 1024 or the height 768, and waits for the toolkit to see the new
// screen so the start screen is centred on it.
void SwitchDisplayMode();
// Reopens the settings row, shows the taskbar, requests the recorded mode
// and asks the desktop's icon view to arrange its icons.
void RestoreDisplayMode();
// Window enumeration callback: stops at the desktop's icon list view.
BOOL FindDesktopListView(HWND window, LPARAM extra);

// The desktop's icon list view, once found.
extern HWND DesktopListView;
