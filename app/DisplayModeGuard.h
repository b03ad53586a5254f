#pragma once

#include "platform/win32/Win32.h"

// Puts the screen into 1024 × 768 while the program runs and gives the
// user's mode back at the exit button.

// Records the current mode in the settings row, then switches unless the
// width is 1024 or the height 768.
void SwitchDisplayMode();
// Reopens the settings row, shows the taskbar, requests the recorded mode
// and asks the desktop's icon view to arrange its icons.
void RestoreDisplayMode();
// Window enumeration callback: stops at the desktop's icon list view.
BOOL FindDesktopListView(HWND window, LPARAM extra);

// The desktop's icon list view, once found.
extern HWND DesktopListView;
