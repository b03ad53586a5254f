/*
 * Works out sizes and rates from RandR mode lines without keeping state or calling the server.
 * Choose filters by the rotated size, then compares unrounded refresh rates.
 */
#include "platform/win32/RandrModes.h"

#include <cmath>

double RandrModes::RefreshRate(const XRRModeInfo& mode) {
    double lines = mode.vTotal;
    // A double-scanned line is sent twice; an interlaced frame is two fields.
    if (mode.modeFlags & RR_DoubleScan) lines *= 2;
    if (mode.modeFlags & RR_Interlace) lines /= 2;
    if (mode.hTotal == 0 || lines == 0) return 0;
    // A dot clock of 148500000 with totals of 2200 by 1125 gives 60 Hz.
    return static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
}

uint32_t RandrModes::ReportedRate(const XRRModeInfo& mode) {
    // 59.94 Hz is reported as 60.
    return static_cast<uint32_t>(std::lround(RefreshRate(mode)));
}

DisplaySize RandrModes::ScreenSpaceSize(const XRRModeInfo& mode, Rotation rotation) {
    if (rotation & (RR_Rotate_90 | RR_Rotate_270)) return {mode.height, mode.width};
    return {mode.width, mode.height};
}

std::optional<size_t> RandrModes::Choose(std::span<const XRRModeInfo> modes,
                                         const DisplayMode& wanted, Rotation rotation) {
    std::optional<size_t> best;
    double bestDistance = 0;
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplaySize size = ScreenSpaceSize(modes[i], rotation);
        if (size.width != wanted.width || size.height != wanted.height) continue;
        if (wanted.frequency <= 1) return i;
        const double distance = std::abs(RefreshRate(modes[i]) - wanted.frequency);
        // The strict comparison lets the earlier mode win a tie: for a wanted 60, modes at 59 and
        // 61 are equally near and the first stays.
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
