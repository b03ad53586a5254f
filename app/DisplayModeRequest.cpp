/*
 * Builds zeroed mode records with their size filled in, and uses one to request a new width,
 * height and rate.
 */
#include "app/DisplayModeRequest.h"

#include <cstring>

DEVMODEA DisplayModeRequest::Cleared() {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof(DEVMODEA);
    return mode;
}

void DisplayModeRequest::Make(DWORD width, DWORD height, DWORD rate) {
    DEVMODEA mode = Cleared();
    // Members not flagged here are ignored, so their zeros request nothing.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmDisplayFrequency = rate;
    ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY);
}
