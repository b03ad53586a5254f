#pragma once

#include "platform/win32/Win32.h"

// The display-mode records every way of switching uses: cleared, sized, and
// asking for width, height and rate only, so the colour depth never changes.
class DisplayModeRequest {
  public:
    // A record of zeros but for its size.
    static DEVMODEA Cleared();
    // Asks for the mode and stores it as the user's; the result is not
    // examined.
    static void Make(DWORD width, DWORD height, DWORD rate);
};
