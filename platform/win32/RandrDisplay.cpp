/*
 * Reads and changes the mode of one lit output through RandR. Queries look that output up afresh
 * with FindPrimary; only the connection and the version check made at construction are kept
 * between calls. ChangeMode collects the output's modes, lets RandrModes pick one, and hands it to
 * SetCrtcMode, which resizes the screen around the CRTC change while the server is grabbed.
 * Without a lit output, the screen size comes from the core X screen and a mode change fails.
 */
#include "platform/win32/RandrDisplay.h"

#include <algorithm>

#include "platform/win32/RandrModes.h"

namespace {

// Wraps a library's free function as a deleter, so the owners below release their replies on every
// early return.
template <auto Free>
struct FreeWith {
    void operator()(auto* pointer) const { Free(pointer); }
};
using Resources = std::unique_ptr<XRRScreenResources, FreeWith<XRRFreeScreenResources>>;
using OutputInfo = std::unique_ptr<XRROutputInfo, FreeWith<XRRFreeOutputInfo>>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, FreeWith<XRRFreeCrtcInfo>>;

// Reading the resources without a new probe and asking for the primary
// output both came with RandR 1.3.
bool HasRandr13(Display* display) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return false;
    if (!XRRQueryVersion(display, &major, &minor)) return false;
    // Version 1.2 fails, 1.3 and 2.0 pass: the minor number counts only while the major is 1.
    return major > 1 || (major == 1 && minor >= 3);
}

// The result points into the resources and is valid only as long as they are; null means the id is
// not listed.
const XRRModeInfo* FindModeInfo(const XRRScreenResources& resources, RRMode id) {
    for (int i = 0; i < resources.nmode; ++i)
        if (resources.modes[i].id == id) return &resources.modes[i];
    return nullptr;
}

bool SameSize(DisplaySize a, DisplaySize b) {
    return a.width == b.width && a.height == b.height;
}

// A connected output without a CRTC is switched off, so it has no mode to report or change.
bool IsUsable(const XRROutputInfo& info) {
    return info.connection == RR_Connected && info.crtc != None;
}

}  // namespace

// The output the display-mode record speaks of, with the CRTC showing it.
struct RandrDisplay::Primary {
    Resources resources;
    OutputInfo output;
    CrtcInfo crtc;
    // Stored separately because XRRCrtcInfo does not carry its own id, which setting the mode
    // needs.
    RRCrtc crtcId = None;
};

// The connection must be open. x_ is declared before hasRandr_, so it is already filled when the
// version check uses it.
RandrDisplay::RandrDisplay(std::unique_ptr<XConnection> connection)
    : x_(std::move(connection)), hasRandr_(HasRandr13(x_->display())) {}

RandrDisplay::~RandrDisplay() = default;

DisplaySize RandrDisplay::ScreenSize() {
    // With two 1920x1080 outputs side by side this gives 1920x1080, not the X screen's 3840x1080.
    if (const auto mode = CurrentMode()) return {mode->width, mode->height};
    return CurrentScreen();
}

std::optional<DisplayMode> RandrDisplay::CurrentMode() {
    const auto primary = FindPrimary();
    if (!primary) return std::nullopt;
    const XRRModeInfo* info = FindModeInfo(*primary->resources, primary->crtc->mode);
    if (!info) return std::nullopt;
    // The CRTC's size already includes rotation, unlike the mode line's: a 1920x1080 mode turned
    // by 90 degrees reads 1080x1920 here.
    return DisplayMode{primary->crtc->width, primary->crtc->height,
                       RandrModes::ReportedRate(*info)};
}

uint32_t RandrDisplay::BitsPerPixel() {
    Display* display = x_->display();
    const int depth = DefaultDepth(display, DefaultScreen(display));
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    // Depth and storage size can differ: depth 24 is commonly stored in 32 bits. The depth itself
    // is the answer when no format matches.
    uint32_t bits = static_cast<uint32_t>(depth);
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = static_cast<uint32_t>(formats[i].bits_per_pixel);
    if (formats) XFree(formats);
    return bits;
}

std::string RandrDisplay::DisplayName() {
    return DisplayString(x_->display());
}

LONG RandrDisplay::ChangeMode(const DisplayMode& mode, DWORD, DWORD) {
    const auto primary = FindPrimary();
    if (!primary) return DISP_CHANGE_FAILED;
    const std::vector<XRRModeInfo> modes = OutputModes(*primary);
    // The result is a position in this very vector, so the list must not be reordered before it is
    // indexed below.
    const auto chosen = RandrModes::Choose(modes, mode, primary->crtc->rotation);
    if (!chosen) return DISP_CHANGE_BADMODE;
    return SetCrtcMode(*primary, modes[*chosen]) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

// The primary output when the server names one and it is lit, otherwise the
// first connected output that is, as a desktop without a primary shows it.
std::optional<RandrDisplay::Primary> RandrDisplay::FindPrimary() const {
    if (!hasRandr_) return std::nullopt;
    Display* display = x_->display();
    Resources resources(XRRGetScreenResourcesCurrent(display, x_->root()));
    if (!resources) return std::nullopt;
    const RROutput named = XRRGetOutputPrimary(display, x_->root());
    OutputInfo chosen;
    for (int i = 0; i < resources->noutput; ++i) {
        OutputInfo info(XRRGetOutputInfo(display, resources.get(), resources->outputs[i]));
        if (!info || !IsUsable(*info)) continue;
        const bool isNamed = resources->outputs[i] == named;
        // If the second of two lit outputs is the named one, the first is held, then replaced, and
        // the search ends.
        if (!chosen || isNamed) chosen = std::move(info);
        if (isNamed) break;
    }
    if (!chosen) return std::nullopt;
    // Read out now because chosen is moved into the result below.
    const RRCrtc crtcId = chosen->crtc;
    CrtcInfo crtc(XRRGetCrtcInfo(display, resources.get(), crtcId));
    if (!crtc || crtc->mode == None) return std::nullopt;
    return Primary{std::move(resources), std::move(chosen), std::move(crtc), crtcId};
}

std::vector<XRRModeInfo> RandrDisplay::OutputModes(const Primary& primary) const {
    std::vector<XRRModeInfo> modes;
    // Keeps the output's own order, which decides ties and default rates in Choose; ids without a
    // mode line are dropped.
    for (int i = 0; i < primary.output->nmode; ++i)
        if (const XRRModeInfo* info = FindModeInfo(*primary.resources, primary.output->modes[i]))
            modes.push_back(*info);
    return modes;
}

DisplaySize RandrDisplay::CurrentScreen() const {
    Display* display = x_->display();
    const int screen = DefaultScreen(display);
    return {static_cast<uint32_t>(DisplayWidth(display, screen)),
            static_cast<uint32_t>(DisplayHeight(display, screen))};
}

// The screen must hold every lit CRTC; ours is counted at its new size.
DisplaySize RandrDisplay::ScreenNeeded(const Primary& primary, DisplaySize crtcSize) const {
    // A CRTC at x = 1920 going to 1280 wide needs a screen 3200 wide.
    DisplaySize needed{primary.crtc->x + crtcSize.width, primary.crtc->y + crtcSize.height};
    const XRRScreenResources& resources = *primary.resources;
    for (int i = 0; i < resources.ncrtc; ++i) {
        // Counting our CRTC at its old size would keep the screen from shrinking.
        if (resources.crtcs[i] == primary.crtcId) continue;
        CrtcInfo other(XRRGetCrtcInfo(x_->display(), primary.resources.get(), resources.crtcs[i]));
        if (!other || other->mode == None) continue;
        needed.width = std::max<uint32_t>(needed.width, other->x + other->width);
        needed.height = std::max<uint32_t>(needed.height, other->y + other->height);
    }
    return needed;
}

// Keeps the screen's physical size in proportion, so its DPI stays as it was
// (a server that reports 0 mm keeps reporting 0 mm).
void RandrDisplay::SetScreenSize(DisplaySize size) const {
    Display* display = x_->display();
    const int screen = DefaultScreen(display);
    // A 1920-pixel screen of 508 mm going to 1280 pixels becomes 338 mm, the fraction dropped. The
    // macros read Xlib's cached screen, which XRRSetScreenSize does not alter, so a later call
    // with the old size restores the old millimetres.
    const int widthMm =
        static_cast<int>(static_cast<double>(size.width) * DisplayWidthMM(display, screen) /
                         DisplayWidth(display, screen));
    const int heightMm =
        static_cast<int>(static_cast<double>(size.height) * DisplayHeightMM(display, screen) /
                         DisplayHeight(display, screen));
    XRRSetScreenSize(display, x_->root(), static_cast<int>(size.width),
                     static_cast<int>(size.height), widthMm, heightMm);
}

// A CRTC may not reach past the screen's edge, so the screen grows before the
// mode is set and shrinks to fit afterwards; on failure it is put back.
bool RandrDisplay::SetCrtcMode(const Primary& primary, const XRRModeInfo& mode) const {
    const XRRCrtcInfo& crtc = *primary.crtc;
    const DisplaySize before = CurrentScreen();
    const DisplaySize needed =
        ScreenNeeded(primary, RandrModes::ScreenSpaceSize(mode, crtc.rotation));
    // Each side takes the larger value, so both layouts fit meanwhile: from 1920x1080 to 1280x1024
    // the screen stays 1920x1080 until the mode is set.
    const DisplaySize grown{std::max(before.width, needed.width),
                            std::max(before.height, needed.height)};
    Display* display = x_->display();
    // Other clients' requests wait until the ungrab, so none can change the layout between these
    // steps.
    XGrabServer(display);
    if (!SameSize(grown, before)) SetScreenSize(grown);
    const bool done =
        x_->Sync() && XRRSetCrtcConfig(display, primary.resources.get(), primary.crtcId,
                                       CurrentTime, crtc.x, crtc.y, mode.id, crtc.rotation,
                                       crtc.outputs, crtc.noutput) == RRSetConfigSuccess;
    const DisplaySize after = done ? needed : before;
    if (!SameSize(after, grown)) SetScreenSize(after);
    XUngrabServer(display);
    // An error from the last resize surfaces here, so the call can report failure even after the
    // mode was set.
    return x_->Sync() && done;
}
