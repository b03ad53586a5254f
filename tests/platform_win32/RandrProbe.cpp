/*
 * Reads the primary output's modes straight from an X server through Xlib and the RandR extension.
 * Both queries open a short-lived connection, load the screen resources and the output, and
 * translate mode ids into names, sizes and refresh rates by searching the resource list. Anything
 * absent along the way gives an empty result, and the connection object releases whatever had been
 * loaded by then.
 */
#include "RandrProbe.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>

namespace {

// Owns the connection and what was loaded over it. LoadPrimary must succeed before `resources` or
// `output` is used.
struct ProbeConnection {
    explicit ProbeConnection(const QString& name)
        : display(XOpenDisplay(name.toLatin1().constData())) {}
    // Members may be null after a partial load, so each is tested. The display is closed last.
    ~ProbeConnection() {
        if (resources) XRRFreeScreenResources(resources);
        if (output) XRRFreeOutputInfo(output);
        if (display) XCloseDisplay(display);
    }
    // Loads the screen's resources and the primary output; false if absent.
    bool LoadPrimary() {
        if (!display) return false;
        const Window root = DefaultRootWindow(display);
        // The "Current" call returns what the server already knows and does not make it probe the
        // monitors again.
        resources = XRRGetScreenResourcesCurrent(display, root);
        const RROutput primary = XRRGetOutputPrimary(display, root);
        if (!resources || primary == None) return false;
        output = XRRGetOutputInfo(display, resources, primary);
        return output != nullptr;
    }
    Display* display;
    XRRScreenResources* resources = nullptr;
    XRROutputInfo* output = nullptr;
};

std::optional<ProbedMode> Describe(const XRRScreenResources& resources, RRMode id) {
    for (int i = 0; i < resources.nmode; ++i) {
        const XRRModeInfo& mode = resources.modes[i];
        if (mode.id != id) continue;
        // Refresh is the pixel clock divided by the pixels in a full frame, blanking included. For
        // example 65,000,000 / (1344 x 806) is about 60.004 Hz, which is stored as 6000. Working
        // in double keeps the fraction that integer division would drop.
        const double hertz = double(mode.dotClock) / (double(mode.hTotal) * mode.vTotal);
        return ProbedMode{QString::fromLatin1(mode.name, int(mode.nameLength)), mode.width,
                          mode.height, int(std::lround(hertz * 100))};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ProbedScreen> RandrProbe::Primary(const QString& display) {
    ProbeConnection x(display);
    // An output with no CRTC is not showing anything, so it has no current mode.
    if (!x.LoadPrimary() || x.output->crtc == None) return std::nullopt;
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(x.display, x.resources, x.output->crtc);
    if (!crtc) return std::nullopt;
    const auto mode = Describe(*x.resources, crtc->mode);
    // Describe has already copied the values it needs, so the CRTC record can be freed before the
    // result is tested.
    XRRFreeCrtcInfo(crtc);
    if (!mode) return std::nullopt;
    const int screen = DefaultScreen(x.display);
    // Xlib takes these sizes from the connection's set-up, so opening a new connection for each
    // query gives the size at that moment.
    return ProbedScreen{*mode, uint32_t(DisplayWidth(x.display, screen)),
                        uint32_t(DisplayHeight(x.display, screen))};
}

QList<ProbedMode> RandrProbe::OutputModes(const QString& display) {
    ProbeConnection x(display);
    QList<ProbedMode> modes;
    if (!x.LoadPrimary()) return modes;
    // The output lists bare ids; one with no entry in the resources is left out of the result.
    for (int i = 0; i < x.output->nmode; ++i)
        if (const auto mode = Describe(*x.resources, x.output->modes[i])) modes << *mode;
    return modes;
}
